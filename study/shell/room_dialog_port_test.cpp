/*
 * Tests CRoomDialogPort against real wx dialogs. ScriptedDialogs hooks every modal dialog, checks
 * its type and runs a queued script inside the dialog's own loop. Each test therefore queues
 * scripts with Expect before calling the port method that shows the dialog. RoomDialogPortTest
 * gives each test a shown frame as the room's window and a port over it. The tests cover OK and
 * Cancel for the value dialogs, the Apply callback, the file prompts' paths, filter and extension,
 * and the download notice's lifetime. Through OpenEveryDialog they also check that every dialog
 * shows English text in the running program and takes the skin.
 */
#include "study/shell/room_dialog_port.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/slider.h>
#include <wx/testing.h>

#include "study/room/ui/board_props_apply.h"
#include "study/room/ui/import_board_dlg.h"
#include "study/shell/board_props_dlg.h"
#include "study/shell/file_dlg_ext.h"
#include "study/shell/game_setup_dlg.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/lib_search_dlg.h"
#include "study/shell/logic/setup_rules.h"
#include "study/shell/setup_dialogs_test_support.h"
#include "study/shell/shell_test_rooms.h"
#include "study/shell/skin.h"
#include "study/shell/small_dialogs.h"

namespace {

using namespace setup_test;
using ui_test::Click;

// Every dialog shown modally runs for real, and the next script runs inside its loop; the script
// ends it (OK, Cancel or EndModal). A dialog with no script left is a failure and is cancelled, as
// is one still open after 10 s.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs()
    {
        // The guard ends a dialog left open too long with Cancel, so a stuck script fails the test
        // instead of hanging it.
        guard_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            ADD_FAILURE() << "the dialog was still open after 10 s";
            if (current_ && current_->IsModal())
                current_->EndModal(wxID_CANCEL);
        });
        // From here wx calls Enter and Exit around every modal dialog in the process.
        Register();
    }
    ~ScriptedDialogs() override
    {
        // Unregister comes first so no dialog shown during teardown takes a script. Any script
        // left over then names a dialog the code never showed.
        Unregister();
        EXPECT_TRUE(scripts_.empty()) << scripts_.size() << " dialog(s) never shown";
    }

    // Queues a script for the next modal dialog. The dynamic_cast makes a dialog shown out of
    // order fail by its title.
    template <class Dialog>
    void Expect(std::function<void(Dialog&)> script)
    {
        scripts_.push_back([script](wxDialog* dlg) {
            auto* typed = dynamic_cast<Dialog*>(dlg);
            // ASSERT_NE returns only from this lambda. The dialog is left open for the CallAfter
            // in Enter to cancel.
            ASSERT_NE(typed, nullptr) << "another dialog was shown: " << dlg->GetTitle();
            script(*typed);
        });
    }

