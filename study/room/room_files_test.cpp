/*
 * Tests the room_files helpers and CRoomCore's file and list commands against a temporary data
 * root. They open each record kind, check that failed reads and saves keep the room's state, and
 * read library games from disk, from a package and from a loopback HTTP server. Further tests
 * cover list navigation, the save question, the read and hot marks, BIG5 conversion, training
 * orientations and stopping an engine game. GlobalsGuard restores the program-wide objects that
 * the core reads, such as theGameLibrary, theGoCustom and UiLanguage. Tests skip themselves when
 * the packaged records, python3, iconv or the engine are missing.
 */
#include "study/room/room_files.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/http_download.h"
#include "study/data/positions/game_package.h"
#include "study/data/record/sgf_game_record.h"
#include "study/room/room_test_fakes.h"
#include "tests/support/gtp_test_engine.h"
#include "tests/support/http_test_server.h"
#include "tests/support/packaged_records.h"
#include "tests/support/run_as_nobody.h"

namespace {

using room_test::TestRoom;

// Restores the program-wide objects a test changes.
struct GlobalsGuard {
    // Runs when the fixture is destroyed. Because globals is the fixture's first member, this
    // happens after the room and folder are gone.
    ~GlobalsGuard()
    {
        theStudySettings = study;
        UiLanguage = language;
        theGoCustom.Clear();
        theGameLibrary.SetMode(0);
        theGameLibrary.SetDataRoot(std::string());
        platform::OverrideProgramFolder("");
        // Puts back the download timeouts that the stalled-server case shortens.
        SetDownloadTimeouts(15000, 30);
    }
    StudySettings study = theStudySettings;
    int language = UiLanguage;
};

// The first packaged SGF record; empty when the package is missing.
std::string DebianSgf()
{
    // First packaged file whose name ends in ".sgf"; an empty string means the tests skip.
    for (const std::string& file : test_support::PackagedRecords())
        if (file.ends_with(".sgf"))
            return file;
    return {};
}

// A list row with only its ID set.
std::unique_ptr<CGoFileRow> Row(int id)
{
    auto row = std::make_unique<CGoFileRow>();
    row->ID = id;
    return row;
}

// A program's exit code, its output kept in `output`; nothing when it cannot start.
std::optional<int> RunTool(const std::vector<std::string>& argv, const std::string& workDir,
                           std::string* output = nullptr)
{
    std::vector<std::string> command = argv;
    // The program is looked up by name. Closing input gives the tool end of input, and output is
    // read until an empty chunk or a read that returns nothing within 60 s.
    command[0] = platform::FindExecutable(argv[0]);
    platform::ChildProcess child;
    if (command[0].empty() || !child.Start(command, workDir))
        return std::nullopt;
    child.CloseInput();
    std::string text;
    while (const auto chunk = child.Read(platform::ChildProcess::Stream::Output, 65536, std::chrono::seconds(60))) {
        if (chunk->empty())
            break;
        text += *chunk;
    }
    if (output)
        *output = text;
    return child.Wait(std::chrono::seconds(60));
}

// The children of this process named `name` (what `pgrep -P` lists).
int ChildrenNamed(const std::string& name)
{
    int count = 0;
    std::error_code ec;
    // Each /proc/<pid>/stat starts with pid, name in parentheses, state and parent pid. Entries
    // that are not processes fail the parse and are skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid;
        std::string comm;
        std::string state;
        long parent = 0;
        if (stat >> pid >> comm >> state >> parent && parent == ::getpid() && comm == "(" + name + ")")
            ++count;
    }
    return count;
}

