#include "study/data/app/online_update.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/child_process.h"
#include "platform/codepage.h"
#include "study/data/app/helper_strings.h"
#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/database_patch.h"
#include "study/data/library/ftp_index.h"
#include "study/data/library/game_library.h"
#include "study/data/library/game_library_staging.h"
#include "study/data/library/odbc_database.h"
#include "study/data/library/unzip_file.h"
#include "study/data/record/game_record.h"
#include "tests/support/comma_locale.h"
#include "tests/support/file_bytes.h"
#include "tests/support/http_test_server.h"
#include "tests/support/packaged_records.h"

namespace fs = std::filesystem;
using test_support::ReadFileBytes;
using test_support::WriteFileBytes;
using Clock = std::chrono::steady_clock;

namespace {

// `bytes` zipped by Info-ZIP under the name `inner`.
bool ZipBytes(const std::string& bytes, const std::string& inner, const fs::path& archive)
{
    TestFolder scratch;
    const fs::path file = scratch / inner;
    WriteFileBytes(file, bytes);
    fs::create_directories(archive.parent_path());
    fs::remove(archive);
    platform::ChildProcess zip;
    if (!zip.Start({platform::FindExecutable("zip"), "-q", "-j", archive.string(), file.string()}))
        return false;
    zip.CloseInput();
    return zip.Wait(std::chrono::seconds(30)) == 0;
}

std::string History(int last, int delOldAt = -1, int size = 10)
{
    std::string text;
    for (int n = 0; n <= last; ++n)
        text += "[patch" + std::to_string(n) + "]\r\nPublicDate=" + std::to_string(20050101 + n) +
                "\r\nDelOldFile=" + (n == delOldAt ? "1" : "0") + "\r\nPatchFileSize=" + std::to_string(size) + "\r\n";
    return text;
}

std::string VersionFile(int version)
{
    return "[Option]\r\nversion=" + std::to_string(version) + "\r\n";
}

// Every file below a folder (links not followed), by relative path; `skip` is left out.
std::map<std::string, std::string> Snapshot(const fs::path& folder, const fs::path& skip = {})
{
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (!skip.empty() && it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink() || !it->is_regular_file())
            continue;
        files[fs::relative(it->path(), folder).string()] = ReadFileBytes(it->path());
    }
    return files;
}

bool HasExecuteBit(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & 0111) != 0;
}

// The interface thread of the tests: the thread that builds the host. Every data call is noted
// with whether it ran there.
class FakeHost : public IOnlineUpdateHost {
public:
    FakeHost(CDatabase& db, std::string goMdb) : db(db), goMdb(std::move(goMdb)) {}

    void CloseStudyData() override
    {
        Note("close");
        db.Close();
    }
    void OpenStudyData() override
    {
        Note("open");
        MdbOpen(goMdb, db);
    }
    bool CloseGameDatabase() override
    {
        Note("close go.mdb");
        const bool wasOpen = db.IsOpen();
        db.Close();
        return wasOpen;
    }
    void ReopenGameDatabase() override
    {
        Note("open go.mdb");
        MdbOpen(goMdb, db);
    }
    void PostToInterface(std::function<void()> call) override
    {
        std::lock_guard guard(mutex);
        posted.push_back(std::move(call));
    }

    // What the program's event loop does with the queued calls.
    void Pump()
    {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard guard(mutex);
            calls.swap(posted);
        }
        for (auto& call : calls)
            call();
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard guard(mutex);
        return calls;
    }
    bool AllOnInterfaceThread()
    {
        std::lock_guard guard(mutex);
        return allOnInterface;
    }
    void Forget()
    {
        std::lock_guard guard(mutex);
        calls.clear();
    }

private:
    void Note(const char* what)
    {
        std::lock_guard guard(mutex);
        calls.push_back(what);
        allOnInterface = allOnInterface && std::this_thread::get_id() == interfaceThread;
    }

    CDatabase& db;
    std::string goMdb;
    std::thread::id interfaceThread = std::this_thread::get_id();
    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    std::vector<std::string> calls;
    bool allOnInterface = true;
};