protected:
    // Returning wxID_NONE lets the dialog run normally. Any other id ends it at once with that id,
    // which is how an unexpected dialog is cancelled.
    int Enter(wxDialog* dlg) override
    {
        // A file dialog enters twice: once as itself, once as a dialog.
        if (dlg == current_)
            return wxID_NONE;
        if (scripts_.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dlg->GetTitle();
            return wxID_CANCEL;
        }
        // Scripts are used in queue order, one per dialog.
        auto script = std::move(scripts_.front());
        scripts_.pop_front();
        current_ = dlg;
        guard_.StartOnce(10000);
        // CallAfter runs the script once the dialog's modal loop dispatches events, so the script
        // can click its controls and end it.
        dlg->CallAfter([script, dlg] {
            script(dlg);
            // A script that failed early leaves the dialog open.
            if (dlg->IsModal()) {
                ADD_FAILURE() << "the script left the dialog open";
                dlg->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    // The first Exit of the scripted dialog clears it and stops the guard. A repeated Exit for the
    // same dialog finds current_ already null.
    void Exit(wxDialog* dlg) override
    {
        if (dlg != current_)
            return;
        current_ = nullptr;
        guard_.Stop();
    }

private:
    std::deque<std::function<void(wxDialog*)>> scripts_;
    // The dialog whose script is running, or null between dialogs.
    wxDialog* current_ = nullptr;
    wxTimer guard_;
};

using ui_test::CollectTexts;
using ui_test::HasCjk;

struct RoomDialogPortTest : DialogTest {
    wxFrame* room = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(0, 0), wxSize(640, 480));
    CRoomDialogPort dialogs{room};
    // Held by unique_ptr so a test can drop the hook and let wx's own dialog expectations answer
    // instead.
    std::unique_ptr<ScriptedDialogs> hook = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& scripted = *hook;

    RoomDialogPortTest() { room->Show(); }
    // Destroy rather than delete, since wx deletes top-level windows once pending events are
    // handled.
    ~RoomDialogPortTest() override { room->Destroy(); }
};

TEST_F(RoomDialogPortTest, GotoMoveMarkTextAndSqlTextReturnTheTypedValue)
{
    // Each dialog runs twice: OK must return the typed value, Cancel the value passed in.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int end = ok ? wxID_OK : wxID_CANCEL;
        scripted.Expect<CGotoMoveDlg>([&](CGotoMoveDlg& dlg) {
            EXPECT_EQ(TextOf(dlg, CGotoMoveDlg::kMoveId), "42");
            // The dialog showed 42 and gets 300, so only OK turns move into 300.
            Type(dlg, CGotoMoveDlg::kMoveId, "300");
            Click(dlg, end);
        });
        int move = 42;
        EXPECT_EQ(dialogs.GotoMove(move), ok);
        EXPECT_EQ(move, ok ? 300 : 42);

        scripted.Expect<CMarkTextDlg>([&](CMarkTextDlg& dlg) {
            EXPECT_EQ(TextOf(dlg, CMarkTextDlg::kTextId), "AB");
            // Non-ASCII text checks that the wide string comes back whole.
            Type(dlg, CMarkTextDlg::kTextId, L"黑白");
            Click(dlg, end);
        });
        std::wstring label = L"AB";
        EXPECT_EQ(dialogs.MarkText(label), ok);
        EXPECT_EQ(label, ok ? L"黑白" : L"AB");

        scripted.Expect<CSqlTextDlg>([&](CSqlTextDlg& dlg) {
            EXPECT_EQ(TextOf(dlg, CSqlTextDlg::kSqlId), "SELECT * FROM GoFile");
            Type(dlg, CSqlTextDlg::kSqlId, "SELECT * FROM GoFile WHERE ID=1");
            Click(dlg, end);
        });
        std::wstring sql = L"SELECT * FROM GoFile";
        EXPECT_EQ(dialogs.SqlText(sql), ok);
        EXPECT_EQ(sql, ok ? L"SELECT * FROM GoFile WHERE ID=1" : L"SELECT * FROM GoFile");
    }
}

TEST_F(RoomDialogPortTest, GameSetupReturnsTheRulesAndBothPlayers)
{
    // Komi is left as GameSetupValues starts it; the dialog must show 6.5 and return 6.5.
    GameSetupValues values;
    values.ruleIndex = 1;
    values.handicap = 2;
    values.boardSize = 9;
    scripted.Expect<CGameSetupDlg>([&](CGameSetupDlg& dlg) {
        EXPECT_EQ(Selection(dlg, CGameSetupDlg::kRuleId), 1);
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kKomiId), "6.5");
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kHandicapId), "2");
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kBoardSizeId), "9");
        // Only white's name is typed; black keeps the template player's name.
        Type(*dlg.white, CPlayerPanel::kNameId, "W");
        Click(dlg, wxID_OK);
    });
    ASSERT_TRUE(dialogs.GameSetup(values));
    EXPECT_EQ(values.ruleIndex, 1);
    EXPECT_EQ(values.komi, 6.5);
    EXPECT_EQ(values.handicap, 2);
    EXPECT_EQ(values.boardSize, 9);
    EXPECT_EQ(values.blind, 0);
    // Field order is path, name, level, typeIndex, useBook. The two players differ only in name
    // and typeIndex, 1 for black and 0 for white.
    const PlayerPanelValues black{L"gnugo", HelperStrings().Get(kIdsBlackPlayerName), 1, 1, 1};
    const PlayerPanelValues white{L"gnugo", L"W", 1, 0, 1};
    for (const auto& [got, want] : {std::pair{values.black, black}, std::pair{values.white, white}}) {
        EXPECT_EQ(got.path, want.path);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.level, want.level);
        EXPECT_EQ(got.typeIndex, want.typeIndex);
        EXPECT_EQ(got.useBook, want.useBook);
    }

    // Cancel after typing handicap 5 leaves a fresh GameSetupValues as it was: handicap 0 and
    // black's typeIndex -1.
    scripted.Expect<CGameSetupDlg>([](CGameSetupDlg& dlg) {
        Type(dlg, CGameSetupDlg::kHandicapId, "5");
        Click(dlg, wxID_CANCEL);
    });
    GameSetupValues untouched;
    EXPECT_FALSE(dialogs.GameSetup(untouched));
    EXPECT_EQ(untouched.handicap, 0);
    EXPECT_EQ(untouched.black.typeIndex, -1);
}

