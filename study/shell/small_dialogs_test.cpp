/*
 * Each test builds a dialog and runs it modally through RunModal with a script that types, clicks
 * and checks controls while the dialog is open. After the dialog closes, the test checks the
 * returned code and the public fields. `port.boxes` and `messages` record message boxes and
 * message-id texts, so refused input can be counted. Besides this file's dialogs, the
 * board-properties and settings dialogs are covered.
 */
#include "study/shell/small_dialogs.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/slider.h>

#include <filesystem>

#include "study/shell/board_props_dlg.h"
#include "study/shell/logic/small_dialog_rules.h"
#include "study/shell/setup_dialogs_test_support.h"

namespace {

using namespace setup_test;
using ui_test::Click;
using ui_test::RunModal;

using BoardPropsDlgTest = DialogTest;

TEST_F(BoardPropsDlgTest, BrightnessControlsFollowTheStyle)
{
    CBoardPropsDlg dlg(nullptr);
    dlg.style = 2;
    dlg.brightness = 40;
    RunModal(dlg, [&] {
        const int brightnessIds[] = {CBoardPropsDlg::kBrightnessLabelId, CBoardPropsDlg::kBrightnessId,
                                     CBoardPropsDlg::kResetBrightnessId};
        // The test steps through the styles 2, 1, 0 and back to 1; the three brightness controls
        // must be shown for style 1 only. It changes the choice only when it differs from the
        // current selection.
        for (const int style : {2, 1, 0, 1}) {
            if (Selection(dlg, CBoardPropsDlg::kStyleId) != style)
                Choose(dlg, CBoardPropsDlg::kStyleId, style);
            for (const int id : brightnessIds)
                EXPECT_EQ(Shown(dlg, id), style == 1) << "style " << style << ", control " << id;
        }
        auto* slider = static_cast<wxSlider*>(dlg.FindWindow(CBoardPropsDlg::kBrightnessId));
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), 255);
        // The brightness set before showing reaches the slider unchanged.
        EXPECT_EQ(slider->GetValue(), 40);
        Click(dlg, CBoardPropsDlg::kResetBrightnessId);
        // Reset puts the slider at its middle value of 128.
        EXPECT_EQ(slider->GetValue(), 128);
        // It has never done anything.
        Click(dlg, CBoardPropsDlg::kUseDefaultsId);
        Click(dlg, wxID_OK);
    });
    // OK returns the last style chosen and the reset brightness.
    EXPECT_EQ(dlg.style, 1);
    EXPECT_EQ(dlg.brightness, 128);
}

TEST_F(BoardPropsDlgTest, ApplyShowsTheValuesAtOnceAndCancelTakesNothingBack)
{
    BoardSettings board{0, 1, 1, 1, 0};
    std::vector<BoardSettings> applied;
    CBoardPropsDlg dlg(nullptr);
    dlg.apply = [&](const CBoardPropsDlg& shown) {
        // The callback stores the brightness minus 128, so the slider's 200 becomes 72.
        board = {shown.style, shown.showScale, shown.boardFrame, shown.emphasizeBoard, shown.brightness - 128};
        applied.push_back(board);
    };
    const int result = RunModal(dlg, [&] {
        Choose(dlg, CBoardPropsDlg::kStyleId, 1);
        Click(dlg, CBoardPropsDlg::kShowScaleId);
        static_cast<wxSlider*>(dlg.FindWindow(CBoardPropsDlg::kBrightnessId))->SetValue(200);
        // Changing controls alone applies nothing; only the Apply button does.
        EXPECT_TRUE(applied.empty());
        Click(dlg, CBoardPropsDlg::kApplyId);
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(board.BoardStyle, 1);
        EXPECT_EQ(board.ShowScale, 0);
        EXPECT_EQ(board.GraphBoardLight, 72);
        Click(dlg, wxID_CANCEL);
    });
    // Cancel ends the dialog but does not undo the earlier Apply: there is still one apply call
    // and style 1 stays.
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(board.BoardStyle, 1);
}

using SettingsDlgTest = DialogTest;

