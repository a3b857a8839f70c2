/*
 * Builds the helper's menu bar and accelerator table from the command table, and gives each menu
 * command the picture it has on a toolbar. LoadFirstToolbar must come first: it resets the picture
 * size and both tables, and each later AddToolbar appends its buttons' pictures after the last.
 * The pairs in table_ point into images_ by index, so the two stay in step. BuildHelperMenuBar
 * walks each menu's entries with a stack of open popups and asks the icon helper for each
 * command's picture. Captions come from the language file's strings where it has them, else from
 * the built-in texts.
 */
#include "study/shell/helper_menus.h"

#include "platform/win32_types.h"
#include "study/shell/logic/helper_commands.h"
#include "study/shell/toolbar_images.h"

bool CIconMenuHelper::LoadFirstToolbar(int resourceId)
{
    // The toolbar is looked up before anything is cleared, so an unknown id leaves the existing
    // tables and size as they were.
    if (FindHelperToolbar(resourceId) == nullptr)
        return false;
    imageSize_ = wxSize(kToolImageSize, kToolImageSize);
    table_.clear();
    images_.clear();
    return AddToolbar(resourceId);
}

bool CIconMenuHelper::AddToolbar(int resourceId)
{
    const HelperToolbar* toolbar = FindHelperToolbar(resourceId);
    if (toolbar == nullptr)
        return false;
    for (int id : toolbar->buttons) {
        // The index is taken before the push on the next line, so it names the bitmap about to be
        // added; with 3 pictures already held, this button gets index 3.
        table_.emplace_back(id, static_cast<int>(images_.size()));
        images_.push_back(ToolbarImage(id));
    }
    return true;
}

int CIconMenuHelper::FindImage(int commandId) const
{
    // A linear scan that returns the first match, so a command found on two toolbars keeps the
    // picture of the one added first.
    for (const auto& [command, image] : table_)
        if (command == commandId)
            return image;
    return -1;
}

wxMenuItem* NewMenuItem(wxMenu& menu, int id, const wxString& label, const wxString& help, wxItemKind kind)
{
    auto* item = new wxMenuItem(&menu, 0, label, help, kind);
    item->SetId(id);
    return item;
}

std::wstring HelperCommandCaption(const platform::StringTable& strings, int commandId)
{
    // The language file's text wins; when neither it nor the command table knows the id, the
    // caption is empty.
    if (auto text = strings.MenuText(static_cast<std::uint32_t>(commandId)))
        return *text;
    if (const HelperCommand* c = FindHelperCommand(commandId))
        return std::wstring(c->caption);
    return {};
}

std::wstring HelperCommandTip(const platform::StringTable& strings, int commandId)
{
    return PlainCaption(HelperCommandCaption(strings, commandId));
}

std::wstring HelperMenuCaption(const platform::StringTable& strings, int key, std::wstring_view builtIn)
{
    if (auto text = strings.MenuText(static_cast<std::uint32_t>(key)))
        return *text;
    return std::wstring(builtIn);
}

namespace {

void AppendCommand(wxMenu& menu, int id, const platform::StringTable& strings, const CIconMenuHelper& icons)
{
    const HelperCommand* command = FindHelperCommand(id);
    // An id missing from the command table is treated as a plain item.
    const bool checkable = command != nullptr && command->checkable;
    wxMenuItem* item = NewMenuItem(menu, id, wxString(HelperCommandCaption(strings, id)),
                                   wxString(HelperCommandTip(strings, id)), checkable ? wxITEM_CHECK : wxITEM_NORMAL);
    // GTK takes an item's picture only before the item joins its menu.
    const int image = icons.FindImage(id);
    // Check items get no bitmap, and commands without a toolbar button (index -1) get none either.
    if (!checkable && image >= 0)
        item->SetBitmap(icons.Image(image));
    menu.Append(item);
}

int WxKey(std::uint16_t vk)
{
    // Digits and capital letters have the same codes in both key sets and pass through unchanged.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    // The 24 function keys map by offset: VK_F1 + 4 becomes WXK_F1 + 4, which is F5.
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return WXK_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_RETURN: return WXK_RETURN;
    case VK_HOME: return WXK_HOME;
    case VK_END: return WXK_END;
    // 0 marks a key with no wx equivalent; HelperAcceleratorEntries drops such entries.
    default: return 0;
    }
}

} // namespace

wxMenuBar* BuildHelperMenuBar(const platform::StringTable& strings, const CIconMenuHelper& icons)
{
    auto* bar = new wxMenuBar;
    for (const HelperMenu& description : HelperMenuLayout()) {
        auto* top = new wxMenu;
        // The back of the stack is the menu that new entries go into: a popup entry pushes its
        // submenu, and a popup end pops it.
        std::vector<wxMenu*> stack{top};
        for (const HelperMenuEntry& entry : description.entries) {
            wxMenu& menu = *stack.back();
            if (entry.id == kMenuPopup) {
                auto* popup = new wxMenu;
                menu.AppendSubMenu(popup, wxString(HelperMenuCaption(strings, entry.popupKey, entry.popupCaption)));
                stack.push_back(popup);
            } else if (entry.id == kMenuPopupEnd) {
                // The top menu is never popped, so a stray popup end is ignored rather than
                // emptying the stack.
                if (stack.size() > 1)
                    stack.pop_back();
            } else if (entry.id == kMenuSeparator) {
                menu.AppendSeparator();
            } else {
                AppendCommand(menu, entry.id, strings, icons);
            }
        }
        // The top menu is appended to the bar only after all of its entries and submenus are in
        // place.
        bar->Append(top, wxString(HelperMenuCaption(strings, description.key, description.caption)));
    }
    return bar;
}

std::vector<wxAcceleratorEntry> HelperAcceleratorEntries()
{
    std::vector<wxAcceleratorEntry> entries;
    for (const HelperAccel& accel : HelperAccelerators()) {
        const int key = WxKey(accel.key);
        // Accelerators whose key WxKey cannot map are skipped and produce no entry.
        if (key == 0)
            continue;
        // Each Windows modifier flag is translated to its wx counterpart, and any combination is
        // kept.
        int flags = wxACCEL_NORMAL;
        if (accel.flags & FCONTROL)
            flags |= wxACCEL_CTRL;
        if (accel.flags & FSHIFT)
            flags |= wxACCEL_SHIFT;
        if (accel.flags & FALT)
            flags |= wxACCEL_ALT;
        entries.emplace_back(flags, key, accel.command);
    }
    return entries;
}