TEST_F(RoomDialogPortTest, RulesAndSettingsReturnWhatTheDialogShows)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int end = ok ? wxID_OK : wxID_CANCEL;
        scripted.Expect<CRulesDlg>([&](CRulesDlg& dlg) {
            EXPECT_EQ(Selection(dlg, CRulesDlg::kRuleId), 2);
            EXPECT_EQ(TextOf(dlg, CRulesDlg::kKomiId), "7.5");
            // Clicking save-as-default turns the given 0 to 1, which must come back only on OK.
            Click(dlg, CRulesDlg::kSaveAsDefaultId);
            Click(dlg, end);
        });
        RulesValues rules{2, 7.5, 0};
        EXPECT_EQ(dialogs.Rules(rules), ok);
        EXPECT_EQ(rules.ruleIndex, 2);
        EXPECT_EQ(rules.komi, 7.5);
        EXPECT_EQ(rules.saveAsDefault, ok ? 1 : 0);

        scripted.Expect<CSettingsDlg>([&](CSettingsDlg& dlg) {
            EXPECT_EQ(TextOf(dlg, CSettingsDlg::kStoneDelayId), "750");
            EXPECT_EQ(TextOf(dlg, CSettingsDlg::kGFPPerId), "0.5");
            Type(dlg, CSettingsDlg::kStoneDelayId, "100");
            // Clicking RandCoor turns the given 1 off. GFPPer is untouched and must come back as
            // 0.5 either way.
            Click(dlg, CSettingsDlg::kRandCoorId);
            Click(dlg, end);
        });
        SettingsValues settings;
        settings.settings.StoneDelay = 750;
        settings.settings.GFPPer = 0.5;
        settings.settings.RandCoor = 1;
        EXPECT_EQ(dialogs.Settings(settings), ok);
        EXPECT_EQ(settings.settings.StoneDelay, ok ? 100 : 750);
        EXPECT_EQ(settings.settings.RandCoor, ok ? 0 : 1);
        EXPECT_EQ(settings.settings.GFPPer, 0.5);
    }
}

