#pragma once
// Shared by the tests of the options storage: a temporary folder, a message port that records, and
// the settings store and program folder pointed into the temporary folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/message_port.h"
#include "platform/settings_store.h"
#include "platform/utf_convert.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace options_test {

using TempFolder = test_support::TempFolder;

inline constexpr auto& ReadBytes = test_support::ReadFileBytes;
inline constexpr auto& WriteBytes = test_support::WriteFileBytes;

struct RecordingPort : IMessagePort {
    struct Shown {
        std::wstring text;
        MessageIcon icon;
    };
    std::vector<Shown> shown;

    void ShowMessage(const std::wstring& text, MessageIcon icon) override { shown.push_back({text, icon}); }
    bool AskYesNo(const std::wstring& text, MessageIcon icon, bool) override
    {
        shown.push_back({text, icon});
        return false;
    }
};

inline const wchar_t kAcceleratorMessage[] =
    L"Failed to load accelerator table. Please check the installation path for valdrinopt.xml.";

// A store file, the program folder ("install") and a recording port inside a temporary folder, and
// an English locale; everything is put back afterwards.
struct OptionsStorageFixture : testing::Test {
    TempFolder temp;
    std::string installDir = temp / "install";
    platform::SettingsStore store{temp / "registry.reg"};
    RecordingPort port;

    OptionsStorageFixture()
    {
        std::filesystem::create_directories(installDir);
        platform::OverrideProgramFolder(installDir);
        platform::OverrideSystemLocale(65001, 65001, 1033);
        SetMessagePort(&port);
    }
    ~OptionsStorageFixture() override
    {
        SetMessagePort(nullptr);
        platform::OverrideProgramFolder("");
        platform::OverrideSystemLocale(0, 0, 0);
    }
    std::string XmlPath() const { return installDir + "/valdrinopt.xml"; }
};

} // namespace options_test
