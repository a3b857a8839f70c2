#pragma once
// Small functions on wide text and on paths held as wide text. "/" and "\" both separate path parts.
#include <string>
#include <string_view>
#include <vector>

// The pieces between any of `delimiters`, in order; empty pieces are dropped.
std::vector<std::wstring> SplitWide(std::wstring_view text, std::wstring_view delimiters);

// ASCII letters only, by code: key names and file keys must not change with the locale.
std::wstring ToUpperWide(std::wstring_view text);
std::wstring ToLowerWide(std::wstring_view text);

// folder + "\" + name, without doubling a separator the folder already ends with.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);
// The part after the last separator; the whole text when there is none.
std::wstring PathFileName(std::wstring_view path);
// The part before the last "." anywhere in the text (also inside a folder name).
std::wstring StripExtension(std::wstring_view path);
// The path after the base's length, without one leading separator. The caller guarantees that the
// path starts with the base; a path not longer than the base gives its file name.
std::wstring RelativePath(std::wstring_view path, std::wstring_view base);
// The part before the last separator (and before a separator doubled there); empty without one.
std::wstring ParentFolder(std::wstring_view path);

inline bool IsPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}
