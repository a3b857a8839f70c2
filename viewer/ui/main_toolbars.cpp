/*
 * Builds the two dockable toolbars and keeps their layouts. A CToolBarEx takes the buttons it may
 * show from the toolbar resource, where the n-th non-zero command is image n. It starts with a
 * default set and rebuilds its tools through SetButtons whenever the layout or display options
 * change. Layouts go to and from the settings store as comma-separated command ids, with 0 for a
 * separator. Handlers bound in the constructor give status help and the pressed look and menus of
 * the two drop-down buttons, and Customize applies the dialog's choices.
 */
#include "viewer/ui/main_toolbars.h"

#include <algorithm>
#include <charconv>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/text_toolkit.h"
#include "viewer/layout/main_commands.h"
#include "viewer/model/options.h"
#include "viewer/ui/command_images.h"
#include "viewer/ui/main_menu.h"

namespace {

// Small picture size; large icons use 24.
constexpr int kImageSize = 16;
constexpr wchar_t kToolbarSection[] = L"Toolbars";

// Message texts of the toolbar captions.
constexpr int kCaptionIds[2] = {60211, 60212};

std::wstring ButtonLabel(int id, const platform::StringTable& strings)
{
    std::wstring label = CommandPrompt(strings, id, 2);
    if (label.empty()) {
        label = CommandCaption(strings, id);
        label = label.substr(0, label.find(L'\t'));
        label.erase(std::remove(label.begin(), label.end(), L'&'), label.end());
    }
    return label;
}

} // namespace

// Joins the ids with commas in decimal, e.g. {57600, 0, 57601} gives "57600,0,57601"; an empty
// list gives an empty string. Also formats the store key from a single control id.
std::wstring ToolbarLayoutText(const std::vector<int>& buttons)
{
    std::wstring text;
    for (int id : buttons) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
        if (!text.empty())
            text += L',';
        text.append(digits, end);
    }
    return text;
}

// Each comma-separated piece is parsed on its own; only pieces made wholly of digits that fit an
// int are kept.
std::vector<int> ParseToolbarLayoutText(std::wstring_view text)
{
    std::vector<int> buttons;
    for (const std::wstring_view piece : platform::SplitAt(text, L',')) {
        std::string narrow;
        for (wchar_t ch : piece)
            narrow += (ch >= L'0' && ch <= L'9') ? static_cast<char>(ch) : 'x';
        int id = -1;
        const auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), id);
        // A number too large for int fails with an error code and is dropped as well.
        if (ec == std::errc() && end == narrow.data() + narrow.size() && !narrow.empty())
            buttons.push_back(id);
    }
    return buttons;
}

CToolBarEx::CToolBarEx(wxWindow* parent, int index, const platform::StringTable& strings)
    : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_HORZ_LAYOUT),
      index_(index), strings_(strings)
{
    SetId(ControlId()); // after creation: wx asserts on ids from 0x7fff on
    SetToolBitmapSize(wxSize(kImageSize, kImageSize));
    // By their order, the non-zero resource commands give the picture of each image index;
    // available_ keeps the zeros too.
    const auto resource = ToolbarResource();
    for (int id : resource)
        if (id != 0)
            imageCommands_.push_back(id);
    available_.assign(resource.begin(), resource.end());
    defaults_ = TidyToolbar(resource, DefaultToolbarCommands(index));
    SetButtons(defaults_);
    SetName(index == 0 ? "MainToolbar" : "EditToolbar");
    // kCaptionIds has two entries, so `index` must be 0 or 1.
    const std::wstring caption = Options::Global().messageTexts.Text(kCaptionIds[index]);
    SetLabel(wxString(caption));
    Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CToolBarEx::OnDropDown, this);
    // Status field 0 shows the first line of the button's prompt while the pointer is over it.
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        wxAuiToolBarItem* item = FindToolByPosition(event.GetX(), event.GetY());
        // Empty space and separators count as id 0, which clears the help.
        const int id = item && item->GetKind() != wxITEM_SEPARATOR ? item->GetId() : 0;
        // helpShown_ holds the command whose help is shown, so moving within one button does not
        // redo the status text; 0 means none.
        if (id == helpShown_)
            return;
        helpShown_ = id;
        if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this)))
            frame->DoGiveHelp(id ? wxString(CommandPrompt(strings_, id, 0)) : wxString(), id != 0);
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        if (helpShown_ == 0)
            return;
        helpShown_ = 0;
        if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this)))
            frame->DoGiveHelp(wxString(), false);
    });
    // The drop-down buttons' pressed look is set only by UpdateDropDownTicks, so it is refreshed
    // on every idle pass.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        UpdateDropDownTicks();
    });
}

