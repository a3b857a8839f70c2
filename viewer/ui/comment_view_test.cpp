/*
 * Tests the comment pane in two layers: the plain text functions (line-end conversion both ways,
 * LOGFONT to wxFont), and the pane itself inside a running application. The fixture writes a small
 * record to a file, starts the app on it, shows the main window and yields so pending events are
 * handled before any check. Tests then move between nodes with GoTo, type through the UI action
 * simulator or WriteText, and read back the editor's stored comment, undo index and modified flag.
 */
#include "viewer/ui/comment_view.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/property_table.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/main_view.h"
#include "viewer/ui/shell_test_support.h"

namespace {

TEST(CommentText, LineEndsShowAsNewlinesAndAreStoredAsCrLf)
{
    struct Case {
        std::wstring stored;
        std::wstring shown;
        std::wstring written; // what the shown text writes back
    } cases[] = {
        {L"one\ntwo", L"one\ntwo", L"one\r\ntwo"},
        {L"one\r\ntwo", L"one\ntwo", L"one\r\ntwo"},
        {L"end\r", L"end\n", L"end\r\n"},
        {L"a\r\rb", L"a\n\nb", L"a\r\n\r\nb"},
        {L"a\n\r\nb", L"a\n\nb", L"a\r\n\r\nb"},
        {L"", L"", L""},
        {L"plain", L"plain", L"plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommentForDisplay(c.stored), c.shown);
        // The round trip turns every end into CR LF, so "end\r" comes back as "end\r\n", not as
        // stored.
        EXPECT_EQ(CommentFromDisplay(CommentForDisplay(c.stored)), c.written);
    }
}

TEST(CommentText, FontRecordBecomesAFont)
{
    // Zeroed first, so the face name copied in stays null-terminated and every other field is off.
    LOGFONTW record{};
    // A negative height asks for that many pixels of character height; the plain record below uses
    // a positive 14. Both are checked to within 3 pixels.
    record.lfHeight = -20;
    record.lfWeight = 700;
    record.lfItalic = 1;
    record.lfUnderline = 1;
    record.lfStrikeOut = 1;
    const std::wstring face = L"DejaVu Serif";
    std::copy(face.begin(), face.end(), record.lfFaceName);
    const wxFont font = FontFromLogFont(record);
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(font.GetUnderlined());
    EXPECT_TRUE(font.GetStrikethrough());
    EXPECT_EQ(font.GetFaceName().ToStdWstring(), face);
    EXPECT_NEAR(font.GetPixelSize().y, 20, 3);

    record = LOGFONTW{};
    record.lfHeight = 14;
    const wxFont plain = FontFromLogFont(record);
    EXPECT_EQ(plain.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(plain.GetUnderlined());
    EXPECT_NEAR(plain.GetPixelSize().y, 14, 3);
}

struct CommentViewApp : ui_test::AppTest {
    // Three nodes: a root whose comment has an LF line end, a move whose comment ends in a lone
    // CR, and a move with no comment.
    static constexpr char kRecord[] = "(;GM[1]SZ[19]C[first\nsecond];B[pd]C[ends\r];W[dp])";
    wxTextCtrl* Edit() const { return theCommentView->GetEdit(); }
    static std::wstring StoredComment()
    {
        std::wstring text;
        theEditor->GetCurrentComment(text);
        return text;
    }
    void Open()
    {
        const std::string path = Record("comments.sgf", kRecord);
        ASSERT_TRUE(Start({ui_test::Wide(path)}));
        ASSERT_NE(theCommentView, nullptr);
        app->mainWnd->Show();
        // The yields let the shown window handle its pending events before the checks.
        for (int i = 0; i < 5; ++i)
            wxYield();
    }
    // Indexes the root's node list: 0 is the first node, and 1 and 2 are the moves after it.
    void GoTo(int index) { theEditor->GoToNode(theEditor->root->nodes[static_cast<std::size_t>(index)].get()); }
    void Type(const char* text)
    {
        Edit()->SetFocus();
        wxYield();
        wxUIActionSimulator sim;
        sim.Text(text);
        // Enough yields for the simulated keys to reach the field and for its text event to be
        // handled.
        for (int i = 0; i < 10; ++i)
            wxYield();
    }
};

TEST_F(CommentViewApp, ShowsTheCurrentNodesComment)
{
    Open();
    EXPECT_EQ(theMainView->GetPane(MainPane::Comment), theCommentView);
    const auto& views = theDoc->GetViews();
    EXPECT_NE(std::find(views.begin(), views.end(), theCommentView), views.end());
    GoTo(0);
    // The LF in "first\nsecond" makes two lines.
    EXPECT_EQ(Edit()->GetNumberOfLines(), 2);
    EXPECT_EQ(Edit()->GetLineText(1).ToStdWstring(), L"second");
    GoTo(1);
    // The lone CR shows as a trailing newline.
    EXPECT_EQ(Edit()->GetValue().ToStdWstring(), L"ends\n");
    GoTo(2);
    EXPECT_EQ(Edit()->GetValue().ToStdWstring(), L"");
    EXPECT_FALSE(theEditor->modified) << "showing a comment writes nothing";
}

TEST_F(CommentViewApp, EveryEditIsOneUndoStepAndTheCaretStays)
{
    Open();
    GoTo(0);
    ASSERT_TRUE(Edit()->IsEditable());
    const int undoBefore = theEditor->undoIndex;
    Edit()->SetInsertionPoint(5); // after "first"
    Edit()->WriteText("!");
    // The LF read from the record is written back as CR LF, and the single edit adds exactly one
    // undo step.
    EXPECT_EQ(StoredComment(), L"first!\r\nsecond");
    EXPECT_EQ(theEditor->undoIndex, undoBefore + 1);
    // The caret stays after the inserted character, because the write did not reset the field's
    // text.
    EXPECT_EQ(Edit()->GetInsertionPoint(), 6);
    EXPECT_TRUE(theEditor->modified);

    // Typed for real.
    Type("x");
    EXPECT_EQ(StoredComment(), L"first!x\r\nsecond");
    EXPECT_EQ(theEditor->undoIndex, undoBefore + 2);

    // Undo restores the stored comment, and the field shows it with LF again.
    theEditor->Undo();
    EXPECT_EQ(Edit()->GetValue().ToStdWstring(), L"first!\nsecond");

    // Deleting all text removes the property.
    Edit()->Clear();
    EXPECT_EQ(theEditor->GetCurrentNode()->FindProperty(PROP_C), nullptr);
}

TEST_F(CommentViewApp, ReadOnlyRecordTakesNoTypingUntilTryPlay)
{
    Open();
    // As the Read Only command leaves it: the flag set, the sinks told.
    theEditor->readOnly = true;
    theEditor->OnDocumentChanged();
    GoTo(0);
    EXPECT_FALSE(Edit()->IsEditable());
    Type("z");
    // The record's LF form is untouched, because nothing was written.
    EXPECT_EQ(StoredComment(), L"first\nsecond");
    EXPECT_FALSE(theEditor->modified);

    // Starting try play is announced as a board change, which makes the field editable again.
    ASSERT_TRUE(theEditor->BeginTryPlay());
    EXPECT_TRUE(Edit()->IsEditable());
    Type("z");
    EXPECT_EQ(StoredComment().front(), L'z');
}

// A comment longer than the field shows: its start and a note, no typing into it, and the record
// keeps the whole comment, which a save writes back byte for byte.
TEST_F(CommentViewApp, LongCommentShowsItsStartReadOnlyAndIsSavedWhole)
{
    std::string comment;
    // Three times the limit with no break, so only the start can be shown.
    while (comment.size() < 3 * kLongCommentChars)
        comment += "one long line without a break, ";
    const std::string path = Record("long.sgf", "(;SZ[19]C[" + comment + "];B[pd]C[short];W[dp])");
    ASSERT_TRUE(Start({ui_test::Wide(path)}));
    app->mainWnd->Show();
    for (int i = 0; i < 5; ++i)
        wxYield();

    EXPECT_TRUE(theCommentView->ShowsPartOfComment());
    EXPECT_FALSE(Edit()->IsEditable());
    const std::wstring shown = Edit()->GetValue().ToStdWstring();
    // The comment is ASCII, so copying its bytes gives the expected wide start.
    EXPECT_EQ(shown.substr(0, kLongCommentChars), std::wstring(comment.begin(), comment.begin() + kLongCommentChars));
    EXPECT_NE(shown.find(std::to_wstring(comment.size()) + L" characters"), std::wstring::npos) << "the note";
    // The note adds fewer than 400 characters.
    EXPECT_LT(shown.size(), kLongCommentChars + 400);
    Type("z");
    Edit()->WriteText("typed"); // what a paste would do
    // partial_ keeps WriteComment from storing anything, even for text written into the locked
    // field.
    EXPECT_EQ(StoredComment(), std::wstring(comment.begin(), comment.end()));
    EXPECT_FALSE(theEditor->modified);

    // A short comment is shown whole and can be edited; coming back shows the long one again.
    GoTo(1);
    EXPECT_FALSE(theCommentView->ShowsPartOfComment());
    EXPECT_TRUE(Edit()->IsEditable());
    EXPECT_EQ(Edit()->GetValue().ToStdWstring(), L"short");
    GoTo(0);
    EXPECT_FALSE(Edit()->IsEditable());

    // Saved after another edit, the long comment goes out whole.
    theEditor->root->nodes[0]->AddTextProperty(PROP_GN, L"renamed");
    theEditor->modified = true;
    Command(ID_FILE_SAVE);
    const std::string saved = ui_test::ReadBytes(path);
    // The file must hold the whole comment, not just the shown part.
    EXPECT_NE(saved.find("C[" + comment + "]"), std::string::npos);
}

TEST_F(CommentViewApp, ColoursAndFontFollowTheOptions)
{
    Open();
    Options& options = Options::Global();
    // Red is in the low byte, as COLORREF keeps it.
    theCommentView->SetBackgroundColor(0x00123456);
    EXPECT_EQ(Edit()->GetBackgroundColour(), wxColour(0x56, 0x34, 0x12));

    const wxFont before = Edit()->GetFont();
    options.commentFontLoaded = false;
    options.commentFontChosen = false;
    options.commentFont = LOGFONTW{};
    options.commentFont.lfHeight = -30;
    options.commentFont.lfWeight = 700;
    theCommentView->ApplyCommentFont();
    EXPECT_EQ(Edit()->GetFont(), before) << "no font loaded or chosen: the default stays";

    options.commentFontChosen = true;
    // 0x000000FF is red as a COLORREF. It is applied along with the font, which has now been
    // chosen.
    options.commentColor = 0x000000FF;
    theCommentView->ApplyCommentFont();
    EXPECT_EQ(Edit()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(Edit()->GetForegroundColour(), wxColour(0xFF, 0, 0));
}

} // namespace
