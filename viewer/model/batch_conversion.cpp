/*
 * Turns source record files, one at a time, into target files during a folder walk, and keeps the
 * batch dialog's values in the profile. Begin sets up the walk inherited from FileEnumerater and
 * starts it. The walk calls OnFile for each file, which runs ConvertFile; ConvertInto then loads,
 * filters and saves the record and returns a message id, and that id's text starts the log line.
 * Progress and log lines go out only through the optional callbacks, so the job runs without any
 * window.
 */
#include "viewer/model/batch_conversion.h"

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/record_file.h"
#include "viewer/model/record_tree.h"
#include "viewer/model/wide_string_utils.h"

namespace {

// Paths are wide strings here; the platform file calls take UTF-8.
std::string Native(std::wstring_view path)
{
    return platform::utf::WideToUtf8(path);
}

bool FolderExists(std::wstring_view path)
{
    return platform::FolderExists(Native(path));
}

bool MakeLevel(std::wstring_view path)
{
    // Another program may have made it in between: what counts is that it is there.
    return FolderExists(path) || platform::CreateFolder(Native(path)) || FolderExists(path);
}

} // namespace

void BatchSettings::Load(const platform::AppProfile& profile)
{
    // Each value falls back to its default when the section lacks it: both paths and trimTags
    // empty, dstType 0, keepDir and recursive on, overwrite off.
    srcPath = profile.GetString(kBatchSection, L"srcPath", L"");
    dstPath = profile.GetString(kBatchSection, L"dstPath", L"");
    dstType = profile.GetInt(kBatchSection, L"dstType", 0);
    trimTags = profile.GetString(kBatchSection, L"trimTags", L"");
    keepDir = profile.GetInt(kBatchSection, L"keepDir", 1) != 0;
    recursive = profile.GetInt(kBatchSection, L"recursive", 1) != 0;
    overwrite = profile.GetInt(kBatchSection, L"overwrite", 0) != 0;
}

bool BatchSettings::Save(platform::AppProfile& profile) const
{
    platform::SettingsStore& store = profile.Store();
    {
        // The batch object lives only for the inner block, so it has ended before Flush saves the
        // store.
        platform::SettingsStore::Batch batch(store);
        profile.WriteString(kBatchSection, L"dstPath", dstPath);
        profile.WriteString(kBatchSection, L"srcPath", srcPath);
        profile.WriteInt(kBatchSection, L"dstType", dstType);
        profile.WriteString(kBatchSection, L"trimTags", trimTags);
        profile.WriteInt(kBatchSection, L"recursive", recursive ? 1 : 0);
        profile.WriteInt(kBatchSection, L"keepDir", keepDir ? 1 : 0);
        profile.WriteInt(kBatchSection, L"overwrite", overwrite ? 1 : 0);
    }
    // The result is only the flush's; the writes above report nothing.
    return store.Flush();
}

bool BatchGibEnabled(const platform::AppProfile& profile)
{
    return profile.GetInt(kBatchSection, L"enableGIB", 0) != 0;
}

bool CreateFolderLevels(std::wstring_view path)
{
    // Starts at 1, so a leading separator, the root, is never made as a level of its own. For
    // example, "a/b//c" makes "a" at index 1 and "a/b" at index 3, skips index 4 because a
    // separator precedes it, and then makes the whole path.
    for (std::size_t i = 1; i < path.size(); ++i)
        if (IsPathSeparator(path[i]) && !IsPathSeparator(path[i - 1]) && !MakeLevel(path.substr(0, i)))
            return false;
    // An empty path gives false. With a trailing separator, the last prefix and the whole path
    // name the same folder, and the second call finds it there.
    return !path.empty() && MakeLevel(path);
}

void BatchConversion::Begin()
{
    // The root list is a member because roots points at it for the whole walk.
    rootList_ = {settings.srcPath};
    roots = &rootList_;
    recursive = settings.recursive;
    stop = false;
    // Written files must not be walked again: with the destination below the source, the walk
    // would otherwise convert its own output, one level deeper each time.
    foldersNotEntered = {settings.dstPath};
    // Start comes last, after the roots, the recursive flag and the folders to skip are set.
    Start();
}

std::optional<std::wstring> BatchConversion::ConvertFile(const std::wstring& path)
{
    // Chosen by extension alone, so such files give no log line and no progress.
    if (GetRecordFileType(path) == RECORD_NONE)
        return std::nullopt;
    Progress(10);
    const std::wstring name = StripExtension(PathFileName(path));
    // Relative to srcPath; only its parent folder is used, and only with keepDir.
    const std::wstring relative = RelativePath(path, settings.srcPath);

    std::wstring targetFolder = settings.dstPath;
    if (settings.keepDir) {
        targetFolder = JoinPath(settings.dstPath, ParentFolder(relative));
        // An existing folder is reused as it is. A failed creation ends this file with an empty
        // target in its line, and the walk goes on.
        if (!FolderExists(targetFolder) && !CreateFolderLevels(targetFolder))
            return texts_.Text(kFolderFailed) + path + L" -> \r\n";
    }
    // The extension is appended as given, so an empty one leaves a name ending in ".".
    const std::wstring target = JoinPath(targetFolder, name + L"." + targetExtension);
    return texts_.Text(ConvertInto(path, target)) + path + L" -> " + target + L"\r\n";
}

int BatchConversion::ConvertInto(const std::wstring& path, const std::wstring& target)
{
    GameTree tree;
    // A load failure reports only progress 10.
    if (!tree.LoadFile(path, autoDetectBig5))
        return kLoadFailed;
    Progress(40);
    // The identifiers are passed on as bytes in the ANSI code page.
    if (!settings.trimTags.empty())
        tree.FilterProperties(platform::WideToBytes(settings.trimTags, platform::AnsiCodePage()), false);
    Progress(70);

    const std::optional<platform::FileStatus> existing = platform::GetFileStatus(Native(target));
    // A folder of the target's name does not count as an existing file here; the save below
    // decides.
    if (existing && !existing->isFolder) {
        // Rewriting the source in place would lose the original to a filtered, re-encoded copy.
        const std::optional<platform::FileStatus> source = platform::GetFileStatus(Native(path));
        // Without overwrite, any existing file is kept. With it, the file is still kept when it is
        // the source itself, and progress then stops at 70.
        if (!settings.overwrite || (source && source->SameFileAs(*existing)))
            return kTargetExists;
    }
    const bool saved = tree.SaveFile(target);
    Progress(100);
    return saved ? kSucceeded : kSaveFailed;
}

std::wstring BatchConversion::DoneLine() const
{
    return texts_.Text(kDone) + L"\r\n";
}

void BatchConversion::OnFile(const std::wstring& path, const platform::FileStatus&)
{
    std::optional<std::wstring> line = ConvertFile(path);
    // Files that are no record file give no line, and without a callback the line is dropped.
    if (line && onLogLine)
        onLogLine(*line);
}

void BatchConversion::Progress(int percent) const
{
    if (onProgress)
        onProgress(percent);
}