// Five professional games staged once as the server's library: its go.mdb, its game files and
// two patches made from its rows.
class OnlineUpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::vector<std::string> files = test_support::PackagedRecords();
        if (files.size() < 5 || platform::FindExecutable("zip").empty())
            return;
        staged = new TestFolder();
        fs::create_directories(*staged / "bin");
        if (!CreateDatabaseFromSchema(*staged / "bin/go.mdb", "go_mdb.sql"))
            return;
        CDatabase db;
        if (MdbOpen(*staged / "bin/go.mdb", db) != 1)
            return;
        CGameLibrary library(&db);
        library.SetDataRoot(staged->Path());
        std::string error;
        stagedGames = StageGameLibrary(library, db, {files.begin(), files.begin() + 5}, error);
        CGoMdbPatch patch;
        patch.Build(library, {1, 2, 3}, {1, 2});
        patch.Save(*staged / "patch8_GoMDB.dat");
        patch.Build(library, {4, 5}, {});
        patch.Save(*staged / "patch9_GoMDB.dat");
    }
    static void TearDownTestSuite()
    {
        delete staged;
        staged = nullptr;
    }

    void SetUp() override
    {
        if (stagedGames != 5)
            GTEST_SKIP() << "goban-original-games or zip is not installed";
        for (const char* folder : {"root/bin", "root/temp", "root/patch/GoMDB", "server/Patch/GoMDB", "sentinel"})
            fs::create_directories(top / folder);
        WriteFileBytes(top / "sentinel/keep.txt", "sentinel");
        ASSERT_TRUE(CreateDatabaseFromSchema(GoMdb(), "go_mdb.sql"));
        theLogFile.SetPath(top / "log.txt");

        WriteFileBytes(Root() + "patch/GoMDB/GoMDBHisPatch.INI", History(7));
        WriteFileBytes(Server() + "Patch/GoMDB/GoMDBHisPatch.INI", History(9));
        for (int n : {8, 9}) {
            const std::string name = "patch" + std::to_string(n) + "_GoMDB.dat";
            ASSERT_TRUE(ZipBytes(staged->Get(name), name, Server() + "Patch/GoMDB/" + name + ".zip"));
        }
        for (int id = 1; id <= 5; ++id)
            ASSERT_TRUE(ZipBytes(staged->Get(GameFile(id)), GameFile(id).substr(9), Server() + GameFile(id) + ".zip"));
        ASSERT_TRUE(ZipBytes(staged->Get("bin/go.mdb"), "go.mdb", Server() + "bin/go.mdb.zip"));

        ASSERT_TRUE(server.Start(Server()));
        WriteBase(server.Url("/"));
        ASSERT_EQ(MdbOpen(GoMdb(), db), 1);
        library.SetDatabase(&db);
        library.SetDataRoot(Root());
        host = std::make_unique<FakeHost>(db, GoMdb());
        update = std::make_unique<COnlineUpdate>(*host, library, Program(), Root());
    }
    void TearDown() override
    {
        if (host) {
            update.reset();
            EXPECT_TRUE(host->AllOnInterfaceThread());
            // Every close is followed by its open.
            const std::vector<std::string> calls = host->Calls();
            for (std::size_t i = 0; i < calls.size(); i += 2) {
                ASSERT_LT(i + 1, calls.size()) << calls[i] << " without an open";
                EXPECT_EQ(calls[i].substr(0, 5), "close");
                EXPECT_EQ(calls[i + 1], "open" + calls[i].substr(5));
            }
        }
        db.Close();
        theLogFile.SetPath(std::string());
    }

    std::string Root() const { return top / "root/"; }
    std::string Program() const { return top / "root/bin/"; }
    std::string Server() const { return top / "server/"; }
    std::string GoMdb() const { return Program() + "go.mdb"; }
    static std::string GameFile(int id)
    {
        char name[32];
        std::snprintf(name, sizeof name, "GoFile/0/%08d.sgg", id);
        return name;
    }
    void WriteBase(const std::string& base)
    {
        WriteFileBytes(Program() + "helper.ini", "[SETTING]\r\nOnLineUpdateURL=" + base + "\r\n");
    }
    std::string Log() const { return top.Get("log.txt"); }

    // Runs the update to its end as the dialog does: the event loop runs the handed-over calls, the
    // timer sees the end and reaps the run.
    void Run(bool database, bool gameFiles, bool otherFiles,
             const std::map<std::string, test_support::HttpRule>& rules = {})
    {
        server.Clear();
        for (const auto& [path, rule] : rules)
            ASSERT_TRUE(server.SetRule(path, rule));
        host->Forget();
        ASSERT_TRUE(update->Start(database, gameFiles, otherFiles));
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!update->HasEnded() && Clock::now() < deadline) {
            host->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(update->HasEnded()) << "the run did not end";
        update->StopAndWait();
    }
    std::vector<std::string> Requests()
    {
        std::vector<std::string> paths;
        for (const std::string& request : server.Requests())
            paths.push_back(request.substr(request.find(' ') + 1));
        return paths;
    }
    std::wstring StatusText() { return update->GetStatus().Text; }
    std::vector<std::string> TempFiles()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Root() + "temp"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Step 3's tree: the mirror knows a.dat at version 1; sub/b.dat is on disk as the server has it
    // but not in the mirror's index; c.dat is new; a.dat changed on the server (version 2).
    void StageOtherFiles()
    {
        const std::map<std::string, std::string> serverFiles = {
            {"a.dat", "alpha, second edition"}, {"sub\\b.dat", "bravo"}, {"c.dat", "charlie"}};
        WriteFileBytes(Root() + "a.dat", "alpha, first");
        fs::create_directories(Root() + "sub");
        WriteFileBytes(Root() + "sub/b.dat", "bravo");
        fs::create_directories(Root() + "FtpMirror");
        WriteFileBytes(Root() + "FtpMirror/ftpindex.ini", VersionFile(1));
        CFtpIndex mirror;
        mirror.AddOrReplace(Entry("a.dat", "alpha, first", 40));
        ASSERT_EQ(mirror.Save(Root() + "FtpMirror/ftpindex.dat"), 1);

        CFtpIndex index;
        for (const auto& [name, bytes] : serverFiles) {
            std::string path = name;
            std::replace(path.begin(), path.end(), '\\', '/');
            ASSERT_TRUE(ZipBytes(bytes, fs::path(path).filename().string(), Server() + path + ".zip"));
            index.AddOrReplace(Entry(name, bytes, static_cast<std::int32_t>(fs::file_size(Server() + path + ".zip"))));
        }
        ASSERT_EQ(index.Save(Server() + "ftpindex.dat"), 1);
        WriteFileBytes(Server() + "ftpindex.ini", VersionFile(2));
    }
    CFtpIndexEntry Entry(const std::string& name, const std::string& bytes, std::int32_t zipSize)
    {
        WriteFileBytes(top / "crc.tmp", bytes);
        CFtpIndexEntry entry;
        entry.Name = name;
        entry.FileSize = static_cast<std::int32_t>(bytes.size());
        EXPECT_EQ(FileCrc32(top / "crc.tmp", entry.Crc), 0);
        entry.ZipSize = zipSize;
        return entry;
    }
    // Adds an entry to the server's index and serves `bytes` under its name (when a path is given).
    void ServeIndexEntry(const std::string& name, const std::string& bytes, const std::string& urlPath)
    {
        CFtpIndex index;
        index.Load(Server() + "ftpindex.dat");
        if (!urlPath.empty()) {
            ASSERT_TRUE(ZipBytes(bytes, "file", Server() + urlPath + ".zip"));
        }
        index.AddOrReplace(Entry(name, bytes, 100));
        ASSERT_EQ(index.Save(Server() + "ftpindex.dat"), 1);
    }

    static inline TestFolder* staged = nullptr;
    static inline int stagedGames = -1;
    TestFolder top;
    test_support::HttpTestServer server;
    CDatabase db;
    CGameLibrary library;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<COnlineUpdate> update;
};

