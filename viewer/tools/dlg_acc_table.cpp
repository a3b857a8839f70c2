/*
 * The Customize Keys dialog. On init it walks the menu bar into a flat, indented list of Command
 * rows, each holding the first table entry for its id, and shows them in a two-column list. The
 * key edit then assigns or clears the selected row's key. Edits change only commands_ and the
 * list; OnOK rebuilds table.entries from commands_ in list order, which drops entries for ids that
 * no menu lists. CustomizeShortcutKeys runs the dialog on a copy and copies it back only on OK.
 */
#include "viewer/tools/dlg_acc_table.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "desktop/ui_port.h"
#include "viewer/tools/dialog_texts.h"
#include "viewer/tools/shortcut_edit.h"
#include "viewer/ui/app_strings.h"

namespace {

constexpr int kMenuHeaderText = 60198;
constexpr int kShortcutHeaderText = 60199;
constexpr int kInvalidKeyText = 60013;
constexpr int kColumnWidth = 200;
constexpr int kPrintSetupId = 57606;
constexpr int kExitId = 57665;
const std::wstring kIndent = L"    ";

// A menu caption as listed: every '&' dropped (the character after it stays, so "&&" is "&"),
// cut at the tab before the shortcut text.
std::wstring ListedCaption(const wxString& label)
{
    const std::wstring text = label.ToStdWstring();
    std::wstring caption;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the '&' and appends the next character whatever it is, so "Black && &White" gives
        // "Black & White"; a trailing '&' adds nothing.
        if (text[i] == L'&') {
            if (++i == text.size())
                break;
        }
        caption += text[i];
    }
    // Without a tab, find gives npos and substr keeps the whole caption.
    return caption.substr(0, caption.find(L'\t'));
}

bool IsKeyOfTheDialog(int key)
{
    // The keys the dialog itself would otherwise use for focus moves, the default button and
    // cancelling.
    return key == WXK_TAB || key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE;
}

} // namespace

CDlgAccTable::CDlgAccTable(wxWindow* parent)
    : CDialog(parent, kTemplateId, wxString(DialogText(kTemplateId, 0)), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(2 * kColumnWidth + 30, 320),
                           wxLC_REPORT | wxLC_SINGLE_SEL);
    // The key edit keeps a pointer to the member table; assigning a whole table into the member
    // later keeps that address valid.
    keyEdit_ = new CShortCutEdit(this, kKeyEditId, &table);
    auto* clear = new wxButton(this, kClearId, wxString(DialogText(kTemplateId, kClearId)));
    auto* assign = new wxButton(this, kAssignId, wxString(DialogText(kTemplateId, kAssignId)));

    auto* keyRow = new wxBoxSizer(wxHORIZONTAL);
    keyRow->Add(keyEdit_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    keyRow->Add(clear, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    keyRow->Add(assign, 0, wxALIGN_CENTER_VERTICAL);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxALL | wxEXPAND, 10);
    sizer->Add(new wxStaticText(this, wxID_ANY, wxString(DialogText(kTemplateId, kKeyEditId))), 0, wxLEFT | wxRIGHT,
               10);
    sizer->Add(keyRow, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 10);
    sizer->Add(CreateOkCancelButtons(this, kTemplateId), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);

    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { OnRowChanged(event.GetIndex()); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& event) { OnRowChanged(event.GetIndex()); });
    assign->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Assign(); });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Clear(); });
    // While the key edit has the focus, Tab, Enter and Escape are keys to capture: the dialog's own
    // navigation, default button and Escape give way.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // TakeKey gives the key to the edit and the event is not skipped, so the dialog never acts
        // on it; every other key goes on through Skip.
        if (wxWindow::FindFocus() == keyEdit_ && IsKeyOfTheDialog(event.GetKeyCode()))
            keyEdit_->TakeKey(event);
        else
            event.Skip();
    });
}

void CDlgAccTable::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Removes columns as well as rows, so each init rebuilds the list from scratch.
    list_->ClearAll();
    list_->InsertColumn(0, wxString(LoadAppString(kMenuHeaderText)), wxLIST_FORMAT_LEFT, kColumnWidth);
    list_->InsertColumn(1, wxString(LoadAppString(kShortcutHeaderText)), wxLIST_FORMAT_LEFT, kColumnWidth);

    // commands_ is rebuilt in row order, so a list row index is also an index into commands_.
    commands_.clear();
    if (menu) {
        // The menus of the bar are submenu items of the top level.
        for (std::size_t i = 0; i < menu->GetMenuCount(); ++i) {
            // Top-level menus become submenu rows with id -1 and no key, so a key can never be
            // assigned to them.
            commands_.push_back({ListedCaption(menu->GetMenuLabel(i)), true, -1, ACCEL{}});
            Walk(*menu->GetMenu(i), kIndent);
        }
    }
    // Row i shows commands_[i]; the second column is its accel's text, empty for a command without
    // a key.
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const long row = list_->InsertItem(static_cast<long>(i), wxString(commands_[i].name));
        list_->SetItem(row, 1, wxString(table.AccelText(commands_[i].accel)));
    }
    // The key fields stay disabled until a command row is selected.
    EnableKeyFields(false);
    CentreOnParent();
}

