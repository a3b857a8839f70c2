#pragma once
// For the library search's tests: the user's steps on the dialog (tabs, kinds, choices, rows,
// column clicks), a walk over its texts, and screenshots on request.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include "platform/child_process.h"
#include "study/shell/lib_search_dlg.h"

namespace lib_search_test {

inline void Flush()
{
    wxTheApp->ProcessPendingEvents();
}

template <typename T>
T* Find(wxWindow& parent, int id)
{
    auto* window = dynamic_cast<T*>(parent.FindWindow(id));
    EXPECT_NE(window, nullptr) << "no control " << id;
    return window;
}

// Chooses a row of a choice as the user does: the selection, then its event.
inline void Choose(wxWindow& page, int id, int row)
{
    wxChoice* choice = Find<wxChoice>(page, id);
    choice->SetSelection(row);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(row);
    choice->GetEventHandler()->ProcessEvent(event);
}

inline void SelectRow(wxListBox& list, const wxString& text)
{
    const int row = list.FindString(text);
    ASSERT_NE(row, wxNOT_FOUND) << text;
    list.SetSelection(row);
    wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(row);
    list.GetEventHandler()->ProcessEvent(event);
}

// The user's tab change (SetSelection sends the change events).
inline void ShowTab(CLibSearchDlg& dialog, int tab)
{
    Find<wxNotebook>(dialog, IDC_SEARCH_TABS)->SetSelection(static_cast<std::size_t>(tab));
}

// The search panel shown with the kind's button pressed.
inline void PickKind(CLibSearchDlg& dialog, int kind)
{
    ShowTab(dialog, 1);
    const int id = kKindButtonIds[static_cast<std::size_t>(kind - 1)];
    wxToggleButton* button = Find<wxToggleButton>(dialog.Panel(), id);
    button->SetValue(true);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, id);
    event.SetEventObject(button);
    event.SetInt(1);
    button->GetEventHandler()->ProcessEvent(event);
    Flush();
}

inline void ClickColumn(wxListCtrl& list, int column)
{
    wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
    click.SetEventObject(&list);
    click.m_col = column;
    list.GetEventHandler()->ProcessEvent(click);
}

inline std::vector<int> ShownIds(const CLibSearchDlg& dialog)
{
    return dialog.ResultList().Rows().IdsInDisplayOrder();
}

// The player with this name chosen in the player list.
inline void ChoosePlayer(CLibSearchDlg& dialog, const std::string& name)
{
    auto& page = static_cast<CPlayerSearchPage&>(dialog.Panel().Page(2));
    CPlayerList& list = page.Players();
    Flush();
    for (int i = 0; i < list.Rows().RowCount(); ++i) {
        if (list.Rows().Row(list.RowAt(i)).Name == name) {
            list.SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            list.EnsureVisible(i);
            return;
        }
    }
    ADD_FAILURE() << "no player " << name;
}

// Every text of the dialog's own that holds a CJK character, joined: titles, labels, tab texts,
// choice rows, column titles and edit texts. The library's data (list rows, the nations after
// "all") is not the dialog's.
inline std::wstring ChineseTexts(wxWindow& dialog)
{
    auto isChinese = [](const wxString& text) {
        for (wxUniChar c : text) {
            if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF))
                return true;
        }
        return false;
    };
    std::wstring found;
    std::vector<wxWindow*> windows{&dialog};
    while (!windows.empty()) {
        wxWindow* window = windows.back();
        windows.pop_back();
        for (wxWindow* child : window->GetChildren())
            windows.push_back(child);
        std::vector<wxString> texts{window->GetLabel()};
        if (auto* choice = dynamic_cast<wxChoice*>(window)) {
            const bool nations = window->GetId() == 1013 && window->GetParent()->GetId() == IDD_PLAYER_PAGE;
            const unsigned shown = nations ? 1 : choice->GetCount();
            for (unsigned i = 0; i < shown; ++i)
                texts.push_back(choice->GetString(i));
        }
        if (auto* list = dynamic_cast<wxListCtrl*>(window)) {
            for (int i = 0; i < list->GetColumnCount(); ++i) {
                wxListItem column;
                column.SetMask(wxLIST_MASK_TEXT);
                list->GetColumn(i, column);
                texts.push_back(column.GetText());
            }
        }
        if (auto* book = dynamic_cast<wxNotebook*>(window)) {
            for (std::size_t i = 0; i < book->GetPageCount(); ++i)
                texts.push_back(book->GetPageText(i));
        }
        if (auto* text = dynamic_cast<wxTextCtrl*>(window))
            texts.push_back(text->GetValue());
        for (const wxString& text : texts) {
            if (isChinese(text))
                found += text.ToStdWstring() + L" | ";
        }
    }
    return found;
}

// With BRISVANE_SCREENSHOTS naming a folder, the window as the screen shows it, as a PNG file there.
inline void SaveScreenshot(wxWindow& window, const std::string& name)
{
    const char* folder = std::getenv("BRISVANE_SCREENSHOTS");
    if (!folder)
        return;
    window.Refresh();
    window.Update();
    // GTK paints on its frame clock: give it a few frames.
    for (int i = 0; i < 25; ++i) {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        wxMilliSleep(20);
    }
    // The X server's own pixels, as ImageMagick's import reads them.
    const wxRect rect = window.GetScreenRect();
    std::filesystem::create_directories(folder);
    platform::ChildProcess import;
    ASSERT_TRUE(import.Start({"import", "-window", "root", "-crop",
                              std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                                  std::to_string(rect.x) + "+" + std::to_string(rect.y),
                              (std::filesystem::path(folder) / name).string()}));
    import.CloseInput();
    EXPECT_EQ(import.Wait(std::chrono::seconds(30)), 0);
}

} // namespace lib_search_test