TEST_F(OnlineUpdateTest, NewerPatchesApplyAndBringTheirGameFiles)
{
    Run(true, true, false);

    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT group_concat(ID) FROM (SELECT ID FROM GoFile ORDER BY ID)"), "1,2,3,4,5");
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT count(*) FROM Player WHERE ID IN (1, 2)"), "2");
    for (int id = 1; id <= 5; ++id) {
        EXPECT_TRUE(ReadFileBytes(Root() + GameFile(id)) == staged->Get(GameFile(id))) << id;
        CGameRecord record;
        EXPECT_TRUE(record.LoadSgg(Root() + GameFile(id))) << id;
    }
    const std::vector<std::string> expected = {"/Patch/GoMDB/GoMDBHisPatch.INI",    "/Patch/GoMDB/patch8_GoMDB.dat.zip",
                                               "/Patch/GoMDB/patch9_GoMDB.dat.zip", "/GoFile/0/00000001.sgg.zip",
                                               "/GoFile/0/00000002.sgg.zip",        "/GoFile/0/00000003.sgg.zip",
                                               "/GoFile/0/00000004.sgg.zip",        "/GoFile/0/00000005.sgg.zip"};
    EXPECT_EQ(Requests(), expected);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{"GoMDBHisPatch.INI"});
    EXPECT_TRUE(host->Calls().empty());
    EXPECT_EQ(StatusText(), HelperStrings().Get(22) + L"9" + HelperStrings().Get(23));
    // The local history is left as it was: the next run applies the same patches again.
    EXPECT_EQ(ReadFileBytes(Root() + "patch/GoMDB/GoMDBHisPatch.INI"), History(7));
}

