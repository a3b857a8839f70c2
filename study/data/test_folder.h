/*
 * Gives each test its own temporary folder, made by mkdtemp under the system temp path and deleted
 * with all its contents when the object goes out of scope. Files are named inside it with
 * operator/, and Put and Get write or read them whole.
 */
#pragma once
// For tests: a fresh temporary folder, removed with everything in it at the end of the test.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

class TestFolder {
public:
    TestFolder()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/study_data.XXXXXX";
        // mkdtemp fills in the XXXXXX in place. On failure path_ stays empty, and the EXPECT below
        // records the failure.
        if (::mkdtemp(pattern.data()))
            path_ = pattern + "/";
        EXPECT_FALSE(path_.empty()) << "no temporary folder";
    }
    ~TestFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder with a trailing "/".
    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + std::string(name); }

    std::string Put(std::string_view name, std::string_view bytes) const
    {
        const std::string file = *this / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::string Get(std::string_view name) const
    {
        std::ifstream in(*this / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};