TEST_F(SettingsDlgTest, StartsWithTheTemplatesValuesAndReturnsEveryField)
{
    CSettingsDlg dlg(nullptr);
    const int result = RunModal(dlg, [&] {
        // These fields start with the template's values before any input.
        EXPECT_EQ(TextOf(dlg, CSettingsDlg::kStoneDelayId), "500");
        EXPECT_EQ(TextOf(dlg, CSettingsDlg::kGFPPerId), "1");
        EXPECT_FALSE(Shown(dlg, CSettingsDlg::kShowMatrixMatchId));
        // Each click toggles one check box. These five come back as 1, and the boxes left alone
        // come back as 0.
        for (const int id : {CSettingsDlg::kShowGFPKnowId, CSettingsDlg::kShowGLPStateId, CSettingsDlg::kStoneSoundId,
                             CSettingsDlg::kShowBranchId, CSettingsDlg::kSaveAsDefaultId})
            Click(dlg, id);
        Type(dlg, CSettingsDlg::kStoneDelayId, "1200");
        Type(dlg, CSettingsDlg::kGLPPerId, "0.25");
        Click(dlg, wxID_OK);
    });
    ASSERT_EQ(result, wxID_OK);
    const StudySettings& s = dlg.settings;
    EXPECT_EQ(s.ShowGFPKnow, 1);
    EXPECT_EQ(s.ShowGFPState, 0);
    EXPECT_EQ(s.ShowGLPState, 1);
    EXPECT_EQ(s.ShowMatrixMatch, 0);
    EXPECT_EQ(s.PromptSound, 0);
    EXPECT_EQ(s.StoneSound, 1);
    EXPECT_EQ(s.StoneDelay, 1200);
    EXPECT_EQ(s.ShowCue, 0);
    EXPECT_EQ(s.ShowBranch, 1);
    EXPECT_EQ(s.RandCoor, 0);
    // GFPPer was not edited, so it keeps its template value of 1.
    EXPECT_EQ(s.GFPPer, 1.0);
    EXPECT_EQ(s.GLPPer, 0.25);
    EXPECT_EQ(dlg.saveAsDefault, 1);
}

using GotoMoveDlgTest = DialogTest;