TEST_F(OnlineUpdateTest, PatchesThatMustNotApply)
{
    const struct {
        const char* what;
        std::string serverHistory;
        bool database;
        std::vector<std::string> requests;
    } cases[] = {
        {"DelOldFile 1 in patch 9", History(9, 9), true, {"/Patch/GoMDB/GoMDBHisPatch.INI"}},
        {"three newer patches of 400", History(10, -1, 400), true, {"/Patch/GoMDB/GoMDBHisPatch.INI"}},
        {"only the game files step", History(9), false, {}},
    };
    const std::string before = ReadFileBytes(GoMdb());
    for (const auto& c : cases) {
        WriteFileBytes(Server() + "Patch/GoMDB/GoMDBHisPatch.INI", c.serverHistory);
        Run(c.database, true, false);
        EXPECT_TRUE(ReadFileBytes(GoMdb()) == before) << c.what;
        EXPECT_EQ(Requests(), c.requests) << c.what;
        EXPECT_FALSE(fs::exists(Root() + "GoFile")) << c.what;
    }
}

TEST_F(OnlineUpdateTest, AMissingPatchBringsTheWholeDatabase)
{
    fs::remove(Server() + "Patch/GoMDB/patch9_GoMDB.dat.zip");
    Run(true, true, false);

    EXPECT_TRUE(ReadFileBytes(GoMdb()) == staged->Get("bin/go.mdb"));
    ASSERT_TRUE(db.IsOpen());
    CGoFileRowList rows;
    library.LoadAllRows(rows);
    EXPECT_EQ(rows.GetCount(), 5);
    EXPECT_EQ(host->Calls(), (std::vector<std::string>{"close go.mdb", "open go.mdb"}));
    const std::vector<std::string> requests = Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "/bin/go.mdb.zip");
    EXPECT_EQ(TempFiles(), std::vector<std::string>{"GoMDBHisPatch.INI"});
    for (const auto& entry : fs::directory_iterator(Program()))
        EXPECT_EQ(entry.path().filename().string().rfind(".update", 0), std::string::npos) << entry.path();
}

