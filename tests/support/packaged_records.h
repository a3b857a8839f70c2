#pragma once
// For tests on real games: the professional records Debian's goban-original-games installs
// (596 files, .sgf and .mgt). Tests skip when the package is missing.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/child_process.h"

namespace test_support {

inline constexpr const char* kPackagedRecordFolder = "/usr/share/goban";

// The full paths of the packaged records (".sgf" and ".mgt" in any case), sorted; empty when the
// package is not installed.
inline std::vector<std::string> PackagedRecords()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kPackagedRecordFolder, ec)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file(ec) && (extension == ".sgf" || extension == ".mgt"))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs an independent reader of the records, `python3 script <record folder>`, with its output
// into `outputFile` and its errors on ours: python3's exit code (-1 when it hangs for minutes);
// nothing when python3 cannot be started.
inline std::optional<int> RunScriptOnPackagedRecords(const std::string& script, const std::string& outputFile)
{
    using Stream = platform::ChildProcess::Stream;
    const std::string python = platform::FindExecutable("python3");
    platform::ChildProcess child;
    if (python.empty() || !child.Start({python, script, kPackagedRecordFolder}))
        return std::nullopt;
    child.CloseInput();
    std::ofstream out(outputFile, std::ios::binary | std::ios::trunc);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    for (bool outputOpen = true; outputOpen && std::chrono::steady_clock::now() < deadline;) {
        const std::optional<std::string> chunk = child.Read(Stream::Output, 65536, std::chrono::milliseconds(100));
        if (chunk)
            out << *chunk;
        outputOpen = chunk.has_value();
        while (child.BytesAvailable(Stream::Error) > 0) {
            const std::optional<std::string> errors = child.Read(Stream::Error, 65536, std::chrono::milliseconds(0));
            if (!errors || errors->empty())
                break;
            std::cerr << *errors;
        }
    }
    out.close();
    const std::optional<int> exitCode = child.Wait(std::chrono::seconds(10));
    if (!exitCode)
        child.Terminate();
    return exitCode.value_or(-1);
}

} // namespace test_support