void CDlgAccTable::Walk(wxMenu& from, const std::wstring& prefix)
{
    // skip is true from just after Print Setup until Exit, hiding the recent files and separators
    // between them.
    bool skip = false;
    for (wxMenuItem* item : from.GetMenuItems()) {
        // Separators count as id 0, which is never listed.
        const int id = item->IsSeparator() ? 0 : item->GetId();
        // Exit ends the skipped stretch before the listing decision, so Exit itself is listed.
        if (id == kExitId)
            skip = false;
        const bool listed = id == kExitId || (!skip && id != 0);
        if (listed) {
            Command command;
            command.name = prefix + ListedCaption(item->GetItemLabel());
            command.id = id;
            // A submenu row is pushed before its children, which are walked with one more indent,
            // so the list is depth-first in menu order.
            if (wxMenu* sub = item->GetSubMenu()) {
                command.isSubmenu = true;
                commands_.push_back(command);
                Walk(*sub, prefix + kIndent);
            } else {
                // Only the first entry for the id is kept: with F5 and F6 both on one command the
                // row shows F5, and a later save keeps only F5.
                for (const ACCEL& accel : table.entries) {
                    // The id is narrowed to WORD, the width of ACCEL::cmd, before comparing.
                    if (accel.cmd == static_cast<WORD>(id)) {
                        command.accel = accel;
                        break;
                    }
                }
                commands_.push_back(command);
            }
        }
        // The recent files and separators up to Exit are not commands to give keys.
        if (id == kPrintSetupId)
            skip = true;
    }
}

void CDlgAccTable::OnRowChanged(long row)
{
    // A selection that moves deselects one row and selects another: the selected one is shown.
    const long selected = SelectedRow();
    // Moving the selection from row 2 to row 5 fires a deselect of 2 and a select of 5, and both
    // show row 5; with nothing selected, the event's own row is used.
    if (selected >= 0)
        row = selected;
    if (row < 0 || static_cast<std::size_t>(row) >= commands_.size())
        return;
    const Command& command = commands_[static_cast<std::size_t>(row)];
    keyEdit_->ChangeValue(wxString(table.AccelText(command.accel)));
    // Submenu rows disable the key fields and command rows enable them.
    EnableKeyFields(!command.isSubmenu);
}

long CDlgAccTable::SelectedRow() const
{
    return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CDlgAccTable::Assign()
{
    const long row = SelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= commands_.size())
        return;
    Command& command = commands_[static_cast<std::size_t>(row)];
    if (command.isSubmenu)
        return;
    // Empty text assigns an all-zero key, which has the same effect as Clear.
    const std::wstring text = keyEdit_->GetValue().ToStdWstring();
    ACCEL accel{};
    if (!text.empty()) {
        // Key 0 after parsing means the text named no key, as with "Shift+"; an error box is shown
        // and the row keeps its old key.
        accel = table.ParseKeyText(text);
        if (accel.key == 0) {
            UiPort().MessageBox(LoadAppString(kInvalidKeyText), MB_OK | MB_ICONERROR, 0);
            return;
        }
    }
    command.accel.fVirt = accel.fVirt;
    command.accel.key = accel.key;
    // cmd is set from the row's id even when the key is zero; OnOK drops such a row by its key.
    command.accel.cmd = static_cast<WORD>(command.id);
    list_->SetItem(row, 1, wxString(table.AccelText(command.accel)));
}

void CDlgAccTable::Clear()
{
    const long row = SelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= commands_.size())
        return;
    // Only the key is zeroed; fVirt and cmd stay, and OnOK skips any command whose key is 0.
    commands_[static_cast<std::size_t>(row)].accel.key = 0;
    list_->SetItem(row, 1, wxString());
    keyEdit_->ChangeValue(wxString());
}

void CDlgAccTable::OnOK()
{
    // Entries come back in list order, not assignment order, and rows with no cmd or no key are
    // left out.
    table.entries.clear();
    for (const Command& command : commands_)
        if (command.accel.cmd != 0 && command.accel.key != 0)
            table.entries.push_back(command.accel);
    EndDialog(wxID_OK);
}

void CDlgAccTable::EnableKeyFields(bool enable)
{
    // The key edit, Assign and Clear are always enabled or disabled together.
    for (int id : {kKeyEditId, kAssignId, kClearId})
        FindWindow(id)->Enable(enable);
}

bool CustomizeShortcutKeys(wxWindow* parent, wxMenuBar* menuBar, ShortcutTable& table)
{
    CDlgAccTable dialog(parent);
    // The dialog works on its own copy; the caller's table changes only when the dialog ends with
    // OK.
    dialog.table = table;
    dialog.menu = menuBar;
    if (dialog.ShowModal() != wxID_OK)
        return false;
    table = dialog.table;
    return true;
}
