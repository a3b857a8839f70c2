#pragma once
// For tests: the process under de_DE.UTF-8, a locale that writes the decimal comma, while the
// object lives. The system's copy is used when it has one, else localedef compiles one into a
// private LOCPATH. The previous locale and LOCPATH come back at the end.
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/child_process.h"
#include "tests/support/temp_folder.h"

namespace test_support {

class CommaLocale {
public:
    CommaLocale() : savedLocale_(std::setlocale(LC_ALL, nullptr))
    {
        if (const char* locpath = std::getenv("LOCPATH"))
            savedLocpath_ = locpath;
        if (Set())
            return;
        const std::string localedef = platform::FindExecutable("localedef");
        if (localedef.empty()) {
            missing_ = "localedef is not installed";
            return;
        }
        if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
            missing_ = "the de_DE locale sources are not installed";
            return;
        }
        folder_.emplace("comma-locale");
        platform::ChildProcess child;
        // localedef exits 1 for warnings about the source data; the locale is still usable.
        if (child.Start({localedef, "-i", "de_DE", "-f", "UTF-8", *folder_ / "de_DE.UTF-8"})) {
            child.CloseInput();
            while (child.Read(platform::ChildProcess::Stream::Output, 65536, std::chrono::seconds(60)).has_value()) {
            }
            compilerExit_ = child.Wait(std::chrono::seconds(60));
        }
        ::setenv("LOCPATH", folder_->Path().c_str(), 1);
        Set();
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, savedLocale_.c_str());
        if (savedLocpath_)
            ::setenv("LOCPATH", savedLocpath_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Why this system cannot have the locale at all (a reason to skip); empty when it can.
    const std::string& Missing() const { return missing_; }
    // The locale is in effect and writes the decimal comma.
    bool Active() const { return active_; }
    // localedef's exit code when the locale had to be compiled (1 means warnings only).
    std::optional<int> CompilerExit() const { return compilerExit_; }

private:
    bool Set()
    {
        active_ =
            std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && std::string(std::localeconv()->decimal_point) == ",";
        return active_;
    }

    std::string savedLocale_;
    std::optional<std::string> savedLocpath_;
    std::optional<TempFolder> folder_;
    std::string missing_;
    std::optional<int> compilerExit_;
    bool active_ = false;
};

} // namespace test_support