TEST_F(OnlineUpdateTest, ABrokenWholeDatabaseLeavesGoMdbOpenAndAsItWas)
{
    std::string corrupt = ReadFileBytes(Server() + "bin/go.mdb.zip");
    corrupt[corrupt.size() / 2] ^= 0x55;
    const struct {
        const char* what;
        std::function<bool()> serve;
    } cases[] = {
        {"a damaged archive", [&] { return (WriteFileBytes(Server() + "bin/go.mdb.zip", corrupt), true); }},
        {"an archive of a text file",
         [&] { return ZipBytes("no database here\r\n", "go.mdb", Server() + "bin/go.mdb.zip"); }},
    };
    fs::remove(Server() + "Patch/GoMDB/patch9_GoMDB.dat.zip");
    const std::string before = ReadFileBytes(GoMdb());
    for (const auto& c : cases) {
        ASSERT_TRUE(c.serve()) << c.what;
        Run(true, true, false);
        EXPECT_TRUE(ReadFileBytes(GoMdb()) == before) << c.what;
        EXPECT_TRUE(db.IsOpen()) << c.what;
        EXPECT_EQ(host->Calls(), (std::vector<std::string>{"close go.mdb", "open go.mdb"})) << c.what;
        EXPECT_EQ(Requests().back(), "/bin/go.mdb.zip") << c.what;
    }
    EXPECT_NE(Log().find("UnZip file("), std::string::npos);
    EXPECT_NE(Log().find("it is no game database"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(Program()))
        EXPECT_EQ(entry.path().filename().string().rfind(".update", 0), std::string::npos) << entry.path();
}

TEST_F(OnlineUpdateTest, OtherFilesFollowTheServerIndex)
{
    StageOtherFiles();
    Run(false, false, true);

    EXPECT_EQ(ReadFileBytes(Root() + "a.dat"), "alpha, second edition");
    EXPECT_EQ(ReadFileBytes(Root() + "c.dat"), "charlie");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"/ftpindex.ini", "/ftpindex.dat", "/a.dat.zip", "/c.dat.zip"}));
    CFtpIndex mirror;
    ASSERT_EQ(mirror.Load(Root() + "FtpMirror/ftpindex.dat"), 1);
    EXPECT_EQ(mirror.CountEntries(), 3);
    CFtpIndex server;
    ASSERT_EQ(server.Load(Server() + "ftpindex.dat"), 1);
    for (const char* name : {"a.dat", "sub\\b.dat", "c.dat"}) {
        const CFtpIndexEntry* entry = mirror.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->Crc, server.Find(name)->Crc) << name;
        EXPECT_EQ(entry->FileSize, server.Find(name)->FileSize) << name;
    }
    std::uint32_t crc = 0;
    ASSERT_EQ(FileCrc32(Root() + "a.dat", crc), 0);
    EXPECT_EQ(crc, server.Find("a.dat")->Crc);
    EXPECT_EQ(ReadFileBytes(Root() + "FtpMirror/ftpindex.ini"), ReadFileBytes(Server() + "ftpindex.ini"));
    EXPECT_EQ(host->Calls(), (std::vector<std::string>{"close", "open"}));
    EXPECT_EQ(StatusText(), HelperStrings().Get(30));
    EXPECT_EQ(update->GetStatus().Mode, kUpdateFinished);
    EXPECT_TRUE(db.IsOpen());

    // The same version again: nothing but the version file is asked for.
    Run(false, false, true);
    EXPECT_EQ(Requests(), std::vector<std::string>{"/ftpindex.ini"});
    EXPECT_EQ(StatusText(), HelperStrings().Get(25));
    EXPECT_EQ(host->Calls(), (std::vector<std::string>{"close", "open"}));
    EXPECT_TRUE(db.IsOpen());
}