TEST_F(RoomDialogPortTest, BoardPropertiesApplyAtOnceAndReturnOnOk)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::vector<BoardPropsValues> applied;
        // Apply must call the callback once, inside the dialog, before OK or Cancel.
        scripted.Expect<CBoardPropsDlg>([&](CBoardPropsDlg& dlg) {
            EXPECT_EQ(Selection(dlg, CBoardPropsDlg::kStyleId), 1);
            EXPECT_EQ(static_cast<wxSlider*>(dlg.FindWindow(CBoardPropsDlg::kBrightnessId))->GetValue(), 100);
            Choose(dlg, CBoardPropsDlg::kStyleId, 2);
            Click(dlg, CBoardPropsDlg::kEmphasizeId);
            Click(dlg, CBoardPropsDlg::kApplyId);
            ASSERT_EQ(applied.size(), 1u);
            EXPECT_EQ(applied[0].style, 2);
            EXPECT_EQ(applied[0].emphasizeBoard, 0);
            Click(dlg, ok ? wxID_OK : wxID_CANCEL);
        });
        // In field order: showScale 1, boardFrame 0, emphasizeBoard 1, style 1, saveAsDefault 0,
        // brightness 100.
        BoardPropsValues values{1, 0, 1, 1, 0, 100};
        EXPECT_EQ(dialogs.BoardProperties(values, [&](const BoardPropsValues& v) { applied.push_back(v); }), ok);
        EXPECT_EQ(values.style, ok ? 2 : 1);
        EXPECT_EQ(values.emphasizeBoard, ok ? 0 : 1);
        EXPECT_EQ(values.boardFrame, 0);
        EXPECT_EQ(values.brightness, 100);
        // OK and Cancel never call the callback again, so one call stays recorded.
        EXPECT_EQ(applied.size(), 1u);
    }
}

TEST_F(RoomDialogPortTest, ApplyChangesTheRoomsBoardAndCancelTakesNothingBack)
{
    // A real board control under the room, so ApplyBoardProps has something to change.
    auto* board = new CBoardCtrl(room, 100);
    board->state.SetBoard(CBoard(19, 19));
    board->RecalcLayout();
    BoardPropsValues values{1, 1, 1, 0, 0, 128};
    scripted.Expect<CBoardPropsDlg>([&](CBoardPropsDlg& dlg) {
        Click(dlg, CBoardPropsDlg::kShowScaleId);
        Choose(dlg, CBoardPropsDlg::kStyleId, 2);
        Click(dlg, CBoardPropsDlg::kApplyId);
        EXPECT_EQ(board->state.settings.BoardStyle, 2);
        EXPECT_EQ(board->state.settings.ShowScale, 0);
        Click(dlg, wxID_CANCEL);
    });
    // Cancel returns false, yet the applied style 2 and hidden scale stay on the board while
    // values keeps style 0.
    EXPECT_FALSE(dialogs.BoardProperties(values, [board](const BoardPropsValues& v) { ApplyBoardProps(*board, v); }));
    EXPECT_EQ(board->state.settings.BoardStyle, 2);
    EXPECT_EQ(board->state.settings.ShowScale, 0);
    EXPECT_EQ(values.style, 0);
}

TEST_F(RoomDialogPortTest, TrainingSetComesFromTheProgramFoldersList)
{
    // TOTAL=2 with DEFAULT=1, so the list opens on row 1. Row 0 is the block with SinglePlay=1.
    ui_test::WriteBytes(installDir + "/TPBs.ini",
                        "[TPBS]\nTOTAL=2\nDEFAULT=1\n[TPB_0]\nTITLE1=A\nGROUP=g\nBLOCK=a.blk\nSinglePlay=1\n"
                        "[TPB_1]\nTITLE1=B\nGROUP=g\nBLOCK=b.blk\n");
    scripted.Expect<CTrainingSetDlg>([](CTrainingSetDlg& dlg) {
        EXPECT_EQ(Selection(dlg, CTrainingSetDlg::kListId), 1);
        Choose(dlg, CTrainingSetDlg::kListId, 0);
        Click(dlg, wxID_OK);
    });
    CTrainingBlock chosen;
    ASSERT_TRUE(dialogs.ChooseTrainingSet(chosen));
    EXPECT_EQ(chosen.block, "a.blk");
    EXPECT_EQ(chosen.singlePlay, 1);

    scripted.Expect<CTrainingSetDlg>([](CTrainingSetDlg& dlg) { Click(dlg, wxID_CANCEL); });
    CTrainingBlock none;
    EXPECT_FALSE(dialogs.ChooseTrainingSet(none));
    // A cancelled choice leaves the default block with no block name.
    EXPECT_TRUE(none.block.empty());
}