void CToolBarEx::UpdateDropDownTicks()
{
    // Only the two drop-down commands; those not on the bar are skipped.
    for (int id : {32878, 32994}) {
        if (FindTool(id) == nullptr)
            continue;
        // The event runs whatever update handlers it reaches from this bar, so the same rules
        // decide the pressed look.
        wxUpdateUIEvent update(id);
        update.SetEventObject(this);
        ProcessWindowEvent(update);
        // When no handler calls Check, the sticky state is left as it is; a repaint happens only
        // on a change.
        if (update.GetSetChecked() && GetToolSticky(id) != update.GetChecked()) {
            SetToolSticky(id, update.GetChecked());
            Refresh(false);
        }
    }
}

int CToolBarEx::ControlId() const
{
    return index_ == 0 ? kMainToolbarId : kEditToolbarId;
}

// Counts the non-zero resource entries before the command, the same order imageCommands_ was
// filled in; -1 when the resource lacks it.
int CToolBarEx::ImageIndex(int commandId) const
{
    int image = 0;
    for (int id : ToolbarResource()) {
        if (id == 0)
            continue;
        if (id == commandId)
            return image;
        ++image;
    }
    return -1;
}

void CToolBarEx::AddButton(int id)
{
    if (id == 0) {
        AddSeparator();
        return;
    }
    // A command without a resource picture is skipped without notice.
    const int image = ImageIndex(id);
    if (image < 0)
        return;
    const MainCommand* command = FindMainCommand(id);
    const bool dropDown = id == 32878 || id == 32994;
    // wx gives drop-downs to normal tools only: those two show their tick by looking pressed.
    const bool checkable = command != nullptr && command->checkable && !dropDown;
    AddTool(id, wxString(ButtonLabel(id, strings_)), Picture(image), wxNullBitmap,
            checkable ? wxITEM_CHECK : wxITEM_NORMAL, wxString(CommandPrompt(strings_, id, 1)),
            wxString(CommandPrompt(strings_, id, 0)), nullptr);
    if (dropDown)
        SetToolDropDown(id, true);
}

std::vector<int> CToolBarEx::Buttons() const
{
    std::vector<int> buttons;
    for (std::size_t i = 0; i < GetToolCount(); ++i) {
        // Separators are reported as 0, the form SetButtons and the layout text take.
        const wxAuiToolBarItem* item = const_cast<CToolBarEx*>(this)->FindToolByIndex(static_cast<int>(i));
        buttons.push_back(item->GetKind() == wxITEM_SEPARATOR ? 0 : item->GetId());
    }
    return buttons;
}

void CToolBarEx::SetButtons(const std::vector<int>& buttons)
{
    ClearTools();
    // Rebuilding drops per-button picture overrides, so each button shows its resource picture
    // again.
    shownImages_.clear();
    for (int id : buttons)
        if (id == 0 || std::find(available_.begin(), available_.end(), id) != available_.end())
            AddButton(id);
    Realize();
}

void CToolBarEx::RestoreState(platform::AppProfile& profile)
{
    // Store keys are the control id in decimal, with "Text" and "Icons" appended for the options;
    // the current options serve as defaults.
    const std::wstring entry = ToolbarLayoutText({ControlId()});
    SetOptions(profile.GetInt(kToolbarSection, entry + L"Text", textOption_),
               profile.GetInt(kToolbarSection, entry + L"Icons", iconOption_));
    const std::wstring text = profile.GetString(kToolbarSection, entry, L"");
    // A missing or empty entry keeps the creation defaults. The "-" saved for an emptied bar is
    // not empty, parses to no ids and so restores an empty bar.
    if (text.empty())
        return;
    std::vector<int> buttons = ParseToolbarLayoutText(text);
    // Ids the resource no longer offers are removed; separators stay.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [&](int id) {
                                     return id != 0 &&
                                            std::find(available_.begin(), available_.end(), id) == available_.end();
                                 }),
                  buttons.end());
    SetButtons(buttons);
}

