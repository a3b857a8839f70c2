/*
 * Tests the score dialog that WxToolsPort makes, attached to a GoEditor in territory-counting
 * mode. The result field must follow each recount and ignore plain board changes. Every way of
 * closing must post the counting command exactly once, and only while counting. The stored
 * position is written only after tracking starts and is used again on reopening, and destroying
 * the dialog removes its engine sink and clears theScoreDlg. ShownDialog sets a dialog up in the
 * order the tests rely on: create, track, attach, show.
 */
#include "viewer/tools/dlg_score.h"

#include <functional>

#include <gtest/gtest.h>

#include "viewer/layout/tool_texts.h"
#include "viewer/model/go_editor.h"
#include "viewer/tools/tools_test_support.h"
#include "viewer/tools/wx_tools_port.h"
#include "viewer/ui/command_ids.h"

namespace {

using tools_test::Field;

struct ScoreDialogTest : tools_test::ToolsTest {
    GoEditor engine;
    WxToolsPort port;

    // Closing posts the counting command only while the engine is in this mode, so every test
    // starts in it.
    ScoreDialogTest() { engine.mode = MODE_COUNT_TERRITORY; }
    // Made by the port as the document makes it, attached and shown.
    CDlgScore* ShownDialog()
    {
        auto* dialog = static_cast<CDlgScore*>(port.CreateScoreDialog(frame));
        // Tracking starts before the dialog is shown; moves made before TrackPosition are not
        // written to the options.
        dialog->TrackPosition();
        dialog->AttachTo(&engine);
        dialog->ShowDialog(true);
        return dialog;
    }
    static void Key(wxWindow* dialog, int code)
    {
        // A char-hook event, processed at once by the dialog's own handler, as a key pressed while
        // the dialog has focus.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(key);
    }
};

TEST_F(ScoreDialogTest, EachRecountRefreshesTheResult)
{
    CDlgScore* dialog = ShownDialog();
    EXPECT_EQ(Field(*dialog, CDlgScore::kResultId), L"");

    // The two results differ, so each recount must replace the text rather than keep the first
    // one.
    const ScoreResult counts[] = {{100, 90, 3, 5, 85, 86, 0, 0.0f}, {60, 55, 2, 4, 70, 73, 1, 6.5f}};
    for (const ScoreResult& count : counts) {
        engine.scoreResult = count;
        engine.OnScoreChanged();
        EXPECT_EQ(Field(*dialog, CDlgScore::kResultId), ScoreText(count, AppStrings(), Options::Global().messageTexts));
    }
    const std::wstring shown = Field(*dialog, CDlgScore::kResultId);
    // The second count's text holds this CRLF-ended line, and the field shows it unchanged.
    EXPECT_NE(shown.find(L"W + 2.25\r\n"), std::wstring::npos) << "the line ends stay as the text has them";

    engine.scoreResult = counts[0];
    // A board change, with a different result stored, must leave the field as the last recount set
    // it.
    engine.OnBoardChanged();
    EXPECT_EQ(Field(*dialog, CDlgScore::kResultId), shown) << "only a recount refreshes";
}

TEST_F(ScoreDialogTest, EveryWayOfClosingLeavesCountingOnce)
{
    const struct {
        const char* way;
        std::function<void(CDlgScore*)> close;
    } ways[] = {
        {"Enter", [](CDlgScore* d) { Key(d, WXK_RETURN); }},
        {"Escape", [](CDlgScore* d) { Key(d, WXK_ESCAPE); }},
        {"Close button", [](CDlgScore* d) { ui_test::Click(*d, wxID_OK); }},
        {"close box", [](CDlgScore* d) { d->Close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        CDlgScore* dialog = ShownDialog();
        ui_test::CommandCounter posted(ID_COUNT_TERRITORY);
        w.close(dialog);
        // Both closes happen before any queued event runs; a count of one shows the second close
        // is absorbed.
        w.close(dialog); // a second one before the first is handled
        // The counting command is posted, not sent, so queued events must run before it can be
        // counted.
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(posted.count, 1);
        EXPECT_FALSE(dialog->IsShown()) << "hidden, not destroyed";
        dialog->DestroyDialog();
    }
}

TEST_F(ScoreDialogTest, OutsideCountingClosingPostsNothing)
{
    CDlgScore* dialog = ShownDialog();
    engine.mode = MODE_EDIT;
    ui_test::CommandCounter posted(ID_COUNT_TERRITORY);
    Key(dialog, WXK_ESCAPE);
    // With the source detached, even counting mode no longer makes closing post anything.
    dialog->SetSource(nullptr);
    engine.mode = MODE_COUNT_TERRITORY;
    Key(dialog, WXK_ESCAPE);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(posted.count, 0);
}

TEST_F(ScoreDialogTest, TheStoredPlaceIsWhereTheDialogReopens)
{
    Options& options = Options::Global();
    auto* first = static_cast<CDlgScore*>(port.CreateScoreDialog(frame));
    first->MoveTo(options.scoreDlgPosX, options.scoreDlgPosY);
    first->ShowDialog(true);
    first->MoveTo(40, 50); // still placing
    // Before TrackPosition the move is not written: RunEventsUntil times out with the dialog still
    // at 40, 50 and the options at their starting 500, 100.
    EXPECT_FALSE(tools_test::RunEventsUntil([&] { return first->GetPosition() != wxPoint(40, 50); }));
    EXPECT_EQ(options.scoreDlgPosX, 500);
    EXPECT_EQ(options.scoreDlgPosY, 100);

    first->TrackPosition();
    first->MoveTo(600, 300); // as the user drags it
    // Once tracking, a move reaches the options only as events run, so the test waits for it.
    EXPECT_TRUE(tools_test::RunEventsUntil([&] { return options.scoreDlgPosX == 600; }));
    EXPECT_EQ(options.scoreDlgPosY, 300);
    first->DestroyDialog();

    auto* second = static_cast<CDlgScore*>(port.CreateScoreDialog(frame));
    second->MoveTo(options.scoreDlgPosX, options.scoreDlgPosY);
    second->TrackPosition();
    second->ShowDialog(true);
    EXPECT_TRUE(tools_test::RunEventsUntil([&] { return second->GetScreenPosition() == wxPoint(600, 300); }))
        << second->GetScreenPosition().x << ", " << second->GetScreenPosition().y;
    EXPECT_EQ(second->GetPosition(), wxPoint(600, 300));
    EXPECT_EQ(options.scoreDlgPosX, 600);
    EXPECT_EQ(options.scoreDlgPosY, 300);
    second->DestroyDialog();
}

TEST_F(ScoreDialogTest, DestroyingLeavesTheEngineAndClearsTheProgramsPointer)
{
    CDlgScore* dialog = ShownDialog();
    theScoreDlg = dialog;
    ASSERT_NE(engine.sinks, nullptr);
    EXPECT_EQ(engine.sinks->size(), 1u);
    dialog->DestroyDialog();
    EXPECT_EQ(theScoreDlg, nullptr);
    EXPECT_TRUE(engine.sinks->empty());

    theScoreDlg = ShownDialog();
    // Destroying a top-level window finishes in idle time, so ProcessIdle completes it; a fresh
    // frame then replaces it for the rest of the fixture.
    frame->Destroy(); // the frame takes its dialogs with it
    wxTheApp->ProcessIdle();
    frame = new wxFrame(nullptr, wxID_ANY, "Valdrin");
    EXPECT_EQ(theScoreDlg, nullptr);
}

} // namespace
