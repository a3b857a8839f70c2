/*
 * Wide-text helpers: splitting and ASCII case change are handed to the platform text toolkit, and
 * the path helpers work on the text alone. They find the last "\" or "/" and never touch the file
 * system.
 */
#include "viewer/model/wide_string_utils.h"

#include "platform/text_toolkit.h"

std::vector<std::wstring> SplitWide(std::wstring_view text, std::wstring_view delimiters)
{
    return platform::SplitTokens(text, delimiters);
}

std::wstring ToUpperWide(std::wstring_view text)
{
    return platform::AsciiUpper(text);
}

std::wstring ToLowerWide(std::wstring_view text)
{
    return platform::AsciiLower(text);
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name)
{
    std::wstring out(folder);
    // A missing separator is always added as "\", even after a folder written with "/"; an empty
    // folder still gets one, so ("", "a.sgf") gives "\a.sgf".
    if (out.empty() || !IsPathSeparator(out.back()))
        out += L'\\';
    out += name;
    return out;
}

static std::size_t LastSeparator(std::wstring_view path)
{
    return path.find_last_of(L"\\/");
}

std::wstring PathFileName(std::wstring_view path)
{
    std::size_t sep = LastSeparator(path);
    return std::wstring(sep == std::wstring_view::npos ? path : path.substr(sep + 1));
}

std::wstring StripExtension(std::wstring_view path)
{
    std::size_t dot = path.rfind(L'.');
    return std::wstring(dot == std::wstring_view::npos ? path : path.substr(0, dot));
}

std::wstring RelativePath(std::wstring_view path, std::wstring_view base)
{
    // Only lengths are compared, not contents: base "C:\games\long" (13 chars) against path
    // "C:\a.sgf" (8) falls back to "a.sgf".
    if (path.size() <= base.size())
        return PathFileName(path);
    std::wstring_view rest = path.substr(base.size());
    // rest cannot be empty here because the path is strictly longer than the base, so front() is
    // valid.
    if (IsPathSeparator(rest.front()))
        rest.remove_prefix(1);
    return std::wstring(rest);
}

std::wstring ParentFolder(std::wstring_view path)
{
    std::size_t sep = LastSeparator(path);
    if (sep == std::wstring_view::npos)
        return {};
    // One doubled separator is dropped too, so "C:\games\\a.sgf" gives "C:\games"; a separator at
    // index 0 gives empty, so "/a.sgf" has no parent.
    if (sep > 0 && IsPathSeparator(path[sep - 1]))
        --sep;
    return std::wstring(path.substr(0, sep));
}