// A room over a temporary data root, with a Debian record as "game.sgf" and the same game as
// "game.sgg".
class RoomFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = DebianSgf();
        if (source.empty())
            GTEST_SKIP() << "goban-original-games is not installed (scripts/deps installs it)";
        ASSERT_TRUE(LoadSgfGameRecord(source, sourceRecord));
        // More than 10 nodes, so the node ids 2 and 3 opened later exist.
        ASSERT_GT(sourceRecord.Nodes.Count(), 10);
        std::filesystem::copy_file(source, folder / "game.sgf");
        ASSERT_TRUE(sourceRecord.SaveSgg(folder / "game.sgg"));
        theGameLibrary.SetMode(0);
        theGameLibrary.SetDataRoot(folder.Path());
        theGoCustom.Clear();
        // Library mode 0 over the folder, no marks and no download address. RoomDownloadTest sets
        // an address of its own.
        room.core.settings.GameFileURL.clear();
    }

    // The room shows a record with an unsaved edit, opened from `name`.
    void ShowEditedRecord(const std::string& name)
    {
        // Encoding 1, so an SGF record is not converted under any interface language.
        ASSERT_EQ(room.core.OpenGameFile(folder / name, -1, 1), 1);
        room.core.record.Info.Event = "edited";
        room.core.SetModified();
    }

    // The room still shows the edited record.
    void ExpectEditedRecordKept(const std::string& name)
    {
        EXPECT_EQ(room.core.record.Info.Event, "edited");
        EXPECT_EQ(room.core.record.Nodes.Count(), sourceRecord.Nodes.Count());
        EXPECT_EQ(room.core.path, folder / name);
        EXPECT_TRUE(room.core.IsModified());
    }

    // Game `id`'s file in the library's GoFile folder: the source game with `event` as its event.
    void PutLibraryGame(int id, const std::string& event = {})
    {
        CGameRecord game = sourceRecord;
        game.Info.Event = event;
        std::string file;
        theGameLibrary.GameFilePath(id, file);
        ASSERT_EQ(CreateDirTree(file), 1);
        ASSERT_TRUE(game.SaveSgg(file));
    }

    // The room in mode 2 over a list of these games.
    void ShowList(const std::vector<int>& ids, int index)
    {
        room.core.roomMode = RoomModeLibraryList;
        FreeGoFileRowList(room.core.gameList);
        for (int id : ids)
            room.core.gameList.Add(Row(id));
        // The index is set directly, without opening a game.
        room.core.gameListIndex = index;
    }

    // Returns 0 when the game has no entry, the same rule IsMarkCommandChecked uses.
    int MarkOf(int id) const
    {
        const int index = theGoCustom.Find(id);
        return index < 0 ? 0 : theGoCustom.Entries()[static_cast<std::size_t>(index)].Value;
    }

    GlobalsGuard globals;
    TestFolder folder;
    std::string source;
    CGameRecord sourceRecord;
    TestRoom room;
};

TEST_F(RoomFilesTest, RecordFilesOfEachKindOpen)
{
    std::string gib = "\\HS\n\\[GAMEBLACKNAME=Black player\\]\n\\[GAMEWHITENAME=White player\\]\n\\HE\n\\GS\n";
    for (int i = 0; i < 3; ++i)
        gib += "STO 0 " + std::to_string(i + 1) + (i % 2 ? " 2 " : " 1 ") + std::to_string(3 + i) + " 3\n";
    folder.Put("game.gib", gib);
    // An upper-case extension checks that the kind ignores case.
    std::filesystem::rename(folder / "game.sgf", folder / "game.SGF");

    struct Case {
        const char* name;
        int nodes;
        const char* black;
    };
    const int all = sourceRecord.Nodes.Count();
    for (const Case& c :
         {Case{"game.SGF", all, nullptr}, Case{"game.gib", 3, "Black player"}, Case{"game.sgg", all, nullptr}}) {
        SCOPED_TRACE(c.name);
        // Playing mode, game id 12 and the modified flag are set before each open, so the checks
        // show that every successful open resets all three.
        room.core.roomMode = RoomModePlaying;
        room.core.currentGameId = 12;
        room.core.SetModified();
        EXPECT_EQ(room.core.OpenGameFile(folder / c.name, 2, 1), 1);
        EXPECT_EQ(room.core.record.Nodes.Count(), c.nodes);
        EXPECT_EQ(room.core.record.Info.Black, c.black ? c.black : sourceRecord.Info.Black);
        EXPECT_EQ(room.core.path, folder / c.name);
        EXPECT_EQ(room.core.currentNode, 2);
        EXPECT_EQ(room.core.roomMode, RoomModeFreeStudy);
        EXPECT_EQ(room.core.currentGameId, -1); // the marks must not act on the previous list game
        EXPECT_EQ(room.core.infoFlags, InfoCommentary);
        EXPECT_FALSE(room.core.IsModified());
        EXPECT_TRUE(room.host.messageTexts.empty());
    }
}

TEST_F(RoomFilesTest, AFileThatCannotBeReadChangesNothing)
{
    const std::string sgg = folder.Get("game.sgg");
    // Three ways to fail: half an SGG file, SGF text under an unknown extension, and a path that
    // does not exist. Each gives one message naming the file.
    folder.Put("short.sgg", sgg.substr(0, sgg.size() / 2));
    folder.Put("x.txt", folder.Get("game.sgf"));
    ShowEditedRecord("game.sgf");
    room.core.roomMode = RoomModeLibraryList;
    room.core.currentGameId = 5;
    const std::wstring title = room.core.GetTitleText();

    for (const char* name : {"x.txt", "short.sgg", "missing.sgf"}) {
        SCOPED_TRACE(name);
        room.host.messageTexts.clear();
        EXPECT_EQ(room.core.OpenGameFile(folder / name, -1, 1), 0);
        ASSERT_EQ(room.host.messageTexts.size(), 1u);
        EXPECT_NE(room.host.messageTexts[0].find(platform::BytesToWide(name, 65001)), std::wstring::npos);
        ExpectEditedRecordKept("game.sgf");
        EXPECT_EQ(room.core.GetTitleText(), title);
        EXPECT_EQ(room.core.roomMode, RoomModeLibraryList);
        EXPECT_EQ(room.core.currentGameId, 5);
    }
}

