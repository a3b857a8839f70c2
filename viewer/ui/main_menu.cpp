/*
 * Builds the main window's wx menus from the command layout and lets later calls rewrite them in
 * place. Texts come from the string table first and from the built-in command table second.
 * BuildMainMenuBar walks the layout with a stack of open popups and hands each plain command to
 * AppendCommand, which creates its item through NewMenuItem. Later passes work on the finished
 * bar: charsets go into the popup FindEncodingMenu finds, labels are rewritten after the user's
 * shortcut table, and the recent-file block of the File menu is swapped out where it stands.
 */
#include "viewer/ui/main_menu.h"

#include <charconv>
#include <string_view>

#include "viewer/layout/main_commands.h"
#include "viewer/model/charsets.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/shortcut_table.h"
#include "viewer/ui/command_ids.h"

// The string table's menu text for the id wins. A command the table lacks falls back to its
// built-in caption. An id found in neither gives an empty string, which AppendCommand still uses
// as a label.
std::wstring CommandCaption(const platform::StringTable& strings, int commandId)
{
    if (auto text = strings.MenuText(static_cast<std::uint32_t>(commandId)))
        return *text;
    if (const MainCommand* c = FindMainCommand(commandId))
        return std::wstring(c->caption);
    return {};
}

// Unlike CommandCaption, the key need not be a command id: BuildMainMenuBar passes top-menu
// counters, popup ids and fixed keys here.
std::wstring MenuKeyText(const platform::StringTable& strings, int key, std::wstring_view builtIn)
{
    if (auto text = strings.MenuText(static_cast<std::uint32_t>(key)))
        return *text;
    return std::wstring(builtIn);
}

// Translated text is tried before the built-in prompt, and PromptLine picks line `index` from
// whichever is found; with neither, the result is empty.
std::wstring CommandPrompt(const platform::StringTable& strings, int commandId, int index)
{
    if (auto text = strings.Translated(static_cast<std::uint32_t>(commandId)))
        return std::wstring(PromptLine(*text, index));
    if (const MainCommand* c = FindMainCommand(commandId))
        return std::wstring(PromptLine(c->prompt, index));
    return {};
}

wxMenuItem* NewMenuItem(wxMenu& menu, int id, const wxString& label, const wxString& help, wxItemKind kind)
{
    // GTK keeps no id of its own, so the item may take its id after construction.
    auto* item = new wxMenuItem(&menu, 0, label, help, kind);
    item->SetId(id);
    return item;
}

namespace {

// Ids absent from the command table still get a normal, non-checkable item, with whatever caption
// and help the strings give.
void AppendCommand(wxMenu& menu, int id, const platform::StringTable& strings, const CommandImageLookup& images)
{
    const MainCommand* command = FindMainCommand(id);
    const bool checkable = command != nullptr && command->checkable;
    wxMenuItem* item = NewMenuItem(menu, id, wxString(CommandCaption(strings, id)),
                                   wxString(CommandPrompt(strings, id, 0)), checkable ? wxITEM_CHECK : wxITEM_NORMAL);
    // GTK takes an item's picture only before the item joins its menu; check items show none.
    if (images && !checkable) {
        // Commands without a picture get an invalid bundle and are left without one.
        const wxBitmapBundle bitmap = images(id);
        if (bitmap.IsOk())
            item->SetBitmap(bitmap);
    }
    menu.Append(item);
}

// Formats an int in decimal; 16 chars hold every 32-bit int with its sign, and each ASCII digit
// widens to one wchar_t.
std::wstring NumberText(int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::wstring(digits, end);
}

// Recurses into popups, so items at any depth get their texts; separators are left alone.
void ApplyShortcutTextsTo(wxMenu& menu, const ShortcutTable& table)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            ApplyShortcutTextsTo(*sub, table);
            continue;
        }
        std::wstring text = item->GetItemLabel().ToStdWstring();
        // Any old key text after the tab is cut first, so a label loses a shipped shortcut the
        // table does not list, e.g. "&Previous Move\tF3" becomes "&Previous Move".
        text = text.substr(0, text.find(L'\t'));
        // Only the first table entry for the command is shown; the break ignores later entries for
        // the same command.
        for (const ACCEL& accel : table.entries) {
            if (accel.cmd == item->GetId()) {
                const std::wstring keys = table.AccelText(accel);
                if (!keys.empty())
                    text += L"\t" + keys;
                break;
            }
        }
        // The label is set only when it differs from the current one.
        if (item->GetItemLabel().ToStdWstring() != text)
            item->SetItemLabel(wxString(text));
    }
}

} // namespace

