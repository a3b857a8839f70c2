#pragma once
// A walk over record files: each root that names a folder is walked depth first, its entries in the
// order the file system gives them; a root that names a file is handed over as it is. The walk
// keeps its folders on a stack of its own, so a deep folder tree costs no call depth, and a window
// can take it one file at a time (Start, then Step until it gives false) between its events.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/model/wide_string_utils.h"

// How the walk builds and passes on the paths of one string type.
template <class String>
struct FileEnumeraterPaths;

template <>
struct FileEnumeraterPaths<std::wstring> {
    static std::string Native(const std::wstring& path) { return platform::utf::WideToUtf8(path); }
    static std::wstring FromNative(const std::string& name) { return platform::utf::Utf8ToWide(name); }
    static std::wstring Join(const std::wstring& folder, const std::wstring& name) { return JoinPath(folder, name); }
    static std::wstring Parent(const std::wstring& path) { return ParentFolder(path); }
};

template <class String>
class FileEnumerater {
public:
    using Paths = FileEnumeraterPaths<String>;

    FileEnumerater() = default;
    virtual ~FileEnumerater() = default;
    FileEnumerater(const FileEnumerater&) = delete;
    FileEnumerater& operator=(const FileEnumerater&) = delete;

    // The paths to visit, set before a run; the caller keeps the list alive while it runs.
    const std::vector<String>* roots = nullptr;
    // Descend into sub-folders.
    bool recursive = true;
    // When set, the walk ends at the next file or folder entry.
    bool stop = false;
    // The folder holding the roots: the parent of the root being walked, or the root itself when
    // it is the only one and a folder.
    String folder;
    // Folders below a root that the walk never enters (a destination inside the source). A root
    // itself is always walked.
    std::vector<String> foldersNotEntered;

    // Visits every root.
    virtual void Run()
    {
        Start();
        while (Step()) {
        }
    }
    virtual void OnEnterFolder(const String& /*folder*/) {}
    virtual void OnFile(const String& /*path*/, const platform::FileStatus& /*status*/) {}

    // Walks one folder with everything below it (when recursive); false when it cannot be listed.
    bool VisitFolder(const String& path)
    {
        const std::size_t depth = stack_.size();
        if (!EnterFolder(path))
            return false;
        while (stack_.size() > depth && !stop)
            NextEntry();
        stack_.resize(depth);
        return true;
    }

    // Begins a run at the first root.
    void Start()
    {
        stack_.clear();
        visited_.clear();
        notEntered_.clear();
        nextRoot_ = 0;
        for (const String& path : foldersNotEntered)
            if (std::optional<platform::FileStatus> status = platform::GetFileStatus(Paths::Native(path)))
                notEntered_.insert(Id(*status));
    }

    // Goes on until one file has been handed to OnFile; false, having handed none, once the walk
    // has ended (every root visited, or the stop flag set).
    bool Step()
    {
        while (!stop) {
            if (!stack_.empty()) {
                if (NextEntry())
                    return true;
                continue;
            }
            if (!roots || nextRoot_ >= roots->size())
                break;
            const String root = (*roots)[nextRoot_++];
            folder = Paths::Parent(root);
            const std::optional<platform::FileStatus> status = platform::GetFileStatus(Paths::Native(root));
            if (!root.empty() && status && status->isFolder) {
                if (roots->size() == 1)
                    folder = root;
                EnterFolder(root);
            } else if (status) {
                OnFile(root, *status);
                return true;
            }
        }
        stack_.clear();
        return false;
    }

private:
    struct OpenFolder {
        String path;
        std::vector<platform::FolderItem> items;
        std::size_t next = 0;
    };

    // Lists the folder and puts it on the stack; false when it cannot be listed.
    bool EnterFolder(const String& path)
    {
        OnEnterFolder(path);
        std::optional<std::vector<platform::FolderItem>> items = platform::ReadFolder(Paths::Native(path));
        if (!items)
            return false;
        // A folder reached again through a link is not walked twice: a link to a parent would
        // otherwise lead round for ever.
        if (std::optional<platform::FileStatus> status = platform::GetFileStatus(Paths::Native(path)))
            visited_.insert(Id(*status));
        stack_.push_back({path, std::move(*items), 0});
        return true;
    }

    // Takes the next entry of the innermost folder: true when it was a file handed to OnFile.
    bool NextEntry()
    {
        OpenFolder& top = stack_.back();
        if (top.next == top.items.size()) {
            stack_.pop_back();
            return false;
        }
        const platform::FolderItem& item = top.items[top.next++];
        const String path = Paths::Join(top.path, Paths::FromNative(item.name));
        if (!item.status.isFolder) {
            const platform::FileStatus status = item.status;
            OnFile(path, status);
            return true;
        }
        if (recursive && !visited_.count(Id(item.status)) && !notEntered_.count(Id(item.status)))
            EnterFolder(path);
        return false;
    }

    using FileId = std::pair<std::uint64_t, std::uint64_t>;
    static FileId Id(const platform::FileStatus& status) { return {status.device, status.inode}; }

    std::vector<OpenFolder> stack_;
    std::set<FileId> visited_;
    std::set<FileId> notEntered_;
    std::size_t nextRoot_ = 0;
};
