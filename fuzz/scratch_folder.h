#pragma once
// For the fuzz targets whose readers take a path: a private folder for this run, removed when the
// run ends, and files put into it from the fuzzer's bytes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz_support {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisvane-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder with a trailing "/".
    const std::string& Path() const { return path_; }
    // Writes the bytes as the named file (replacing it) and gives its path.
    std::string Put(std::string_view name, std::string_view bytes) const
    {
        const std::string file = path_ + std::string(name);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    void Remove(std::string_view name) const
    {
        std::error_code ec;
        std::filesystem::remove(path_ + std::string(name), ec);
    }

private:
    std::string path_;
};

// One folder for the whole run.
inline const ScratchFolder& Scratch()
{
    static const ScratchFolder folder;
    return folder;
}

} // namespace fuzz_support