// Each layout menu becomes one top-level menu; `stack` holds the popups now open, and its back is
// where entries go.
wxMenuBar* BuildMainMenuBar(const platform::StringTable& strings, const CommandImageLookup& images)
{
    auto* bar = new wxMenuBar;
    // Top-level captions use consecutive keys from kMenuKeyFirstMenu, one per layout menu in
    // order.
    int menuKey = kMenuKeyFirstMenu;
    for (const MenuDescription& description : MainMenuLayout()) {
        auto* top = new wxMenu;
        std::vector<wxMenu*> stack{top};
        for (const MenuEntry& entry : description.entries) {
            wxMenu& menu = *stack.back();
            // An entry opens a popup when it has a caption and a positive id; that id is also the
            // key for the popup's translated caption.
            if (!entry.popupCaption.empty() && entry.id > 0) {
                auto* popup = new wxMenu;
                menu.AppendSubMenu(popup, wxString(MenuKeyText(strings, entry.id, entry.popupCaption)));
                stack.push_back(popup);
            } else if (entry.id == kMenuPopupEnd) {
                // A popup end with no popup open is ignored, so the top menu is never popped.
                if (stack.size() > 1)
                    stack.pop_back();
            } else if (entry.id == kMenuSeparator) {
                menu.AppendSeparator();
            } else if (entry.id == kMenuRecentFiles) {
                // The recent-file slot starts as one disabled placeholder, which
                // UpdateRecentFileMenu later removes and replaces.
                menu.Append(NewMenuItem(menu, ID_FILE_MRU_FILE1,
                                        wxString(MenuKeyText(strings, ID_FILE_MRU_FILE1, L"Recent File"))))
                    ->Enable(false);
            } else if (entry.id == kMenuDisabledItem) {
                // Disabled-item entries take their text from the key kMenuKeyEncodingOther, with
                // the entry's caption as fallback, and get a wx-chosen id.
                menu.Append(wxID_ANY, wxString(MenuKeyText(strings, kMenuKeyEncodingOther, entry.popupCaption)))
                    ->Enable(false);
            } else {
                AppendCommand(menu, entry.id, strings, images);
            }
        }
        bar->Append(top, wxString(MenuKeyText(strings, menuKey++, description.caption)));
    }
    return bar;
}

// A flat menu in the order of `ids`, owned by the caller.
wxMenu* BuildCommandMenu(const std::vector<int>& ids, const platform::StringTable& strings,
                         const CommandImageLookup& images)
{
    auto* menu = new wxMenu;
    for (int id : ids)
        AppendCommand(*menu, id, strings, images);
    return menu;
}

// Depends on the layout: the Encoding popup is the last entry of the third top menu. The result is
// null when there are fewer than three menus or the third is empty, and GetSubMenu gives null if
// that last item is no popup.
wxMenu* FindEncodingMenu(wxMenuBar& bar)
{
    if (bar.GetMenuCount() < 3)
        return nullptr;
    wxMenu* advanced = bar.GetMenu(2);
    const std::size_t count = advanced->GetMenuItemCount();
    if (count == 0)
        return nullptr;
    return advanced->FindItemByPosition(count - 1)->GetSubMenu();
}

namespace {

// Adapts a wx menu to the sink interface, so the charset map can add items without knowing wx;
// each charset becomes a check item.
class WxEncodingMenuSink : public IEncodingMenuSink {
public:
    explicit WxEncodingMenuSink(wxMenu& menu) : menu_(menu) {}
    void AppendSeparator() override { menu_.AppendSeparator(); }
    void AppendItem(int commandId, const std::wstring& caption) override
    {
        menu_.Append(NewMenuItem(menu_, commandId, wxString(caption), {}, wxITEM_CHECK));
    }

private:
    wxMenu& menu_;
};

} // namespace

int FillEncodingMenu(wxMenu& encoding, int firstId, const platform::StringTable& strings, const MessageTexts& texts)
{
    // The sink lives only for this call and appends straight into `encoding`.
    WxEncodingMenuSink sink(encoding);
    return CharsetCodePageMap::Get().FillEncodingMenu(sink, firstId, strings, texts);
}

