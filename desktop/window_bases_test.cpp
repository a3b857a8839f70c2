/*
 * Tests the window base classes under a running wx application: tool tips taken from the table
 * given to SetToolTipStrings, Enter in a page's text field ending at the page, CPageContainer
 * choosing pages with and without asking the shown page to save, and CCacheDrawWnd reusing its
 * bitmap. Each test builds its windows under the fixture's own frame; pages and controls are made
 * with new and go with that frame. The fixture clears the tool-tip source at the end, because a
 * test's lambda refers to that test's local string table.
 */
#include "desktop/window_bases.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "desktop/app_test_support.h"
#include "platform/message_text.h"

namespace {

// A page whose data exchange can be made to fail.
class Page : public CDlgBase {
public:
    explicit Page(wxWindow* parent) : CDlgBase(200, parent) {}
    // Returning `saves` lets a case make the shown page refuse to be left, as the SelectPage cases
    // with currentSaves false show.
    bool TransferDataFromWindow() override { return saves; }
    bool saves = true;
};

struct WindowBasesTest : testing::Test {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(400, 300));
    ~WindowBasesTest() override
    {
        // Destroy only queues the frame for deletion; ProcessIdle runs the pending deletions, so
        // this test's windows are gone before the next test starts.
        frame->Destroy();
        wxTheApp->ProcessIdle();
        SetToolTipStrings(nullptr);
    }
};

TEST_F(WindowBasesTest, ControlsShowTheStringOfTheirIdAsToolTip)
{
    platform::StringTable strings;
    strings.SetBuiltIn({{1015, L"Built-in tip of 1015"}, {9015, L"Don't display this message again."}});
    ui_test::TempFolder temp;
    ui_test::WriteBytes(temp / "ValdrinChs.lang", "[strings]\n1015=Tip of 1015\n");
    // The language file overrides 1015, so that control must show the file's text rather than the
    // built-in one.
    ASSERT_TRUE(strings.LoadLanguageFile(temp.Path().string(), "ValdrinChs"));
    SetToolTipStrings([&strings](std::uint32_t id) { return strings.Get(id); });

    auto* page = new Page(frame);
    auto* withString = new wxTextCtrl(page, 1015);
    auto* builtIn = new wxTextCtrl(page, 9015); // only the built-in table has it
    auto* withoutString = new wxTextCtrl(page, 4321);
    page->OnInitDialog();

    ASSERT_NE(withString->GetToolTip(), nullptr);
    EXPECT_EQ(withString->GetToolTipText(), "Tip of 1015");
    EXPECT_EQ(builtIn->GetToolTipText(), wxString(strings.Get(9015)));
    // An id found in neither table gives no tool tip at all, not an empty one.
    EXPECT_EQ(withoutString->GetToolTip(), nullptr);
}

TEST_F(WindowBasesTest, EnterInAPageFieldDoesNotReachTheDialog)
{
    // wx presses the dialog's default button when a field's Enter is left unhandled; in a plain
    // panel it travels up to the dialog, in a page it must end there.
    for (bool inPage : {false, true}) {
        SCOPED_TRACE(inPage ? "page" : "plain panel");
        auto* dialog = new wxDialog(frame, wxID_ANY, "dialog");
        wxPanel* panel = inPage ? new Page(dialog) : new wxPanel(dialog);
        auto* field = new wxTextCtrl(panel, 1001, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
        auto* ok = new wxButton(dialog, wxID_OK, "OK");
        ok->SetDefault();
        int pressed = 0;
        int reachedDialog = 0;
        dialog->Bind(
            wxEVT_BUTTON, [&](wxCommandEvent&) { ++pressed; }, wxID_OK);
        dialog->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent& event) {
            ++reachedDialog;
            event.Skip();
        });

        // Delivers Return to the field as a char event, with no real key press.
        wxKeyEvent enter(wxEVT_CHAR);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
        // In the plain panel, Skip lets the Enter reach the dialog once; the page swallows it as
        // command 1, so the dialog's handler never runs.
        EXPECT_EQ(reachedDialog, inPage ? 0 : 1);
        if (inPage) {
            EXPECT_EQ(pressed, 0);
        }
        dialog->Destroy();
    }
}

