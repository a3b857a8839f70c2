/*
 * Path helpers over byte strings in which both "\\" and "/" separate parts. In text that is not
 * valid UTF-8, a byte at or above 0x80 is taken together with the next byte.
 * PathSeparatorPositions feeds ParentOfDirPath, SplitPathParts, ToForwardSlashes and
 * MatchingNames. MatchingNames lists one folder and filters the names with a case-blind wildcard
 * match, and FileExistsAt and both listing functions build on it.
 */
#include "study/data/base/program_paths.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "platform/utf_convert.h"

namespace {

bool IsSeparatorByte(char c)
{
    return c == '\\' || c == '/';
}

// "*" any run, "?" any one byte; ASCII letters without regard to case.
bool MatchesWildcard(std::string_view pattern, std::string_view name)
{
    // On a mismatch, the last "*" takes one more name byte and matching resumes after it. For
    // "*.sgf" against "c.sgf.bak", every retry fails, the name runs out with p still at ".", and
    // the result is false.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || platform::ToAsciiLower(pattern[p]) == platform::ToAsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// As Windows does, a pattern ending in ".*" also matches a name without extension ("*.*" matches all).
bool MatchesFilePattern(std::string_view pattern, std::string_view name)
{
    if (MatchesWildcard(pattern, name))
        return true;
    // For example, "*.*" fails on "README" directly, but its leading "*" matches that name, which
    // has no extension.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           name.find('.') == std::string_view::npos && MatchesWildcard(pattern.substr(0, pattern.size() - 2), name);
}

bool HasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

// Positions of the bytes of `path` that separate its parts, ascending.
std::vector<std::size_t> PathSeparatorPositions(std::string_view path)
{
    std::vector<std::size_t> positions;
    // In UTF-8 no byte of a longer character is below 0x80; in double-byte text a "\\" byte may
    // follow a lead byte.
    const bool utf8 = platform::utf::IsValidUtf8(path);
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!utf8 && static_cast<unsigned char>(path[i]) >= 0x80) {
            ++i; // the trail byte of a double-byte character is never a separator
            continue;
        }
        if (IsSeparatorByte(path[i]))
            positions.push_back(i);
    }
    return positions;
}

enum class EntryKind { Files, Folders, Any };

// The names in the pattern's folder that match its last part, sorted.
std::vector<std::string> MatchingNames(std::string_view pattern, EntryKind kind)
{
    std::vector<std::string> names;
    const auto separators = PathSeparatorPositions(pattern);
    const std::size_t nameStart = separators.empty() ? 0 : separators.back() + 1;
    const std::string_view namePattern = pattern.substr(nameStart);
    std::string folder(pattern.substr(0, nameStart));
    // A pattern that ends in a separator names nothing, so no folder is listed.
    if (namePattern.empty())
        return names;
    // A pattern with no folder part lists the current folder; returned names never carry the
    // folder.
    const std::string listed = folder.empty() ? std::string(".") : folder;
    if (!platform::FolderExists(listed))
        return names;
    for (const auto& entry : platform::ListFolder(listed)) {
        const bool wanted = kind == EntryKind::Any || (kind == EntryKind::Folders) == entry.isFolder;
        if (wanted && MatchesFilePattern(namePattern, entry.name))
            names.push_back(entry.name);
    }
    // For folder and any-kind lists, "." and ".." are tested against the pattern and added when
    // they match, so "*" and "*.*" include both.
    if (kind != EntryKind::Files)
        for (const char* dots : {".", ".."})
            if (MatchesFilePattern(namePattern, dots))
                names.emplace_back(dots);
    // std::sort orders by byte, so upper-case names come first: "README" sorts before "a.sgf".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int GetProgramDir(std::string& folder)
{
    folder = platform::ProgramFolder();
    if (folder.empty() || !IsSeparatorByte(folder.back()))
        folder += '/';
    return 1;
}

int ParentOfDirPath(std::string_view path, std::string& parent)
{
    parent.clear();
    const auto separators = PathSeparatorPositions(path);
    // "/x/bin/" has separators at 0, 2 and 6. The second-last is 2, which gives "/x/". With one
    // separator, as in "C:\\", the parent stays empty.
    if (separators.size() >= 2)
        parent.assign(path.substr(0, separators[separators.size() - 2] + 1));
    return 1;
}

void SplitPathParts(std::string_view path, std::string* drive, std::string* folder, std::string* name,
                    std::string* extension)
{
    std::size_t start = 0;
    // A drive needs ":" as its second byte and a first byte below 0x80.
    if (path.size() >= 2 && path[1] == ':' && static_cast<unsigned char>(path[0]) < 0x80)
        start = 2;
    if (drive)
        drive->assign(path.substr(0, start));

    std::size_t nameStart = start;
    for (std::size_t at : PathSeparatorPositions(path))
        if (at >= start)
            nameStart = at + 1;
    if (folder)
        folder->assign(path.substr(start, nameStart - start));

    const std::string_view fileName = path.substr(nameStart);
    // Only the file name is searched for the dot, so "dir.v2/notes" has no extension. Without a
    // dot, the whole file name is the name.
    const std::size_t dot = fileName.rfind('.');
    if (name)
        name->assign(fileName.substr(0, dot));
    if (extension)
        extension->assign(dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot));
}

