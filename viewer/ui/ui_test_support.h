#pragma once
// Shared by the shell's tests: the desktop's test environment (desktop/app_test_support.h) with
// Valdrin's own state: the shipped options file in the program folder, a records folder, fresh
// options, and the string table, code page and document file access put back afterwards.
#include <filesystem>
#include <string>

#include "desktop/app_test_support.h"
#include "viewer/model/options.h"
#include "viewer/model/record_tree.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/sdi_framework.h"

namespace ui_test {

struct ShellEnvironment : AppEnvironment {
    std::string recordDir = temp / "records";

    ShellEnvironment()
    {
        std::filesystem::create_directories(recordDir);
        std::filesystem::copy_file(std::string(VALDRIN_SOURCE_DIR) + "/resources/valdrinopt.xml",
                                   installDir + "/valdrinopt.xml");
        Options::Global() = Options();
        Options::Global().messageTexts.Fill(AppStrings());
        savedCodePage_ = RecordCodePage;
        DocumentFileAccess::Reset();
    }
    ~ShellEnvironment() override
    {
        DocumentFileAccess::Reset();
        AppStrings().ClearLanguage();
        RecordCodePage = savedCodePage_;
        Options::Global() = Options();
    }

    // A record file in the records folder.
    std::string Record(const std::string& name, const std::string& bytes)
    {
        const std::string path = recordDir + "/" + name;
        WriteBytes(path, bytes);
        return path;
    }

private:
    int savedCodePage_ = 0;
};

} // namespace ui_test
