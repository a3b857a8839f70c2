/*
 * Tests the two game-information pages, each made by class name inside a test dialog. For the edit
 * page, the values kept per item must survive selection changes and leaving the page. The view
 * page must list only the values that are set.
 */
#include "viewer/tools/game_info_pages.h"

#include <memory>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "viewer/tools/tools_test_support.h"

namespace {

using tools_test::Field;
using tools_test::Type;

// Each page made by its class name, as a sheet would make it, inside a test dialog.
struct GameInfoPagesTest : tools_test::ToolsTest {
    wxDialog* dialog = new wxDialog(frame, wxID_ANY, "pages");

    template <class Page>
    Page* Make(const char* className)
    {
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(className));
        // dynamic_cast checks that the class name made the expected type; if not, the unique_ptr
        // deletes the object.
        auto* page = dynamic_cast<Page*>(object.get());
        EXPECT_NE(page, nullptr) << className;
        if (!page)
            return nullptr;
        // Released so that the dialog owns the page once Create gives it its parent.
        object.release();
        return page;
    }
    static void Select(wxListCtrl* list, long item)
    {
        // The other items are deselected first, so the page stores the edit's text into the old
        // item before the new item's value is loaded.
        for (long other = 0; other < list->GetItemCount(); ++other)
            if (other != item)
                list->SetItemState(other, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
};

TEST_F(GameInfoPagesTest, TheEditPageKeepsWhatWasTypedForEachProperty)
{
    auto* page = Make<CPPGameInfoEdit>("CPPGameInfoEdit");
    ASSERT_NE(page, nullptr);
    // Set before Create, which fills the list and the edit from values.
    page->values[1] = L"a fine game";
    ASSERT_TRUE(page->Create(dialog));
    auto* list = static_cast<wxListCtrl*>(page->FindWindow(CPPGameInfoEdit::kListId));
    ASSERT_EQ(list->GetItemCount(), 20);
    EXPECT_EQ(list->GetItemText(0).ToStdWstring(), Options::Global().messageTexts.Text(60110));
    EXPECT_EQ(list->GetItemText(19).ToStdWstring(), Options::Global().messageTexts.Text(60129));
    EXPECT_EQ(list->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);

    Type(*page, CPPGameInfoEdit::kEditId, L"Kisei, game 3");
    // Deselecting item 0 stores the typed text; selecting item 1 shows the value set before
    // Create.
    Select(list, 1); // to GC
    EXPECT_EQ(Field(*page, CPPGameInfoEdit::kEditId), L"a fine game");
    Select(list, 0); // and back to GN
    EXPECT_EQ(Field(*page, CPPGameInfoEdit::kEditId), L"Kisei, game 3");
    EXPECT_EQ(page->values[0], L"Kisei, game 3");

    // Leaving the page keeps the text of the selected property.
    Type(*page, CPPGameInfoEdit::kEditId, L"Kisei, game 4");
    // No item was deselected, so only OnKillActive stores the new text into item 0; item 1 keeps
    // its own.
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(page->values[0], L"Kisei, game 4");
    EXPECT_EQ(page->values[1], L"a fine game");
}

TEST_F(GameInfoPagesTest, TheViewPageListsTheValuesThatAreSet)
{
    auto* page = Make<CPPGameInfoView>("CPPGameInfoView");
    ASSERT_NE(page, nullptr);
    std::vector<std::wstring> values(20);
    page->values = &values;
    ASSERT_TRUE(page->Create(dialog));
    auto* text = static_cast<wxTextCtrl*>(page->FindWindow(CPPGameInfoView::kTextId));
    EXPECT_FALSE(text->IsEditable());

    EXPECT_TRUE(page->OnSetActive());
    EXPECT_EQ(Field(*page, CPPGameInfoView::kTextId), L"");
    values[0] = L"x";
    values[12] = L"6.5";
    EXPECT_TRUE(page->OnSetActive());
    // Only the set values appear, each as a label, tabs and the value, with a CRLF ending.
    EXPECT_EQ(Field(*page, CPPGameInfoView::kTextId), L"Game Name:\tx\r\nKomi:\t\t6.5\r\n");
}

} // namespace
