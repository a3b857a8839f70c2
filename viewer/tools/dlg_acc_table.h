#pragma once
// Customize Keys (template 178): every command of the main window's menus with its shortcut. A key
// pressed in the key edit (or its text typed there) is assigned to the selected command or cleared;
// Save rebuilds the working table from the list, in list order.
#include <string>
#include <vector>

#include "desktop/data_exchange.h"
#include "platform/win32_types.h"
#include "viewer/model/shortcut_table.h"

class CShortCutEdit;
class wxListCtrl;
class wxMenu;
class wxMenuBar;

class CDlgAccTable : public CDialog {
public:
    static constexpr int kTemplateId = 178;
    static constexpr int kListId = 1076;
    static constexpr int kKeyEditId = 1077;
    static constexpr int kAssignId = 1078;
    static constexpr int kClearId = 1079;

    // One listed menu item.
    struct Command {
        std::wstring name; // indentation and caption
        bool isSubmenu = false;
        int id = 0;
        ACCEL accel{}; // all zero without a shortcut
    };

    explicit CDlgAccTable(wxWindow* parent);

    // Set before the dialog shows: the working copy of the shortcuts and the menus to list.
    ShortcutTable table;
    wxMenuBar* menu = nullptr;

    void OnInitDialog() override;
    void OnOK() override;

    const std::vector<Command>& GetCommands() const { return commands_; }
    wxListCtrl* GetList() const { return list_; }
    CShortCutEdit* GetKeyEdit() const { return keyEdit_; }

private:
    void Walk(wxMenu& menu, const std::wstring& prefix);
    void OnRowChanged(long row);
    long SelectedRow() const;
    void Assign();
    void Clear();
    void EnableKeyFields(bool enable);

    std::vector<Command> commands_;
    wxListCtrl* list_;
    CShortCutEdit* keyEdit_;
};

// Customize Keys over `parent`, listing `menuBar`, on a copy of `table`; on Save the copy replaces
// `table` and the answer is true. Cancel changes nothing.
bool CustomizeShortcutKeys(wxWindow* parent, wxMenuBar* menuBar, ShortcutTable& table);