TEST_F(OnlineUpdateTest, AFileThatDoesNotArriveKeepsItsOldStateAndTheOldVersion)
{
    test_support::HttpRule missing;
    missing.status = 404;
    const struct {
        const char* what;
        std::map<std::string, test_support::HttpRule> rules;
        std::string forged; // served for a.dat instead of its content
        const char* logged;
    } cases[] = {
        {"a 404", {{"/a.dat.zip", missing}}, "", "/a.dat.zip download error"},
        {"another content than the index says", {}, "alpha, forged edition", "differs from the index"},
    };
    for (const auto& c : cases) {
        StageOtherFiles();
        fs::remove(Root() + "c.dat");
        if (!c.forged.empty()) {
            ASSERT_TRUE(ZipBytes(c.forged, "a.dat", Server() + "a.dat.zip"));
        }
        const std::string mirrorIndex = ReadFileBytes(Root() + "FtpMirror/ftpindex.dat");
        Run(false, false, true, c.rules);

        EXPECT_EQ(ReadFileBytes(Root() + "a.dat"), "alpha, first") << c.what;
        EXPECT_EQ(ReadFileBytes(Root() + "c.dat"), "charlie") << c.what;
        EXPECT_EQ(ReadFileBytes(Root() + "FtpMirror/ftpindex.ini"), VersionFile(1)) << c.what;
        CFtpIndex mirror;
        ASSERT_EQ(mirror.Load(Root() + "FtpMirror/ftpindex.dat"), 1);
        ASSERT_NE(mirror.Find("a.dat"), nullptr);
        EXPECT_EQ(mirror.Find("a.dat")->FileSize, 12) << c.what; // "alpha, first"
        EXPECT_NE(mirror.Find("c.dat"), nullptr) << c.what;
        EXPECT_NE(mirrorIndex, ReadFileBytes(Root() + "FtpMirror/ftpindex.dat")) << c.what;
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.what << "\n" << Log();
        EXPECT_TRUE(db.IsOpen()) << c.what;
    }
}

TEST_F(OnlineUpdateTest, AnIndexThatDoesNotLoadChangesNothing)
{
    StageOtherFiles();
    test_support::HttpRule html;
    html.status = 200;
    html.body = "<html><body>Service moved</body></html>";
    const auto before = Snapshot(Root());
    Run(false, false, true, {{"/ftpindex.dat", html}});

    EXPECT_EQ(StatusText(), HelperStrings().Get(25));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"/ftpindex.ini", "/ftpindex.dat"}));
    auto after = Snapshot(Root());
    after.erase("temp/ftpindex.ini");
    after.erase("temp/ftpindex.dat");
    EXPECT_EQ(after, before);
    EXPECT_EQ(host->Calls(), (std::vector<std::string>{"close", "open"}));
    EXPECT_TRUE(db.IsOpen());
}

TEST_F(OnlineUpdateTest, NamesFromTheIndexStayInsideTheDataRoot)
{
    StageOtherFiles();
    WriteFileBytes(Program() + "helper", "\x7f"
                                         "ELF the program");
    fs::permissions(Program() + "helper", fs::perms::owner_exec, fs::perm_options::add);
    fs::create_directory_symlink(top / "sentinel", Root() + "lnk");
    // Refused before anything is asked for, by name and place.
    const std::vector<std::string> names = {"..\\..\\x", "bin\\..\\..\\x", "/etc/x", "\\x",  "C:\\x",
                                            "a\\\\b",    "bin\\helper",    "x.so",   "x.sh", "lnk\\y.dat"};
    for (const std::string& name : names)
        ServeIndexEntry(name, "payload", "");
    // Refused for its content once unpacked.
    ServeIndexEntry("script.txt", "#!/bin/sh\necho hello\n", "script.txt");
    auto outsideRoot = [&] {
        auto files = Snapshot(top.Path(), top / "root");
        files.erase("log.txt");
        files.erase("crc.tmp");
        return files;
    };
    const auto outside = outsideRoot();
    const std::string helper = ReadFileBytes(Program() + "helper");

    Run(false, false, true);

    for (const std::string& name : names)
        EXPECT_NE(Log().find("Update file " + name + " refused"), std::string::npos) << name << "\n" << Log();
    EXPECT_NE(Log().find("script.txt refused: it holds a program"), std::string::npos) << Log();
    EXPECT_EQ(outsideRoot(), outside);
    EXPECT_FALSE(fs::exists(top / "x"));
    EXPECT_FALSE(fs::exists(Root() + "script.txt"));
    EXPECT_EQ(ReadFileBytes(Program() + "helper"), helper);
    for (const auto& entry : fs::recursive_directory_iterator(Root())) {
        if (entry.is_regular_file() && !entry.is_symlink() && entry.path() != Program() + "helper") {
            EXPECT_FALSE(HasExecuteBit(entry.path())) << entry.path();
        }
    }
    // The good files still arrive; the refused ones keep the old version.
    EXPECT_EQ(ReadFileBytes(Root() + "c.dat"), "charlie");
    EXPECT_EQ(ReadFileBytes(Root() + "FtpMirror/ftpindex.ini"), VersionFile(1));
}