TEST_F(GotoMoveDlgTest, TakesANumberUpToAMillion)
{
    const struct {
        const char* typed;
        bool accepted;
        int number;
    } cases[] = {{"300", true, 300},    {"0", true, 0},   {"1000000", true, 1000000},
                 {"1000001", false, 0}, {"-1", false, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case, so the count covers only this dialog.
        port.boxes.clear();
        CGotoMoveDlg dlg(nullptr);
        const int result = RunModal(dlg, [&] {
            Type(dlg, CGotoMoveDlg::kMoveId, c.typed);
            Click(dlg, wxID_OK);
            // Refused input leaves the dialog modal after OK, so Cancel is needed to end the run.
            if (dlg.IsModal())
                Click(dlg, wxID_CANCEL);
        });
        EXPECT_EQ(result, c.accepted ? wxID_OK : wxID_CANCEL);
        // Each refused number produces exactly one message box.
        EXPECT_EQ(port.boxes.size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_EQ(dlg.moveNumber, c.number);
        }
    }
}

TEST_F(GotoMoveDlgTest, QuickButtonsShowTheirNumbers)
{
    CGotoMoveDlg dlg(nullptr);
    RunModal(dlg, [&] {
        const char* shown[] = {"1", "50", "100", "150", "200", "250", "300"};
        for (int id = CGotoMoveDlg::kFirstQuickId; id <= CGotoMoveDlg::kLastQuickId; ++id) {
            // Each button's label is its number, and a click copies that number into the move
            // field.
            EXPECT_EQ(TextOf(dlg, id), shown[id - CGotoMoveDlg::kFirstQuickId]);
            Click(dlg, id);
            EXPECT_EQ(TextOf(dlg, CGotoMoveDlg::kMoveId), shown[id - CGotoMoveDlg::kFirstQuickId]);
        }
        // The fourth quick button gives 150, which OK returns.
        Click(dlg, CGotoMoveDlg::kFirstQuickId + 3);
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.moveNumber, 150);
}

using MarkTextDlgTest = DialogTest;

TEST_F(MarkTextDlgTest, RefusesMoreThanFourBytesOfGbText)
{
    const struct {
        const wchar_t* typed;
        bool accepted;
    } cases[] = {{L"ABCD", true}, {L"黑白", true}, {L"!", true}, {L"ABCDE", false}, {L"黑白子", false}};
    for (const auto& c : cases) {
        // SCOPED_TRACE labels any failure with the typed text.
        SCOPED_TRACE(testing::Message() << wxString(c.typed));
        messages.texts.clear();
        CMarkTextDlg dlg(nullptr);
        const int result = RunModal(dlg, [&] {
            Type(dlg, CMarkTextDlg::kTextId, c.typed);
            Click(dlg, wxID_OK);
            if (dlg.IsModal()) {
                EXPECT_EQ(dlg.FindFocus(), dlg.FindWindow(CMarkTextDlg::kTextId));
                Click(dlg, wxID_CANCEL);
            }
        });
        EXPECT_EQ(result, c.accepted ? wxID_OK : wxID_CANCEL);
        // Only refused text raises the too-long message, and only once.
        EXPECT_EQ(messages.Count(kIdsTextTooLong), c.accepted ? 0 : 1);
        if (c.accepted) {
            EXPECT_EQ(dlg.text, c.typed);
        }
    }
}

using SqlTextDlgTest = DialogTest;

TEST_F(SqlTextDlgTest, ShowsTheDefaultQueryAndReturnsTheEditedText)
{
    CSqlTextDlg dlg(nullptr);
    // Set before showing; OnInitDialog pushes it into the field.
    dlg.sql = L"SELECT * FROM GoFile\nWHERE ID < 10";
    RunModal(dlg, [&] {
        // The newline survives in the multi-line field.
        EXPECT_EQ(TextOf(dlg, CSqlTextDlg::kSqlId), "SELECT * FROM GoFile\nWHERE ID < 10");
        Type(dlg, CSqlTextDlg::kSqlId, L"SELECT TOP 5 * FROM GoFile\nWHERE PB LIKE '%秀%'");
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.sql, L"SELECT TOP 5 * FROM GoFile\nWHERE PB LIKE '%秀%'");
}

struct TrainingSetDlgTest : DialogTest {
    // The list file lives in the fixture's temporary folder.
    std::string listPath = temp / "TPBs.ini";
    void WriteList(const std::string& text) { ui_test::WriteBytes(listPath, text); }
};

// Builds a list file of three sets with CRLF line ends: a header with TOTAL and DEFAULT, then one
// section per set with two titles, a group and a block file.
std::string ThreeSets(int defaultIndex)
{
    std::string text = "[TPBS]\r\nTOTAL=3\r\nDEFAULT=" + std::to_string(defaultIndex) + "\r\n";
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        text += "[TPB_" + n + "]\r\nTITLE0=Set " + n + "\r\nTITLE1=\xC1\xB7\xCF\xB0" + n + "\r\nGROUP=g" + n +
                "\r\nBLOCK=b" + n + ".blk\r\n";
    }
    return text;
}

TEST_F(TrainingSetDlgTest, StartsOnTheDefaultSetOrTheFirst)
{
    const struct {
        const char* name;
        std::string list; // empty: no file
        int rows;
        int selected;
    } cases[] = {
        {"default 2", ThreeSets(2), 3, 2},
        {"default out of range", ThreeSets(7), 3, 0},
        {"empty file", "", 0, -1},
        {"no file", "-", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so the "no file" case does not see the previous case's file.
        std::filesystem::remove(listPath);
        if (c.list != "-")
            WriteList(c.list);
        CTrainingSetDlg dlg(nullptr, listPath);
        const int result = RunModal(dlg, [&] {
            auto* list = static_cast<wxListBox*>(dlg.FindWindow(CTrainingSetDlg::kListId));
            EXPECT_EQ(static_cast<int>(list->GetCount()), c.rows);
            // An expected -1 means no row is selected.
            EXPECT_EQ(list->GetSelection(), c.selected < 0 ? wxNOT_FOUND : c.selected);
            if (c.rows > 0) {
                EXPECT_EQ(list->GetString(0), L"练习0");
            }
            Click(dlg, wxID_OK);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dlg.selected, c.selected);
        // Neither an empty list nor a missing file raises a box or a message.
        EXPECT_TRUE(port.boxes.empty());
        EXPECT_TRUE(messages.texts.empty());
    }
}

TEST_F(TrainingSetDlgTest, ADoubleClickChoosesTheRow)
{
    WriteList(ThreeSets(0));
    // In English the rows show the TITLE0 entries, such as "Set 1".
    UiLanguage = kUiEnglish;
    CTrainingSetDlg dlg(nullptr, listPath);
    const int result = RunModal(dlg, [&] {
        auto* list = static_cast<wxListBox*>(dlg.FindWindow(CTrainingSetDlg::kListId));
        EXPECT_EQ(list->GetString(1), "Set 1");
        list->SetSelection(1);
        // The event is sent directly with row 1 already selected, just as a real double-click
        // would leave it.
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, CTrainingSetDlg::kListId);
        click.SetInt(1);
        click.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.selected, 1);
    // The loaded list outlives the modal run, so the caller can read the chosen set's block file.
    EXPECT_EQ(dlg.list.blocks[1]->block, "b1.blk");
}

using DownloadWaitDlgTest = DialogTest;

TEST_F(DownloadWaitDlgTest, IsOnTheScreenAndPaintedWhenShowNowReturns)
{
    // A shown frame that has been yielded once, so the notice has a placed parent to centre on.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(0, 0), wxSize(500, 400));
    frame->Show();
    wxYield();
    auto* notice = new CDownloadWaitDlg(frame);
    int paints = 0;
    // Bound before ShowNow, so this counter sees the paints that happen inside it.
    notice->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    notice->ShowNow();
    // Nothing runs the event loop from here on, as during a download.
    EXPECT_TRUE(notice->IsShownOnScreen());
    // At least one paint must already have happened inside ShowNow.
    EXPECT_GT(paints, 0);
    EXPECT_EQ(TextOf(*notice, CDownloadWaitDlg::kTextId), L"正在下载文件, 请稍候...");
    // The notice has no caption.
    EXPECT_TRUE(notice->GetTitle().empty());
    frame->Destroy();
}

} // namespace