// Ranges map by offset where both key sets run in order: VK_F13 is VK_F1 + 12 and becomes WXK_F1 +
// 12, that is WXK_F13. Digits and capital letters have the same codes on both sides.
int WxKeyFromVirtualKey(std::uint16_t vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= VK_F1 && vk <= VK_F24)
        return WXK_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return WXK_NUMPAD0 + (vk - VK_NUMPAD0);
    // The rest map one by one, the OEM keys to plain punctuation characters; a key not listed
    // gives 0, which AcceleratorEntries drops.
    switch (vk) {
    case VK_BACK: return WXK_BACK;
    case VK_TAB: return WXK_TAB;
    case VK_RETURN: return WXK_RETURN;
    case VK_ESCAPE: return WXK_ESCAPE;
    case VK_SPACE: return WXK_SPACE;
    case VK_PRIOR: return WXK_PAGEUP;
    case VK_NEXT: return WXK_PAGEDOWN;
    case VK_END: return WXK_END;
    case VK_HOME: return WXK_HOME;
    case VK_LEFT: return WXK_LEFT;
    case VK_UP: return WXK_UP;
    case VK_RIGHT: return WXK_RIGHT;
    case VK_DOWN: return WXK_DOWN;
    case VK_INSERT: return WXK_INSERT;
    case VK_DELETE: return WXK_DELETE;
    case VK_PAUSE: return WXK_PAUSE;
    case VK_HELP: return WXK_HELP;
    case VK_MULTIPLY: return WXK_NUMPAD_MULTIPLY;
    case VK_ADD: return WXK_NUMPAD_ADD;
    case VK_SEPARATOR: return WXK_NUMPAD_SEPARATOR;
    case VK_SUBTRACT: return WXK_NUMPAD_SUBTRACT;
    case VK_DECIMAL: return WXK_NUMPAD_DECIMAL;
    case VK_DIVIDE: return WXK_NUMPAD_DIVIDE;
    case VK_OEM_1: return ';';
    case VK_OEM_PLUS: return '=';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PERIOD: return '.';
    case VK_OEM_2: return '/';
    case VK_OEM_3: return '`';
    case VK_OEM_4: return '[';
    case VK_OEM_5: return '\\';
    case VK_OEM_6: return ']';
    case VK_OEM_7: return '\'';
    default: return 0;
    }
}

std::vector<wxAcceleratorEntry> AcceleratorEntries(const ShortcutTable& table)
{
    std::vector<wxAcceleratorEntry> entries;
    for (const ACCEL& accel : table.entries) {
        // Each Windows modifier bit becomes the matching wx flag; FVIRTKEY itself adds none.
        int flags = wxACCEL_NORMAL;
        if (accel.fVirt & FCONTROL)
            flags |= wxACCEL_CTRL;
        if (accel.fVirt & FALT)
            flags |= wxACCEL_ALT;
        if (accel.fVirt & FSHIFT)
            flags |= wxACCEL_SHIFT;
        // Without FVIRTKEY the key is a character, taken as typed.
        const int key = (accel.fVirt & FVIRTKEY) ? WxKeyFromVirtualKey(accel.key) : accel.key;
        // Key 0 means there is no wx key (VK_LWIN, for example), so the entry is skipped instead
        // of binding a null key.
        if (key != 0)
            entries.emplace_back(flags, key, accel.cmd);
    }
    return entries;
}

void ApplyShortcutTexts(wxMenuBar& bar, const ShortcutTable& table)
{
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i)
        ApplyShortcutTextsTo(*bar.GetMenu(i), table);
}

void UpdateRecentFileMenu(wxMenu& file, const std::vector<std::wstring>& paths, int firstId, int maxFiles,
                          const std::wstring& placeholder)
{
    // Where the recent block starts: the first recent item, else just before the last separator.
    int position = -1;
    // Removes every item with an id in [firstId, firstId + maxFiles), including a placeholder at
    // firstId. It keeps the smallest position any of them held, so new items go where the old
    // block began.
    for (int id = firstId; id < firstId + maxFiles; ++id) {
        if (wxMenuItem* item = file.FindChildItem(id)) {
            const int at = file.GetMenuItems().IndexOf(item);
            if (position < 0 || at < position)
                position = at;
            file.Destroy(item);
        }
    }
    // No old item was found: use the last separator's position, or the end of the menu when it has
    // no separator.
    if (position < 0) {
        const auto& items = file.GetMenuItems();
        position = static_cast<int>(items.GetCount());
        for (int i = position - 1; i >= 0; --i) {
            if (items[i]->IsSeparator()) {
                position = i;
                break;
            }
        }
    }
    // With no files, a disabled placeholder at `firstId` keeps the spot, so the next call finds
    // and removes it.
    if (paths.empty()) {
        file.Insert(static_cast<std::size_t>(position), NewMenuItem(file, firstId, wxString(placeholder)))
            ->Enable(false);
        return;
    }
    // At most maxFiles paths are shown, numbered from 1 with a mnemonic; e.g. the second path
    // "/tmp/B&W.sgf" becomes "&2 /tmp/B&&W.sgf" with id firstId + 1.
    for (int i = 0; i < maxFiles && i < static_cast<int>(paths.size()); ++i) {
        std::wstring label = L"&" + NumberText(i + 1) + L" ";
        // A "&" in the path would be read as a mnemonic.
        for (wchar_t ch : paths[static_cast<std::size_t>(i)]) {
            if (ch == L'&')
                label += L'&';
            label += ch;
        }
        // Inserting at position + i keeps the files in list order.
        file.Insert(static_cast<std::size_t>(position + i), NewMenuItem(file, firstId + i, wxString(label)));
    }
}