void CToolBarEx::SaveState(platform::AppProfile& profile) const
{
    // An emptied bar stays empty: "-" holds no button but is not the missing entry.
    const std::vector<int> buttons = Buttons();
    profile.WriteString(kToolbarSection, ToolbarLayoutText({ControlId()}),
                        buttons.empty() ? std::wstring(L"-") : ToolbarLayoutText(buttons));
    profile.WriteInt(kToolbarSection, ToolbarLayoutText({ControlId()}) + L"Text", textOption_);
    profile.WriteInt(kToolbarSection, ToolbarLayoutText({ControlId()}) + L"Icons", iconOption_);
}

void CToolBarEx::OnDropDown(wxAuiToolBarEvent& event)
{
    // Clicks on the button part are left to normal tool handling.
    if (!event.IsDropDownClicked()) {
        event.Skip();
        return;
    }
    const int id = event.GetId();
    // 32878 opens the move-number menu, and the other drop-down the marker menu.
    const auto ids = id == 32878 ? MoveNumberMenu() : MarkerMenu();
    // A new menu is built for each click and freed after PopupMenu returns once the menu closes.
    std::unique_ptr<wxMenu> menu(BuildCommandMenu(std::vector<int>(ids.begin(), ids.end()), strings_));
    const wxRect rect = GetToolRect(id);
    PopupMenu(menu.get(), rect.GetBottomLeft());
}

void CToolBarEx::SetButtonImage(int commandId, int imageIndex)
{
    // Ignored for indexes outside the image list or commands not on the bar.
    if (imageIndex < 0 || imageIndex >= static_cast<int>(imageCommands_.size()) || FindTool(commandId) == nullptr)
        return;
    // No redraw when the picture already shown is asked for again.
    if (ShownImage(commandId) == imageIndex)
        return;
    SetToolBitmap(commandId, Picture(imageIndex));
    // Overrides are kept per command; a later one replaces the earlier.
    auto it =
        std::find_if(shownImages_.begin(), shownImages_.end(), [&](const auto& p) { return p.first == commandId; });
    if (it == shownImages_.end())
        shownImages_.emplace_back(commandId, imageIndex);
    else
        it->second = imageIndex;
    Refresh();
}

int CToolBarEx::ShownImage(int commandId) const
{
    // An override from SetButtonImage wins; otherwise the button's own resource image.
    for (const auto& [id, image] : shownImages_)
        if (id == commandId)
            return image;
    return ImageIndex(commandId);
}

wxBitmapBundle CToolBarEx::Picture(int imageIndex) const
{
    // imageIndex must be in range; the picture is 16 or 24 pixels after the icon option.
    return CommandImage(imageCommands_[static_cast<std::size_t>(imageIndex)], iconOption_ == 0 ? kImageSize : 24);
}

void CToolBarEx::SetOptions(int textOption, int iconOption)
{
    // Out-of-range values from the store or dialog are clamped, e.g. a stored text option of 5
    // becomes 2.
    textOption_ = std::clamp(textOption, 0, 2);
    iconOption_ = std::clamp(iconOption, 0, 1);
    // Both text bits are cleared first so a switch never leaves a stale one set.
    long style = GetWindowStyleFlag() & ~(wxAUI_TB_TEXT | wxAUI_TB_HORZ_TEXT);
    if (textOption_ == 0)
        style |= wxAUI_TB_TEXT;
    else if (textOption_ == 1)
        style |= wxAUI_TB_TEXT | wxAUI_TB_HORZ_TEXT;
    SetWindowStyleFlag(style);
    SetToolBitmapSize(iconOption_ == 0 ? wxSize(kImageSize, kImageSize) : wxSize(24, 24));
    // Rebuilding the same buttons redraws them at the new size, which Picture reads from
    // iconOption_.
    SetButtons(Buttons());
}

bool CToolBarEx::Customize()
{
    // customizeHook takes the place of ShowModal so tests can drive the dialog; in both cases a
    // refusal changes nothing.
    CToolbarCustomizeDlg dialog(*this, strings_);
    if (customizeHook) {
        if (!customizeHook(dialog))
            return false;
    } else if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    // Options are set before the buttons, so the chosen buttons are built at the final picture
    // size.
    SetOptions(dialog.TextOption(), dialog.IconOption());
    SetButtons(dialog.Chosen());
    return true;
}