TEST_F(RoomFilesTest, LibraryGameOnDiskOpensAndIsMarkedRead)
{
    std::filesystem::create_directories(folder / "GoFile/0");
    // Games 7 and 8 are placed under GoFile/0/, where mode 0 finds them. Game 8 starts hot with
    // value 2.
    std::filesystem::copy_file(folder / "game.sgg", folder / "GoFile/0/00000007.sgg");
    std::filesystem::copy_file(folder / "game.sgg", folder / "GoFile/0/00000008.sgg");
    theGoCustom.SetValue({8, 2});
    room.core.roomMode = RoomModeLibraryList;
    room.core.gameList.Add(Row(7));
    room.core.gameList.Add(Row(8));

    EXPECT_EQ(room.core.OpenGameById(7, 3), 1);
    EXPECT_EQ(room.core.currentGameId, 7);
    EXPECT_EQ(room.core.currentNode, 3);
    EXPECT_EQ(room.core.record.Nodes.Count(), sourceRecord.Nodes.Count());
    ASSERT_GE(theGoCustom.Find(7), 0);
    EXPECT_EQ(theGoCustom.Entries()[theGoCustom.Find(7)].Value, 1);
    EXPECT_EQ(room.core.gameList.GetAt(0)->CustomValue, 1);

    // A hot game stays hot when opened again.
    EXPECT_EQ(room.core.OpenGameById(8, -1), 1);
    EXPECT_EQ(room.core.currentGameId, 8);
    EXPECT_EQ(theGoCustom.Entries()[theGoCustom.Find(8)].Value, 2);
    // Row 1 keeps CustomValue 0 because OpenGameById writes a row only when it sets the mark.
    EXPECT_EQ(room.core.gameList.GetAt(1)->CustomValue, 0);
}

TEST_F(RoomFilesTest, MissingGameFileWithoutAddressKeepsTheRecord)
{
    ShowEditedRecord("game.sgf");
    // No file and no address: one message, no download notice and no mark.
    EXPECT_EQ(room.core.OpenGameById(999, -1), 0);
    ExpectEditedRecordKept("game.sgf");
    EXPECT_EQ(room.host.messageTexts.size(), 1u);
    EXPECT_EQ(room.dialogs.downloadNotices, 0);
    EXPECT_LT(theGoCustom.Find(999), 0);
}

