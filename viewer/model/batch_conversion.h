#pragma once
// Batch conversion of record files: the values the batch dialog edits, kept in the profile section
// "Batch", and the job that reads each record file of a source (a file, or a folder walked with its
// sub-folders), removes the chosen properties and writes it into a destination folder as SGF or as
// a GIB header. The job has no window: the dialog feeds it one file at a time and shows its lines.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"
#include "viewer/model/file_enumerater.h"

class MessageTexts;

inline constexpr wchar_t kBatchSection[] = L"Batch";

struct BatchSettings {
    std::wstring srcPath;  // a record file or a folder, as typed
    std::wstring dstPath;  // a folder
    int dstType = 0;       // the target type's item: 0 "sgf", 1 "gib"
    std::wstring trimTags; // SGF identifiers to remove, separated by blanks, commas or tabs
    bool keepDir = true;   // rebuild the source's folders below the destination
    bool recursive = true;
    bool overwrite = false;

    // The seven values of the section, each with its default when it is missing.
    void Load(const platform::AppProfile& profile);
    // Writes the seven values (in one write of the store); false when the store could not be saved.
    bool Save(platform::AppProfile& profile) const;
};

// The value "enableGIB" of the section: whether "gib" is offered as a target type. Nothing here
// writes it.
bool BatchGibEnabled(const platform::AppProfile& profile);

// Creates a folder one level at a time: at every "/" or "\" that follows another character, the
// part before it unless it exists, then the whole path unless it exists. False as soon as a level
// cannot be made (a file in the way, no rights).
bool CreateFolderLevels(std::wstring_view path);

class BatchConversion : public FileEnumerater<std::wstring> {
public:
    // Message ids of the log lines and of the last one.
    static constexpr int kLoadFailed = 60183;
    static constexpr int kSaveFailed = 60184;
    static constexpr int kTargetExists = 60185;
    static constexpr int kFolderFailed = 60186;
    static constexpr int kSucceeded = 60187;
    static constexpr int kDone = 60188;

    explicit BatchConversion(const MessageTexts& texts) : texts_(texts) {}

    BatchSettings settings;
    std::wstring targetExtension; // "sgf" or "gib"; empty when no target type is chosen
    bool autoDetectBig5 = false;  // the double-byte handling of SGF text
    // The progress of the file being converted: 10, 40, 70 and 100.
    std::function<void(int)> onProgress;
    // Each log line as it is made, with its "\r\n".
    std::function<void(const std::wstring&)> onLogLine;

    // Sets up a run over the source into the (existing) destination: the walk's root, its recursive
    // flag, the stop flag cleared, and the destination kept out of the walk when it lies below the
    // source. Then Run, or Step file by file.
    void Begin();

    // The step for one file: its log line "status path -> target", or nothing when the file is no
    // record file by its extension. A target that is the source itself is never written.
    std::optional<std::wstring> ConvertFile(const std::wstring& path);

    // "Done." with its line end.
    std::wstring DoneLine() const;

    void OnFile(const std::wstring& path, const platform::FileStatus& status) override;

private:
    void Progress(int percent) const;
    // The status of converting into the target: one of the message ids above.
    int ConvertInto(const std::wstring& path, const std::wstring& target);

    const MessageTexts& texts_;
    std::vector<std::wstring> rootList_;
};
