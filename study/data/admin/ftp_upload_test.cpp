#include "study/data/admin/ftp_upload.h"

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/child_process.h"
#include "study/data/admin/admin_session.h"
#include "study/data/admin/admin_test_tree.h"
#include "study/data/admin/ftp_test_server.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace admin_test;

constexpr const char* kPassword = "Pw-7f3a9c41-never-shown";

// A data tree with an empty library, a mirror of a few files in folders, the user's settings and
// a private .netrc.
class FtpUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "bin");
        fs::create_directories(root / "custom");
        fs::create_directories(home.Path());
        ASSERT_TRUE(CreateDatabaseFromSchema(root / "bin/go.mdb", "go_mdb.sql"));
        mirror = {{"ftpindex.ini", "[Option]\r\nversion=4\r\n"},
                  {"ftpindex.dat", std::string("ftpindex\0\0", 10) + std::string(12, '\0')},
                  {"bin/GFP.dat.zip", std::string(70000, 'g')},
                  {"GoFile/0/00000001.sgg.zip", "one"},
                  {"GoFile/0/00000002.sgg.zip", "two"},
                  {"Patch/GoMDB/GoMDBHisPatch.INI", "[patch0]\r\n"}};
        for (const auto& [name, bytes] : mirror) {
            fs::create_directories(fs::path(root / ("upload/" + name)).parent_path());
            test_support::WriteFileBytes(root / ("upload/" + name), bytes);
        }
        WriteNetrc(kPassword, 0600);
    }

    void WriteNetrc(const std::string& password, mode_t mode)
    {
        test_support::WriteFileBytes(root / "netrc",
                                     std::string("machine 127.0.0.1 login ") + kUser + " password " + password + "\n");
        ::chmod((root / "netrc").c_str(), mode);
    }

    void Settings(int port)
    {
        test_support::WriteFileBytes(root / "custom/helper.ini",
                                     "[ADMIN]\r\nUploadURL=ftp://127.0.0.1:" + std::to_string(port) +
                                         "/data\r\nUploadUser=" + kUser + "\r\nUploadNetrc=" + (root / "netrc") +
                                         "\r\n");
    }

    // The server's files by name below its home.
    std::map<std::string, std::string> ServerFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(home.Path())) {
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), home.Path() / "data").generic_string()] =
                    test_support::ReadFileBytes(entry.path());
        }
        return files;
    }

    AdminRun Upload() const { return RunAdmin({"--root", root.Path().string(), "upload"}); }

    void ExpectNoPassword(const AdminRun& run, const std::string& password) const
    {
        EXPECT_EQ(run.out.find(password), std::string::npos);
        EXPECT_EQ(run.err.find(password), std::string::npos);
        const std::string log =
            fs::exists(root / "bin/log.txt") ? test_support::ReadFileBytes(root / "bin/log.txt") : "";
        EXPECT_EQ(log.find(password), std::string::npos);
    }

    test_support::TempFolder root{"admin-upload"};
    test_support::TempFolder home{"admin-ftp-home"};
    std::map<std::string, std::string> mirror;
};

TEST_F(FtpUploadTest, TheServerGetsTheMirrorTreeByteForByte)
{
    fs::create_directories(home.Path() / "data");
    FtpServer server(home.Path().string(), kPassword);
    ASSERT_GT(server.Port(), 0) << server.Error();
    Settings(server.Port());
    const AdminRun run = Upload();
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.out.find("6 files"), std::string::npos) << run.out;
    EXPECT_EQ(ServerFiles(), mirror);
    ExpectNoPassword(run, kPassword);
}

TEST_F(FtpUploadTest, AWrongPasswordSendsNothingAndNamesTheServer)
{
    fs::create_directories(home.Path() / "data");
    FtpServer server(home.Path().string(), "another-password");
    ASSERT_GT(server.Port(), 0) << server.Error();
    Settings(server.Port());
    const AdminRun run = Upload();
    EXPECT_NE(run.exit, 0);
    EXPECT_NE(run.err.find("ftp://127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << run.err;
    EXPECT_TRUE(ServerFiles().empty());
    ExpectNoPassword(run, kPassword);
    ExpectNoPassword(run, "another-password");
}

TEST_F(FtpUploadTest, AServerGoneHalfWayNeverGetsTheVersionFile)
{
    fs::create_directories(home.Path() / "data");
    // Ends after every file but one has arrived: the one left must be ftpindex.ini.
    FtpServer server(home.Path().string(), kPassword, static_cast<int>(mirror.size()) - 1);
    ASSERT_GT(server.Port(), 0) << server.Error();
    Settings(server.Port());
    const AdminRun run = Upload();
    EXPECT_NE(run.exit, 0);
    const auto files = ServerFiles();
    EXPECT_EQ(files.count("ftpindex.ini"), 0u);
    EXPECT_EQ(files.count("ftpindex.ini.uploading"), 0u);
    EXPECT_GE(files.size(), mirror.size() - 2);
    ExpectNoPassword(run, kPassword);
}

TEST_F(FtpUploadTest, AStopEndsTheRunWithinASecond)
{
    fs::create_directories(home.Path() / "data");
    // A large first file, so the stop comes while it is on its way.
    test_support::WriteFileBytes(root / "upload/AAA.zip", std::string(std::size_t{96} << 20, 'z'));
    FtpServer server(home.Path().string(), kPassword);
    ASSERT_GT(server.Port(), 0) << server.Error();
    UploadSettings settings{"ftp://127.0.0.1:" + std::to_string(server.Port()) + "/data/", kUser, root / "netrc"};
    std::atomic<int> run{1};
    AdminProgress progress;
    progress.run = &run;
    std::chrono::steady_clock::time_point stoppedAt;
    std::thread stopper([&] {
        while (progress.current.load() < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stoppedAt = std::chrono::steady_clock::now();
        run = 0;
    });
    std::string summary;
    const bool sent = UploadMirror(root / "upload", settings, &progress, nullptr, summary);
    const auto ended = std::chrono::steady_clock::now();
    stopper.join();
    EXPECT_FALSE(sent);
    EXPECT_NE(summary.find("stopped"), std::string::npos) << summary;
    EXPECT_LT(ended - stoppedAt, std::chrono::seconds(1));
    EXPECT_EQ(ServerFiles().count("ftpindex.ini"), 0u);
}

TEST_F(FtpUploadTest, ANetrcOthersMayReadOrAMissingServerIsRefusedBeforeConnecting)
{
    fs::create_directories(home.Path() / "data");
    FtpServer server(home.Path().string(), kPassword);
    ASSERT_GT(server.Port(), 0) << server.Error();
    Settings(server.Port());
    WriteNetrc(kPassword, 0644);
    AdminRun run = Upload();
    EXPECT_NE(run.exit, 0);
    EXPECT_NE(run.err.find("may be read by others"), std::string::npos) << run.err;
    EXPECT_TRUE(ServerFiles().empty());

    test_support::WriteFileBytes(root / "custom/helper.ini", "[ADMIN]\r\nUploadURL=\r\n");
    run = Upload();
    EXPECT_NE(run.exit, 0);
    EXPECT_NE(run.err.find("UploadURL"), std::string::npos) << run.err;
    test_support::WriteFileBytes(root / "custom/helper.ini", "[ADMIN]\r\nUploadURL=ftp://u:secret@127.0.0.1/\r\n");
    run = Upload();
    EXPECT_NE(run.exit, 0);
    EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
}

} // namespace