TEST_F(RoomDialogPortTest, OpenFileReturnsThePathAndTheChosenEncoding)
{
    const std::string folder = temp / "records";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/GAME.SGF";
    ui_test::WriteBytes(file, "(;GM[1])");
    // Row -1 keeps the encoding choice as it opens; row 2 picks the third of its three rows.
    for (const int row : {-1, 2}) {
        SCOPED_TRACE(row);
        scripted.Expect<CFileDlgExt>([&](CFileDlgExt& dlg) {
            wxWindow* extra = dlg.GetExtraControl();
            ASSERT_NE(extra, nullptr);
            auto* encoding = dynamic_cast<wxChoice*>(extra->FindWindow(CFileDlgExt::kEncodingId));
            ASSERT_NE(encoding, nullptr);
            EXPECT_EQ(encoding->GetSelection(), 0);
            EXPECT_EQ(encoding->GetCount(), 3u);
            if (row >= 0)
                Choose(*extra, CFileDlgExt::kEncodingId, row);
            dlg.SetPath(wxString::FromUTF8(file));
            // The chooser selects the file once it has read the folder.
            for (int i = 0; i < 200 && dlg.GetPath().empty(); ++i) {
                wxYield();
                wxMilliSleep(10);
            }
            dlg.EndModal(wxID_OK);
        });
        OpenFileValues values;
        ASSERT_TRUE(dialogs.OpenRecordFile(values));
        EXPECT_EQ(values.path, file);
        // Left untouched, the encoding is row 0.
        EXPECT_EQ(values.encoding, row < 0 ? 0 : row);
    }
}

TEST_F(RoomDialogPortTest, RecordFilterListsUpperCaseNamesOnGtk)
{
    CFileDlgExt dlg(room, CRoomDialogPort::kRecordFilter);
    // The wildcard after CFileDlgExt's processing: ten parts, alternating descriptions and
    // patterns.
    const wxArrayString parts = wxSplit(dlg.GetWildcard(), '|', '\0');
    ASSERT_EQ(parts.size(), 10u);
    // Row 1 is "sgf file": GTK matches its patterns case by case.
    EXPECT_EQ(parts[2], "sgf file (*.sgf)");
    bool listed = false;
    for (const wxString& pattern : wxSplit(parts[3], ';', '\0'))
        listed = listed || wxMatchWild(pattern, "GAME.SGF");
    EXPECT_TRUE(listed) << parts[3];
    // The last pattern, for all files, must read "*".
    EXPECT_EQ(parts[9], "*");
}

TEST_F(RoomDialogPortTest, SaveFileAsksBeforeReplacingAndAddsTheRecordExtension)
{
    const struct {
        const char* chosen;
        const char* path;
    } cases[] = {{"game", "game.sgf"}, {"game.sgg", "game.sgg"}, {"game.SGF", "game.SGF"}};
    const std::string folder = temp / "records";
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        scripted.Expect<wxFileDialog>([&](wxFileDialog& dlg) {
            EXPECT_TRUE(dlg.HasFlag(wxFD_SAVE));
            EXPECT_TRUE(dlg.HasFlag(wxFD_OVERWRITE_PROMPT));
            const wxString chosen = wxString::FromUTF8(folder + "/" + c.chosen);
            dlg.SetPath(chosen);
            // The chooser moves to the folder once it has read it.
            for (int i = 0; i < 200 && dlg.GetPath() != chosen; ++i) {
                wxYield();
                wxMilliSleep(10);
            }
            dlg.EndModal(wxID_OK);
        });
        std::string path;
        EXPECT_TRUE(dialogs.SaveRecordFile(path));
        EXPECT_EQ(path, folder + "/" + c.path);
    }
    // wx's own expectation answers the cancelled prompt.
    hook.reset();
    std::string kept = "old";
    // wxTEST_DIALOG cancels the save prompt. The call must return false and leave kept as "old".
    wxTEST_DIALOG(EXPECT_FALSE(dialogs.SaveRecordFile(kept)), wxExpectModal<wxFileDialog>("", wxID_CANCEL));
    EXPECT_EQ(kept, "old");
}