TEST_F(RoomFilesTest, SavingChoosesTheFormatByTheExtension)
{
    ASSERT_EQ(room.core.OpenGameFile(folder / "game.sgf", -1, 1), 1);
    for (const char* name : {"x.sgg", "y.SGG"}) {
        SCOPED_TRACE(name);
        room.core.SetModified();
        ASSERT_TRUE(room.core.SaveRecordAs(folder / name));
        EXPECT_EQ(room.core.path, folder / name);
        EXPECT_FALSE(room.core.IsModified());
        CGameRecord reloaded;
        ASSERT_TRUE(reloaded.LoadSgg(folder / name));
        ASSERT_TRUE(reloaded.SaveSgg(folder / "again.sgg"));
        // Saving the reloaded record again must give identical bytes.
        EXPECT_EQ(folder.Get("again.sgg"), folder.Get(name)); // reloads equal
    }

    ASSERT_TRUE(room.core.SaveRecordAs(folder / "x.sgf"));
    const std::string gnugo = test_support::GnuGoPath();
    if (!gnugo.empty()) {
        test_support::GtpTestEngine engine;
        ASSERT_TRUE(engine.Start(gnugo));
        // The engine loads the source and then the saved SGF file, and both must report the same
        // move history.
        ASSERT_EQ(engine.Exchange("loadsgf " + source).value_or("?").substr(0, 1), "=");
        const std::string expected = engine.Exchange("move_history").value_or("");
        ASSERT_EQ(engine.Exchange("loadsgf " + (folder / "x.sgf")).value_or("?").substr(0, 1), "=");
        EXPECT_EQ(engine.Exchange("move_history").value_or("x"), expected);
        EXPECT_GT(expected.size(), 100u);
    }

    // Any other name: a message, no file, and the room keeps its path and its unsaved edit.
    room.core.SetModified();
    EXPECT_FALSE(room.core.SaveRecordAs(folder / "x.txt"));
    EXPECT_EQ(room.host.messageTexts.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.txt"));
    EXPECT_EQ(room.core.path, folder / "x.sgf");
    EXPECT_TRUE(room.core.IsModified());

    // The save command goes through the dialog; cancelled, nothing is written.
    room.dialogs.savePath = folder / "z.sgg";
    EXPECT_TRUE(room.core.SaveGame());
    EXPECT_TRUE(std::filesystem::exists(folder / "z.sgg"));
    room.dialogs.savePath.clear();
    EXPECT_FALSE(room.core.SaveGame());
}

TEST_F(RoomFilesTest, AFailedSaveLeavesNoFileAndTheOldOneAsItWas)
{
    ASSERT_EQ(room.core.OpenGameFile(folder / "game.sgf", -1, 1), 1);
    const std::string locked = folder / "locked";
    std::filesystem::create_directory(locked);
    const std::string old = "an older file";
    folder.Put("locked/old.sgg", old);
    // The folder can be read and entered but not written. RunAsOrdinaryUser is used because
    // permissions do not bind a superuser.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    room.core.SetModified();
    const std::optional<bool> refused = test_support::RunAsOrdinaryUser([&] {
        bool ok = true;
        for (const char* name : {"new.sgg", "new.sgf", "old.sgg"}) {
            room.host.messageTexts.clear();
            // Each of the three saves must fail with exactly one message, keeping the path and the
            // unsaved edit.
            ok = ok && !room.core.SaveRecordAs(locked + "/" + name) && room.host.messageTexts.size() == 1 &&
                 room.core.path == folder / "game.sgf" && room.core.IsModified();
        }
        return ok;
    });
    if (!refused)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_TRUE(*refused);
    EXPECT_FALSE(std::filesystem::exists(locked + "/new.sgg"));
    EXPECT_FALSE(std::filesystem::exists(locked + "/new.sgf"));
    EXPECT_EQ(folder.Get("locked/old.sgg"), old);
    // The folder still holds only old.sgg, with its content unchanged.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
}

TEST_F(RoomFilesTest, UnsavedEditsCancelledLeaveTheRoomAsItWas)
{
    for (int id : {1, 2, 3})
        PutLibraryGame(id);
    // The file dialog and the search both succeed, so every command gets as far as the save
    // question. The search picks game 3, which differs from the shown game 1.
    room.dialogs.openFile = {folder / "game.sgg", 1};
    room.dialogs.search = [](LibrarySearchValues& values) {
        values.chosenId = 3;
        values.rows.Clear();
        values.rows.Add(Row(3));
        return true;
    };
    struct Case {
        const char* what;
        std::function<void(CRoomCore&)> run;
    };
    const std::vector<Case> cases = {
        {"57601", [](CRoomCore& core) { core.OpenFileCommand(); }},
        {"32802", [](CRoomCore& core) { core.OpenFromLibraryCommand(); }},
        {"32805", [](CRoomCore& core) { core.GameListCommand(32805); }},
        {"32808", [](CRoomCore& core) { core.GameListCommand(32808); }},
        {"3003", [](CRoomCore& core) { core.OnOpenFileMessage(core.path, -1); }},
        {"3010", [](CRoomCore& core) { EXPECT_EQ(core.OnOpenIdMessage(2, -1), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowEditedRecord("game.sgf");
        ShowList({1, 2}, 0);
        room.core.currentGameId = 1;
        room.host.questions.clear();
        room.host.saveAnswer = RoomSaveAnswer::Cancel;
        c.run(room.core);
        // Each command asks exactly once; the Cancel answer then leaves record, mode, list, index
        // and game id as they were.
        EXPECT_EQ(room.host.questions.size(), 1u);
        ExpectEditedRecordKept("game.sgf");
        EXPECT_EQ(room.core.roomMode, RoomModeLibraryList);
        EXPECT_EQ(room.core.gameList.GetSize(), 2);
        EXPECT_EQ(room.core.gameListIndex, 0);
        EXPECT_EQ(room.core.currentGameId, 1);
    }
    // Discard goes on.
    room.host.saveAnswer = RoomSaveAnswer::Discard;
    EXPECT_EQ(room.core.OnOpenIdMessage(2, -1), 1);
    EXPECT_EQ(room.core.currentGameId, 2);
    EXPECT_FALSE(room.core.IsModified());
}

TEST_F(RoomFilesTest, MovingThroughTheList)
{
    for (int id : {11, 12, 13})
        PutLibraryGame(id, "game " + std::to_string(id));
    struct Case {
        int rows;
        int index;
        int command;
        bool enabled;
        int indexAfter;
    };
    // Each row gives rows, index, command, whether it is enabled, and the index after. For
    // example, 3 rows at index 2 with previous (32804) opens row 1. Index -1 with next (32805)
    // opens row 0.
    const Case cases[] = {
        {3, 2, 32805, false, 2}, {3, 2, 32806, false, 2},   {3, 2, 32804, true, 1}, {3, 2, 32803, true, 0},
        {3, 0, 32804, false, 0}, {3, 0, 32805, true, 1},    {3, 0, 32806, true, 2}, {3, -1, 32805, true, 0},
        {1, 0, 32808, false, 0}, {0, -1, 32803, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, index " << c.index << ", command " << c.command);
        std::vector<int> ids = {11, 12, 13};
        ids.resize(static_cast<std::size_t>(c.rows));
        ShowList(ids, c.index);
        // Event "before" shows whether a game was opened, because each library game's event names
        // its id.
        room.core.record.Info.Event = "before";
        EXPECT_EQ(room.core.IsGameListCommandEnabled(c.command), c.enabled);
        room.core.GameListCommand(c.command);
        EXPECT_EQ(room.core.gameListIndex, c.indexAfter);
        if (c.enabled) {
            EXPECT_EQ(room.core.record.Info.Event,
                      "game " + std::to_string(ids[static_cast<std::size_t>(c.indexAfter)]));
            EXPECT_EQ(room.core.currentGameId, ids[static_cast<std::size_t>(c.indexAfter)]);
        } else {
            EXPECT_EQ(room.core.record.Info.Event, "before");
        }
    }
    // Random picks by the room's generator among all rows.
    ShowList({11, 12, 13}, 0);
    EXPECT_TRUE(room.core.IsGameListCommandEnabled(32808));
    // With seed 5, thirty random picks must reach all three rows.
    room.core.random.seed(5);
    std::set<int> picked;
    for (int i = 0; i < 30; ++i) {
        room.core.GameListCommand(32808);
        picked.insert(room.core.gameListIndex);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
    // Outside modes 2 and 4 nothing is enabled.
    room.core.roomMode = RoomModeFreeStudy;
    for (int command : {32803, 32804, 32805, 32806, 32808})
        EXPECT_FALSE(room.core.IsGameListCommandEnabled(command)) << command;
}

TEST_F(RoomFilesTest, TheLibraryDialogReplacesTheList)
{
    for (int id : {21, 22, 23})
        PutLibraryGame(id, "game " + std::to_string(id));
    ShowList({21, 22}, 0);
    ASSERT_EQ(room.core.OpenListGame(22), 1);
    room.core.gameListIndex = 1;
    room.core.record.Info.Event = "kept";
    // The same game chosen: the list is replaced, the board kept, and the index follows the game.
    room.dialogs.search = [](LibrarySearchValues& values) {
        values.chosenId = 22;
        values.rows.Clear();
        for (int id : {23, 21, 22})
            values.rows.Add(Row(id));
        return true;
    };
    room.core.OpenFromLibraryCommand();
    // In list mode the dialog receives the shown game 22 and the two old rows.
    EXPECT_EQ(room.dialogs.searchedWith.chosenId, 22);
    EXPECT_EQ(room.dialogs.searchedWith.rows.GetSize(), 2);
    EXPECT_EQ(room.core.record.Info.Event, "kept");
    EXPECT_EQ(room.core.gameList.GetSize(), 3);
    // The game is kept, and its index follows it to position 2 in the new rows 23, 21, 22.
    EXPECT_EQ(room.core.gameListIndex, 2);
    EXPECT_EQ(room.core.currentGameId, 22);

    // Another game from free study: opened, the room in mode 2.
    room.core.roomMode = RoomModeFreeStudy;
    room.dialogs.search = [](LibrarySearchValues& values) {
        values.chosenId = 23;
        values.rows.Clear();
        for (int id : {21, 23})
            values.rows.Add(Row(id));
        return true;
    };
    room.core.OpenFromLibraryCommand();
    // Outside list mode the dialog receives id -1 and no rows. The chosen game 23 differs, so it
    // opens at index 1 of rows 21, 23.
    EXPECT_EQ(room.dialogs.searchedWith.chosenId, -1);
    EXPECT_EQ(room.dialogs.searchedWith.rows.GetSize(), 0);
    EXPECT_EQ(room.core.roomMode, RoomModeLibraryList);
    EXPECT_EQ(room.core.record.Info.Event, "game 23");
    EXPECT_EQ(room.core.currentGameId, 23);
    EXPECT_EQ(room.core.gameListIndex, 1);
}

TEST_F(RoomFilesTest, ReadAndHotMarksActOnTheShownGame)
{
    for (int id : {5, 7})
        PutLibraryGame(id);
    ShowList({5, 7}, 0);
    ASSERT_EQ(room.core.OpenListGame(5), 1);
    // Opening marks the game read (1), and the hot mark set next survives opening it again.
    EXPECT_EQ(MarkOf(5), 1);
    EXPECT_TRUE(room.core.IsMarkCommandChecked(1));
    room.core.MarkGameCommand(2);
    EXPECT_EQ(room.core.gameList.GetAt(0)->CustomValue, 2);
    ASSERT_EQ(room.core.OpenListGame(5), 1);
    EXPECT_EQ(MarkOf(5), 2);
    EXPECT_TRUE(room.core.IsMarkCommandChecked(2));
    room.core.MarkGameCommand(0);
    EXPECT_LT(theGoCustom.Find(5), 0);
    EXPECT_TRUE(room.core.IsMarkCommandChecked(0));

    // Message 3010 opens game 7: the marks follow it.
    room.host.saveAnswer = RoomSaveAnswer::Discard;
    ASSERT_EQ(room.core.OnOpenIdMessage(7, -1), 1);
    // The read mark that opening game 7 set is removed, so the next MarkGameCommand can be seen to
    // write 1 for game 7 alone.
    theGoCustom.Remove(7);
    room.core.MarkGameCommand(1);
    EXPECT_EQ(MarkOf(7), 1);
    EXPECT_EQ(MarkOf(5), 0);
    EXPECT_EQ(room.core.gameList.GetAt(1)->CustomValue, 1);

    // A file opened in mode 2 is no library game.
    EXPECT_TRUE(room.core.IsMarkCommandEnabled());
    // A file opened while in list mode resets the game id, so marks are off and game 7's mark
    // stays 1.
    ASSERT_EQ(room.core.OpenGameFile(folder / "game.sgf", -1, 1), 1);
    EXPECT_EQ(room.core.roomMode, RoomModeLibraryList);
    EXPECT_FALSE(room.core.IsMarkCommandEnabled());
    room.core.MarkGameCommand(2);
    EXPECT_EQ(MarkOf(7), 1);
}

TEST_F(RoomFilesTest, PackagedGamesAreReadThroughTheLibrary)
{
    const std::string goFile = folder / "GoFile/";
    std::filesystem::create_directories(goFile);
    {
        CGamePackage package;
        RecordSlot slot;
        ASSERT_EQ(package.Create(goFile + "0.pkg", 10), 1);
        CGameRecord game = sourceRecord;
        game.Info.Event = "packaged";
        // The game is written into slot 4 of the package 0.pkg under GoFile/.
        ASSERT_EQ(package.WriteRecord(4, game, slot), 1);
    }
    theGameLibrary.SetMode(1);
    ShowEditedRecord("game.sgf");
    // Slot 5 holds nothing: a message, and the edited record is kept.
    EXPECT_EQ(room.core.OpenGameById(5, -1), 0); // an empty slot
    EXPECT_EQ(room.host.messageTexts.size(), 1u);
    ExpectEditedRecordKept("game.sgf");

    room.core.SetModified(false);
    EXPECT_EQ(room.core.OpenGameById(4, 1), 1);
    EXPECT_EQ(room.core.record.Info.Event, "packaged");
    EXPECT_EQ(room.core.path, "4");
    EXPECT_EQ(room.core.currentNode, 1);
    EXPECT_EQ(room.core.currentGameId, 4);
}

TEST_F(RoomFilesTest, Big5RecordsShowSimplifiedNamesAndStayConvertedWhenSaved)
{
    if (platform::FindExecutable("iconv").empty())
        GTEST_SKIP() << "iconv is not installed";
    folder.Put("utf8.sgf", "(;GM[1]SZ[19]PB[\xe9\x99\xb3\xe5\x9c\x8b\xe8\x88\x88]PW[Lee];B[pd];W[dp])"); // 陳國興
    std::string big5;
    // iconv turns the UTF-8 file into BIG5 bytes for the test file.
    ASSERT_EQ(RunTool({"iconv", "-f", "UTF-8", "-t", "BIG5", folder / "utf8.sgf"}, folder.Path(), &big5), 0);
    folder.Put("big5.sgf", big5);
    const std::string big5Name = platform::WideToBytes(L"陳國興", 950);
    const std::string gbName = platform::WideToBytes(L"陈国兴", 936);
    UiLanguage = kUiSimplifiedChinese;
    // The character mappings lie in "opencc/" of the program folder, as staged.
    platform::OverrideProgramFolder(
        (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "resources").lexically_normal().string() + "/");

    ASSERT_EQ(room.core.OpenGameFile(folder / "big5.sgf", -1, 1), 1);
    // Encoding 1 with the simplified interface matches no conversion branch, so the name keeps its
    // BIG5 bytes.
    EXPECT_EQ(room.core.record.Info.Black, big5Name); // taken as GB: unconverted

    ASSERT_EQ(room.core.OpenGameFile(folder / "big5.sgf", -1, 2), 1);
    // Encoding 2 is converted to GB, and LangType becomes 1. The saved SGG keeps 1, so reopening
    // it with encoding 0 does not convert the name a second time.
    EXPECT_EQ(room.core.record.Info.Black, gbName);
    EXPECT_EQ(room.core.record.Info.LangType, 1);
    ASSERT_TRUE(room.core.SaveRecordAs(folder / "gb.sgg"));
    CGameRecord stored;
    ASSERT_TRUE(stored.LoadSgg(folder / "gb.sgg"));
    EXPECT_EQ(stored.Info.LangType, 1);
    ASSERT_EQ(room.core.OpenGameFile(folder / "gb.sgg", -1, 0), 1);
    EXPECT_EQ(room.core.record.Info.Black, gbName);
}

TEST_F(RoomFilesTest, TrainingRecordsTakeEveryOrientation)
{
    CGameRecord training = sourceRecord;
    // AppType 2 makes the record a training record for OpenGameFile, as the orientation changes
    // show.
    training.Info.AppType = 2;
    ASSERT_TRUE(training.SaveSgg(folder / "training.sgg"));
    room.core.settings.RandCoor = 1;
    room.core.random.seed(42);
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(room.core.OpenGameFile(folder / "training.sgg", -1, -1), 1);
        seen.insert({room.board.flipX, room.board.flipY, room.board.transpose});
    }
    // Over 200 opens with seed 42, all 8 combinations of the three flags appear.
    EXPECT_EQ(seen.size(), 8u);

    room.core.settings.RandCoor = 0;
    room.board.flipX = room.board.flipY = room.board.transpose = 0;
    ASSERT_EQ(room.core.OpenGameFile(folder / "training.sgg", -1, -1), 1);
    EXPECT_EQ(room.board.flipX + room.board.flipY + room.board.transpose, 0);
}

TEST_F(RoomFilesTest, OpeningStopsAPlayedGame)
{
    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed";
    PutLibraryGame(31);
    struct Case {
        const char* what;
        std::function<void(CRoomCore&)> open;
        int nodes;
    };
    const int all = sourceRecord.Nodes.Count();
    const std::vector<Case> cases = {
        {"library game", [](CRoomCore& core) { EXPECT_EQ(core.OpenListGame(31), 1); }, all},
        {"file", [&](CRoomCore& core) { EXPECT_EQ(core.OpenGameFile(folder / "game.sgg", -1, -1), 1); }, all},
        {"new game", [](CRoomCore& core) { core.NewStudyGame(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CGnuGoPlayer* engine : {&room.core.blackEngine, &room.core.whiteEngine}) {
            engine->settings.enginePath = gnugo;
            engine->settings.level = 1;
        }
        GameSetup setup;
        setup.blackType = setup.whiteType = 2;
        setup.rules.boardSize = 9;
        // Two engines on a 9 x 9 board. The loop waits up to 10 s for both engine processes to
        // appear as children.
        ASSERT_EQ(room.core.controller.Start(setup, &room.core.blackEngine, &room.core.whiteEngine), 1);
        ASSERT_EQ(room.core.controller.NewGame(), 1);
        room.view.StartRoomTimer(kEventDrainTimer, kEventDrainPeriodMs);
        const auto started = std::chrono::steady_clock::now();
        while (ChildrenNamed("gnugo") < 2 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(ChildrenNamed("gnugo"), 2);
        // The library command has already left play mode; the game must stop all the same.
        room.core.roomMode = RoomModeLibraryList;
        room.view.stopped.clear();
        c.open(room.core);
        // Each open must end both engine processes and stop the drain timer. After 200 ms no event
        // may be queued, and the record must be the newly opened one.
        EXPECT_EQ(ChildrenNamed("gnugo"), 0);
        EXPECT_NE(std::find(room.view.stopped.begin(), room.view.stopped.end(), kEventDrainTimer),
                  room.view.stopped.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(room.core.eventQueue.empty());
        EXPECT_EQ(room.core.record.Nodes.Count(), c.nodes);
    }
}

// ---- downloads, against the loopback server ----

class RoomDownloadTest : public RoomFilesTest {
protected:
    void SetUp() override
    {
        RoomFilesTest::SetUp();
        if (IsSkipped())
            return;
        if (platform::FindExecutable("python3").empty())
            GTEST_SKIP() << "python3 is not installed (scripts/deps installs it)";
        // The program folder is set to bin/ under the test folder, so the data root and its temp/
        // folder lie inside the test folder.
        platform::OverrideProgramFolder(folder / "bin/");
        std::filesystem::create_directories(folder / "server/0");
        std::filesystem::create_directories(folder / "GoFile/0");
        // python3 writes server/0/00000999.sgg.zip holding game.sgg as 00000999.sgg.
        ASSERT_EQ(RunTool({"python3", "-c",
                           "import zipfile\n"
                           "with zipfile.ZipFile('server/0/00000999.sgg.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    z.write('game.sgg', '00000999.sgg')\n"},
                          folder.Path()),
                  0);
        ASSERT_TRUE(server.Start(folder / "server"));
        room.core.settings.GameFileURL = server.Url("/");
        // The room shows an edited record, so each failure can be checked to keep it. Row 999 is
        // in the list so that its row mark can be checked.
        ShowEditedRecord("game.sgf");
        room.core.roomMode = RoomModeLibraryList;
        room.core.gameList.Add(Row(999));
    }

    // The "00000" prefix gives 8 digits only for three-digit ids, which covers the ids 996 to 999
    // used here.
    std::string TempFile(int id) const { return folder / ("temp/00000" + std::to_string(id) + ".sgg.zip"); }

    test_support::HttpTestServer server;
};

TEST_F(RoomDownloadTest, AMissingGameFileIsDownloadedUnpackedAndMarkedRead)
{
    EXPECT_EQ(room.core.OpenGameById(999, -1), 1);
    EXPECT_EQ(folder.Get("GoFile/0/00000999.sgg"), folder.Get("game.sgg"));
    EXPECT_FALSE(std::filesystem::exists(TempFile(999)));
    EXPECT_EQ(MarkOf(999), 1);
    EXPECT_EQ(room.core.gameList.GetAt(0)->CustomValue, 1);
    EXPECT_EQ(room.core.currentGameId, 999);
    EXPECT_EQ(room.core.record.Nodes.Count(), sourceRecord.Nodes.Count());
    EXPECT_EQ(room.dialogs.downloadNotices, 0);
    // Exactly one request, for the path that GameFileAddress builds from id 999.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /0/00000999.sgg.zip"});
}

TEST_F(RoomDownloadTest, FailedDownloadsKeepTheRoom)
{
    // Not on the server: a 404.
    EXPECT_EQ(room.core.OpenGameById(998, -1), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "GoFile/0/00000998.sgg"));
    EXPECT_FALSE(std::filesystem::exists(TempFile(998)));
    // A 404 leaves neither file behind and names the temporary path in the caption.
    EXPECT_EQ(room.host.caption, L"can't download sgg file(" + platform::BytesToWide(TempFile(998), 65001) + L")!");
    ExpectEditedRecordKept("game.sgf");
    EXPECT_EQ(room.dialogs.downloadNotices, 0);

    // Not a zip archive.
    folder.Put("server/0/00000996.sgg.zip", "not an archive");
    // The archive downloads but does not unpack, so both the temporary and the game file are
    // deleted.
    EXPECT_EQ(room.core.OpenGameById(996, -1), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "GoFile/0/00000996.sgg"));
    EXPECT_FALSE(std::filesystem::exists(TempFile(996)));
    ExpectEditedRecordKept("game.sgf");

    // A server that never answers is given up, while the interface thread keeps its turns.
    SetDownloadTimeouts(2000, 1);
    test_support::HttpRule stall;
    stall.stall = true;
    ASSERT_TRUE(server.SetRule("/0/00000997.sgg.zip", stall));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(room.core.OpenGameById(997, -1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_GT(room.view.waitTurns, 20);
    ExpectEditedRecordKept("game.sgf");

    // No address: no request at all, and the room says the file is missing.
    ASSERT_TRUE(server.Clear());
    // With no address the server sees no request, and the room shows the missing-file message.
    room.core.settings.GameFileURL.clear();
    room.host.messageTexts.clear();
    EXPECT_EQ(room.core.OpenGameById(999, -1), 0);
    EXPECT_EQ(server.Requests(), std::vector<std::string>{});
    EXPECT_EQ(room.host.messageTexts.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "GoFile/0/00000999.sgg"));
}

TEST(RoomFileNames, AddressesAndKinds)
{
    // 1234567 / 1000 is 1234, and the id is padded to 8 digits. A base without a final "/" gets
    // one.
    EXPECT_EQ(GameFileAddress("http://h/games/", 1234567), "http://h/games/1234/01234567.sgg.zip");
    EXPECT_EQ(GameFileAddress("http://h/games", 999), "http://h/games/0/00000999.sgg.zip");
    struct Case {
        const char* path;
        int kind;
    };
    for (const Case& c :
         {Case{"a/b.SGF", RecordFileSgf}, Case{"b.Gib", RecordFileGib}, Case{"c.sgg", RecordFileSgg},
          Case{"d.txt", RecordFileUnknown}, Case{"sgf", RecordFileUnknown}, Case{"e.sgf.bak", RecordFileUnknown}})
        EXPECT_EQ(RecordFileKind(c.path), c.kind) << c.path;
}

} // namespace