TEST_F(OnlineUpdateTest, AGbNameWithASpaceArrivesFromAnOrdinaryWebServer)
{
    const std::wstring wideName = L"block\\围棋\\a b.txt";
    const std::string gbName = platform::WideToBytes(wideName, 936);
    const fs::path plain = top / "plain";
    const fs::path utf8Path = fs::path(plain) / fs::path(u8"block/围棋/a b.txt.zip");
    ASSERT_TRUE(ZipBytes("go proverbs", "a b.txt", utf8Path));
    CFtpIndex index;
    index.AddOrReplace(Entry(gbName, "go proverbs", 100));
    ASSERT_EQ(index.Save((plain / "ftpindex.dat").string()), 1);
    WriteFileBytes(plain / "ftpindex.ini", VersionFile(5));

    platform::ChildProcess web;
    ASSERT_TRUE(web.Start({platform::FindExecutable("python3"), "-u", "-m", "http.server", "--bind", "127.0.0.1",
                           "--directory", plain.string(), "0"}));
    std::string banner;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (banner.find(")") == std::string::npos && Clock::now() < deadline)
        if (const auto chunk = web.Read(platform::ChildProcess::Stream::Output, 4096, std::chrono::milliseconds(200)))
            banner += *chunk;
    const std::size_t at = banner.find(" port ");
    ASSERT_NE(at, std::string::npos) << banner;
    WriteBase("http://127.0.0.1:" + std::to_string(std::stoi(banner.substr(at + 6))) + "/");

    Run(false, false, true);
    web.Terminate();

    EXPECT_EQ(ReadFileBytes(fs::path(Root()) / fs::path(u8"block/围棋/a b.txt")), "go proverbs") << Log();
    EXPECT_EQ(UpdateFileUrl("http://h/", gbName), "http://h/block/%E5%9B%B4%E6%A3%8B/a%20b.txt");
    EXPECT_EQ(ReadFileBytes(Root() + "FtpMirror/ftpindex.ini"), VersionFile(5));
}