TEST_F(RoomDialogPortTest, DownloadNoticeLivesBetweenBeginAndEnd)
{
    // Counts the download notices among the room's children that are still shown.
    auto notices = [this] {
        int n = 0;
        for (wxWindow* child : room->GetChildren())
            n += dynamic_cast<CDownloadWaitDlg*>(child) != nullptr && child->IsShown();
        return n;
    };
    dialogs.BeginDownloadNotice();
    EXPECT_EQ(notices(), 1);
    // A second download replaces the notice rather than stacking another.
    dialogs.BeginDownloadNotice();
    EXPECT_EQ(notices(), 1);
    dialogs.EndDownloadNotice();
    EXPECT_EQ(notices(), 0);
    // A second End finds the weak reference empty and does nothing.
    dialogs.EndDownloadNotice();
    // wxYield lets wx delete the destroyed notices before the fixture destroys the frame.
    wxYield();
}

TEST_F(RoomDialogPortTest, PictureImportAndLibrarySearchShowTheirDialogs)
{
    scripted.Expect<CImportBoardDlg>([](CImportBoardDlg& dlg) { Click(dlg, wxID_CANCEL); });
    CBoard position;
    int side = 0;
    EXPECT_FALSE(dialogs.ImportBoardPicture(position, side));
    // The search itself is tested in lib_search_dlg_test.cpp; cancelled, it hands nothing back.
    scripted.Expect<CLibSearchDlg>([](CLibSearchDlg& dlg) { Click(dlg, wxID_CANCEL); });
    LibrarySearchValues search;
    search.query = GameQuery::ByEvent("Kisei");
    search.chosenId = 3;
    EXPECT_FALSE(dialogs.SearchLibrary(search));
    // The cancelled search must leave both the query's kind and chosenId as they were set.
    EXPECT_EQ(search.query.Kind, 3);
    EXPECT_EQ(search.chosenId, 3);
}

// Opens each dialog of the port in turn, as a room would, and hands it to `inspect` while it is
// open (the download notice too); each is cancelled afterwards.
void OpenEveryDialog(CRoomDialogPort& dialogs, ScriptedDialogs& scripted, wxWindow& room,
                     const std::function<void(const char* name, wxWindow& dialog)>& inspect)
{
    // run makes a script that inspects the dialog, then cancels it, so each port call below
    // returns false.
    auto run = [&inspect](const char* name) {
        return [&inspect, name](wxDialog& dlg) {
            inspect(name, dlg);
            dlg.EndModal(wxID_CANCEL);
        };
    };
    // Queued in the order the calls below show their dialogs; a different order fails the type
    // check in Expect.
    scripted.Expect<CGameSetupDlg>(run("game setup"));
    scripted.Expect<CRulesDlg>(run("rules"));
    scripted.Expect<CBoardPropsDlg>(run("board properties"));
    scripted.Expect<CSettingsDlg>(run("settings"));
    scripted.Expect<CTrainingSetDlg>(run("training set"));
    scripted.Expect<CGotoMoveDlg>(run("go to move"));
    scripted.Expect<CMarkTextDlg>(run("label text"));
    scripted.Expect<CSqlTextDlg>(run("SQL text"));
    scripted.Expect<CFileDlgExt>(run("open file"));

    GameSetupValues setup;
    dialogs.GameSetup(setup);
    RulesValues rules;
    dialogs.Rules(rules);
    BoardPropsValues props;
    // An empty callback, so the board-properties dialog gets no apply hook.
    dialogs.BoardProperties(props, {});
    SettingsValues settings;
    dialogs.Settings(settings);
    CTrainingBlock set;
    dialogs.ChooseTrainingSet(set);
    int move = 0;
    dialogs.GotoMove(move);
    std::wstring text;
    dialogs.MarkText(text);
    dialogs.SqlText(text);
    OpenFileValues file;
    dialogs.OpenRecordFile(file);

    // The notice is modeless and never passes the hook, so it is found among the room's children
    // while shown.
    dialogs.BeginDownloadNotice();
    for (wxWindow* child : room.GetChildren())
        if (auto* notice = dynamic_cast<CDownloadWaitDlg*>(child); notice && notice->IsShown())
            inspect("download notice", *notice);
    dialogs.EndDownloadNotice();
}