TEST_F(WindowBasesTest, SelectPageRefusesOutOfRangeAndPagesThatKeepTheUser)
{
    auto* container = new CPageContainer(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 100));
    Page* pages[3];
    for (Page*& page : pages) {
        // The pages are made under the frame; AddPage must reparent them, which the next line
        // checks.
        page = new Page(frame);
        container->AddPage(page);
        EXPECT_EQ(page->GetParent(), container);
    }
    ASSERT_TRUE(container->SelectPage(1));
    // One digit per page, '1' when shown: "010" means page 1 alone is visible.
    auto shown = [&] {
        std::string s;
        for (Page* page : pages)
            s += page->IsShown() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "010");

    struct Case {
        int index;
        bool currentSaves;
        bool result;
        int current;
        const char* shown;
    } cases[] = {
        {3, true, false, 1, "010"},                               // the page count
        {-1, true, false, 1, "010"}, {2, false, false, 1, "010"}, // the shown page's data exchange fails
        {2, true, true, 2, "001"},   {0, true, true, 0, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The flag goes on whichever page is current before each call, so currentSaves is about
        // the page being left, e.g. from page 1 the call for index 2 fails and then succeeds.
        pages[container->GetCurrentPage()]->saves = c.currentSaves;
        EXPECT_EQ(container->SelectPage(c.index), c.result);
        EXPECT_EQ(container->GetCurrentPage(), c.current);
        EXPECT_EQ(shown(), c.shown);
    }

    // The dialog's own call shows a page without asking the shown one.
    pages[container->GetCurrentPage()]->saves = false;
    EXPECT_TRUE(container->ShowPage(1));
    EXPECT_EQ(container->GetCurrentPage(), 1);
    EXPECT_EQ(shown(), "010");
    EXPECT_FALSE(container->ShowPage(3));
    EXPECT_EQ(shown(), "010");

    container->SetSize(300, 120);
    wxSizeEvent resized(wxSize(300, 120));
    container->ProcessWindowEvent(resized);
    // Page 1 is current here and page 2 is hidden, so this shows OnSize fits a page other than the
    // shown one to the client size.
    EXPECT_EQ(pages[2]->GetSize(), container->GetClientSize());
}

class CountingWnd : public CCacheDrawWnd {
public:
    using CCacheDrawWnd::CCacheDrawWnd;
    void Draw(wxDC& dc) override
    {
        ++draws;
        lastTarget = &dc;
    }
    const wxBitmap& Cache() const { return cacheBitmap; }
    const wxDC* CacheDC() const { return &memoryDC; }
    int draws = 0;
    const wxDC* lastTarget = nullptr;
};

TEST_F(WindowBasesTest, CacheBitmapIsMadeOncePerClientSize)
{
    auto* wnd = new CountingWnd(frame, wxID_ANY, wxDefaultPosition, wxSize(120, 80));
    // The constructor's size is the outer size; the cache follows the client size, so that is set
    // exactly.
    wnd->SetClientSize(120, 80);
    wxBitmap screen(400, 300);
    wxMemoryDC target(screen);

    wnd->PaintTo(target);
    ASSERT_TRUE(wnd->Cache().IsOk());
    EXPECT_EQ(wnd->Cache().GetSize(), wxSize(120, 80));
    // Draw received the memory DC, so the paint went through the cache.
    EXPECT_EQ(wnd->lastTarget, wnd->CacheDC());
    // Comparing the shared data tells whether the bitmap was made again or kept.
    const wxObjectRefData* first = wnd->Cache().GetRefData();
    wnd->PaintTo(target);
    EXPECT_EQ(wnd->Cache().GetRefData(), first) << "same size: the bitmap is reused";

    const wxBitmap old = wnd->Cache(); // keeps its data alive, so a new bitmap cannot reuse the address
    wnd->SetClientSize(150, 90);
    wnd->PaintTo(target);
    EXPECT_EQ(wnd->Cache().GetSize(), wxSize(150, 90));
    EXPECT_NE(wnd->Cache().GetRefData(), first);
    // Every PaintTo calls Draw, even when the bitmap is reused: three calls so far.
    EXPECT_EQ(wnd->draws, 3);

    wnd->useCache = false;
    wnd->PaintTo(target);
    // Without the cache, Draw paints straight into the given target.
    EXPECT_EQ(wnd->lastTarget, &target);
}

} // namespace
