/*
 * Gives the user's display name from the account entry of the effective user, and formats the
 * local time for recording a game. The name prefers the full-name field up to its first comma,
 * falls back to the login name, then to "I", and is cut to 255 characters.
 */
#include "viewer/model/local_user.h"

#include <pwd.h>
#include <unistd.h>

#include <string_view>
#include <vector>

#include "platform/message_text.h"
#include "platform/utf_convert.h"

std::wstring GetWindowsUserName()
{
    constexpr std::size_t kMaxName = 255;
    std::wstring name;
    // sysconf can return -1 when there is no fixed limit, and then a 16384-byte buffer is used.
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // Both a zero result and a non-null entry are needed, because a missing entry also returns 0.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        std::string_view fullName = found->pw_gecos ? found->pw_gecos : "";
        // With no comma, find gives npos and the whole field is kept.
        fullName = fullName.substr(0, fullName.find(','));
        if (!fullName.empty())
            name = platform::utf::Utf8ToWide(fullName);
        else if (found->pw_name && *found->pw_name)
            name = platform::utf::Utf8ToWide(found->pw_name);
    }
    if (name.empty())
        return L"I";
    if (name.size() > kMaxName)
        name.resize(kMaxName);
    return name;
}

std::tm LocalTimeNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

std::wstring FormatDateTime(const std::tm& time)
{
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 is written as 01.
    return platform::FormatWide(L"%04d-%02d-%02d %02d:%02d:%02d", {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                                                                   time.tm_hour, time.tm_min, time.tm_sec});
}