int CreateDirTree(std::string_view path)
{
    std::string drive;
    std::string folder;
    SplitPathParts(path, &drive, &folder, nullptr, nullptr);
    // Only drive and folder are created, so the last part is never made a folder. A path that ends
    // in a separator gets all its levels.
    const std::string target = drive + folder;
    if (target.empty())
        return 1; // the current folder
    platform::CreateFolders(target);
    // Success is judged by the folder existing afterwards. A level that is a file gives 0, and a
    // tree that already exists gives 1.
    return platform::FolderExists(target) ? 1 : 0;
}

int FileExistsAt(std::string_view pattern)
{
    const auto separators = PathSeparatorPositions(pattern);
    const std::size_t nameStart = separators.empty() ? 0 : separators.back() + 1;
    if (nameStart == pattern.size())
        return 0;
    // The direct check runs first. If it fails, the listing is still searched, so a name that
    // differs only in ASCII case is found.
    if (!HasWildcard(pattern.substr(nameStart)) && (platform::FileExists(pattern) || platform::FolderExists(pattern)))
        return 1;
    return MatchingNames(pattern, EntryKind::Any).empty() ? 0 : 1;
}

int ListFilesMatching(std::string_view pattern, std::vector<std::string>& names)
{
    names = MatchingNames(pattern, EntryKind::Files);
    return names.empty() ? 0 : 1;
}

int ListSubdirsMatching(std::string_view pattern, std::vector<std::string>& names)
{
    names = MatchingNames(pattern, EntryKind::Folders);
    return names.empty() ? 0 : 1;
}

std::uint64_t GetFileSizeOf(std::string_view path)
{
    if (platform::FolderExists(path))
        return 0;
    return platform::FileSize(path).value_or(0);
}

std::string PathFromDataText(std::string_view text, int codePage)
{
    if (platform::IsAscii(text))
        return std::string(text);
    return platform::utf::WideToUtf8(platform::BytesToWide(text, codePage));
}

void ToForwardSlashes(std::string& path)
{
    // Only separator bytes change, so a 0x5C trail byte of a double-byte character stays as it is.
    for (std::size_t at : PathSeparatorPositions(path))
        path[at] = '/';
}

std::string LowerCasePathKey(std::string_view path)
{
    std::string key(path);
    const bool utf8 = platform::utf::IsValidUtf8(path);
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        // Only 0x81..0xFE lead a character here. A lone 0x80 is kept, and the byte after it is
        // lowered on its own.
        if (!utf8 && c >= 0x81 && c <= 0xFE)
            ++i; // the trail byte may look like an ASCII letter
        else
            key[i] = platform::ToAsciiLower(key[i]);
    }
    return key;
}