using RunningHelperTest = helper_test::HelperAppTest;

// The program started in English over the staged tree: every text the dialogs of a room show,
// hidden controls and the board-size menu included.
TEST_F(RunningHelperTest, InEnglishTheRoomsDialogsShowNoChineseText)
{
    PutLanguage(10000 + kUiEnglish); // English outright
    // One block with an English TITLE0 and a TITLE1 of non-ASCII bytes; the chooser must show
    // "Life".
    ui_test::WriteBytes((program / "TPBs.ini").string(),
                        "[TPBS]\nTOTAL=1\n[TPB_0]\nTITLE0=Life\nTITLE1=\xcb\xc0\xbb\xee\nGROUP=g\nBLOCK=a.blk\n");
    helper_test::TestRoomLog log;
    ASSERT_TRUE(Start([&log](CChildFrame& child) { return new helper_test::TestRoom(child, log); }));
    ASSERT_EQ(UiLanguage, kUiEnglish);
    IShellRoom* room = Frame().GetActiveRoom();
    ASSERT_NE(room, nullptr);
    // A port over the running room's window, as the room itself would make one.
    CRoomDialogPort dialogs(room->Window());
    ScriptedDialogs scripted;
    std::vector<std::pair<std::string, wxString>> shown;
    OpenEveryDialog(dialogs, scripted, *room->Window(), [&shown](const char* name, wxWindow& dlg) {
        std::vector<wxString> texts;
        if (auto* setup = dynamic_cast<CGameSetupDlg*>(&dlg)) {
            // The board-size menu goes through popupMenu. This replacement records the item labels
            // and returns wxID_NONE, so no size is chosen.
            setup->popupMenu = [&texts](wxMenu& menu, const wxPoint&) {
                for (const wxMenuItem* item : menu.GetMenuItems())
                    texts.push_back(item->GetItemLabelText());
                return wxID_NONE;
            };
            Click(dlg, CGameSetupDlg::kBoardSizeMenuId);
        }
        CollectTexts(dlg, texts);
        // The file dialog's encoding choice sits in its extra control, and its texts are collected
        // from there too.
        if (auto* file = dynamic_cast<wxFileDialog*>(&dlg)) {
            ASSERT_NE(file->GetExtraControl(), nullptr);
            CollectTexts(*file->GetExtraControl(), texts);
        }
        // Each window must show at least one non-empty text, so an empty or unbuilt dialog fails
        // by name.
        EXPECT_GT(std::count_if(texts.begin(), texts.end(), [](const wxString& s) { return !s.empty(); }), 0) << name;
        for (const wxString& text : texts)
            shown.emplace_back(name, text);
    });
    std::set<std::string> walked;
    for (const auto& [name, text] : shown) {
        walked.insert(name);
        EXPECT_FALSE(HasCjk(text)) << name << ": " << text;
    }
    // Ten names: nine modal dialogs and the download notice.
    EXPECT_EQ(walked.size(), 10u);
    // The chooser showed the English title of the set.
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::pair<std::string, wxString>("training set", "Life")),
              shown.end());
}

TEST_F(RoomDialogPortTest, EveryDialogButTheFilePromptTakesTheSkin)
{
    // A skin whose Dialog section sets background F0E8D8. Each skinned window must show that
    // colour.
    ui_test::WriteBytes(installDir + "/skin.smf", "[Dialog]\r\nBackground=F0E8D8\r\nText=202020\r\n");
    SkinInit("Helper");
    SkinLoad("skin.smf");
    ASSERT_TRUE(SkinActive());
    int skinned = 0;
    OpenEveryDialog(dialogs, scripted, *room, [&skinned](const char* name, wxWindow& dlg) {
        if (dynamic_cast<wxFileDialog*>(&dlg))
            return;
        EXPECT_EQ(dlg.GetBackgroundColour(), wxColour(0xF0, 0xE8, 0xD8)) << name;
        ++skinned;
    });
    SkinExit();
    // Nine: the ten inspected windows minus the open-file prompt, with the download notice
    // counted.
    EXPECT_EQ(skinned, 9);
}

} // namespace