TEST_F(OnlineUpdateTest, StopAndWaitEndsARunPromptlyWithTheDataOpen)
{
    test_support::HttpRule slow;
    slow.length = 1 << 20;
    slow.chunk = 64;
    slow.intervalMs = 100;
    const struct {
        const char* what;
        const char* slowPath;
        bool database;
        bool otherFiles;
        std::vector<std::string> calls;
    } cases[] = {
        {"during a game file", "/GoFile/0/00000003.sgg.zip", true, false, {}},
        {"during step 3's downloads", "/c.dat.zip", false, true, {"close", "open"}},
    };
    for (const auto& c : cases) {
        StageOtherFiles();
        server.Clear();
        host->Forget();
        ASSERT_TRUE(server.SetRule(c.slowPath, slow));
        ASSERT_TRUE(update->Start(c.database, true, c.otherFiles));
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        auto asked = [&] {
            const auto requests = Requests();
            return std::find(requests.begin(), requests.end(), c.slowPath) != requests.end();
        };
        while (!asked() && Clock::now() < deadline) {
            host->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(asked()) << c.what;
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // part of the body has arrived

        const auto start = Clock::now();
        update->StopAndWait(); // the interface thread is not pumped here: StopAndWait runs the calls
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << c.what;
        EXPECT_FALSE(update->IsHeld());
        EXPECT_TRUE(db.IsOpen()) << c.what;
        EXPECT_EQ(host->Calls(), c.calls) << c.what;
        for (const std::string& name : TempFiles())
            EXPECT_TRUE(name == "GoMDBHisPatch.INI" || name == "ftpindex.ini" || name == "ftpindex.dat")
                << c.what << ": " << name;
        EXPECT_EQ(ReadFileBytes(Root() + "FtpMirror/ftpindex.ini"), VersionFile(1)) << c.what;
    }
}

TEST_F(OnlineUpdateTest, WithoutABaseAddressNothingIsAskedOrClosed)
{
    WriteBase("");
    const struct {
        bool database, gameFiles, otherFiles;
        std::uint32_t status;
    } cases[] = {{true, false, false, 19}, {false, false, true, 25}, {true, true, true, 25}};
    for (const auto& c : cases) {
        const auto start = Clock::now();
        Run(c.database, c.gameFiles, c.otherFiles);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(StatusText(), HelperStrings().Get(c.status));
        EXPECT_TRUE(Requests().empty());
        EXPECT_TRUE(host->Calls().empty());
    }
    EXPECT_EQ(ReadOnlineUpdateBase(Program()), "");
    WriteBase(std::string(1200, 'h'));
    EXPECT_EQ(ReadOnlineUpdateBase(Program()).size(), 999u);
}

TEST(OnlineUpdateProgressTest, TimeAndShareWithoutTheLocale)
{
    OnlineUpdateStatus status;
    status.Mode = kUpdateDownloading;
    status.Text = L"正在下载更新文件: a.dat";
    status.TotalBytes = 3000;
    status.BytesDone = 1500;
    const std::wstring expected = status.Text + L"\r\n用时:3小时25分\r\n已完成: 50%的更新";
    EXPECT_EQ(OnlineUpdateProgressText(status, 3 * 3600 + 25 * 60 + 59), expected);
    EXPECT_EQ(OnlineUpdateProgressText(status, 27 * 3600 + 25 * 60), expected); // hours modulo 24
    {
        test_support::CommaLocale comma;
        if (comma.Active()) {
            EXPECT_EQ(OnlineUpdateProgressText(status, 3 * 3600 + 25 * 60), expected);
        }
    }
    status.BytesDone = 2;
    EXPECT_NE(OnlineUpdateProgressText(status, 0).find(L"已完成: 0%"), std::wstring::npos);
    status.TotalBytes = 0;
    EXPECT_NE(OnlineUpdateProgressText(status, 0).find(L"已完成: 0%"), std::wstring::npos);
    status.Mode = kUpdateReopening;
    EXPECT_EQ(OnlineUpdateProgressText(status, 12345), status.Text);
}

TEST(OnlineUpdateProgressTest, TheTimerShowsAChangedStatusOnce)
{
    CDatabase db;
    CGameLibrary library(&db);
    FakeHost host(db, "");
    COnlineUpdate update(host, library, "/nowhere/bin/", "/nowhere/");
    EXPECT_FALSE(update.OnTimer(0).has_value());
    update.SetStatus(kUpdatePlainText, L"正在下载索引文件");
    OnlineUpdateStatus shown;
    EXPECT_EQ(update.OnTimer(0, &shown), std::optional<std::wstring>(L"正在下载索引文件"));
    EXPECT_EQ(shown.Mode, kUpdatePlainText);
    EXPECT_FALSE(update.OnTimer(0).has_value());
    update.ResetStatus();
    EXPECT_FALSE(update.OnTimer(0).has_value());
    EXPECT_FALSE(update.HasEnded());
    update.StopAndWait(); // nothing running: returns at once
}

} // namespace
