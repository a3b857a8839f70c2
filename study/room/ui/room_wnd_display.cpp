// The room window's analysis and display-option commands, its two pop-up menus and the
// board-properties dialog.
#include <string>
#include <string_view>

#include <wx/toplevel.h>
#include <wx/utils.h>

#include "study/data/app/helper_strings.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_start_up.h"
#include "study/room/ui/board_props_apply.h"
#include "study/room/ui/room_wnd.h"

// Command handlers on CRoomWnd forward the room's display and analysis commands to core_ and
// board_, and the matching update-UI handlers enable and tick menu items from their state. Ids in
// a consecutive range become values by subtracting the range's first id: 32870 to 32873 become
// info-flag bits 0 to 3, and 33017 to 33021 become move-number modes 0 to 4. Both pop-up menus are
// built by FillPopup from a constant id and caption table, then shown through TrackPopupMenu. The
// board-properties handler hands a copy of the board settings to the dialog and lets it preview on
// the board. It then either commits the values, saving them as the defaults if asked, or puts the
// saved settings back.
wxDEFINE_EVENT(EVT_ROOM_STATSREADY, wxCommandEvent);

namespace {

// Pairs a command id with the caption used when HelperStrings has no menu text for that id.
struct PopupEntry {
    int id;
    std::wstring_view caption;
};

// The ids are consecutive and in mode order, so OnMoveNumbers and OnUpdateMoveNumbers turn 33017
// into mode 0 and 33021 into mode 4.
constexpr PopupEntry kMoveNumberEntries[] = {
    {33017, L"不显示手数"},   {33018, L"显示最后一手"}, {33019, L"显示最后5手"},
    {33020, L"显示最后50手"}, {33021, L"显示所有手数"},
};

// Consecutive from 32870, so OnInfoFlag turns these ids into the bits 1, 2, 4 and 8 of
// core_->infoFlags.
constexpr PopupEntry kBoardPopupEntries[] = {
    {32870, L"显示解说信息"},
    {32871, L"显示全局知识库信息"},
    {32872, L"显示全局统计分析信息"},
    {32873, L"显示局部统计分析信息"},
};

// Every entry is ticked by an update rule. wx asserts on ids from 0x7fff on when an item is made
// with them, so the id is given afterwards.
template <std::size_t N>
void FillPopup(wxMenu& menu, const PopupEntry (&entries)[N])
{
    for (const PopupEntry& entry : entries) {
        // Text from HelperStrings wins over the table's caption whenever it returns one.
        const std::optional<std::wstring> text = HelperStrings().MenuText(static_cast<std::uint32_t>(entry.id));
        auto* item =
            new wxMenuItem(&menu, 0, wxString(text ? *text : std::wstring(entry.caption)), wxString(), wxITEM_CHECK);
        item->SetId(entry.id);
        menu.Append(item);
    }
}

// Returns the window's top-level parent, or the window itself when it has none.
wxWindow& MainFrameOf(wxWindow& window)
{
    wxWindow* top = wxGetTopLevelParent(&window);
    return top ? *top : window;
}

} // namespace

// Both pop-ups reach the screen only through this call, with the point already in the owner's
// client coordinates.
void CRoomWnd::TrackPopupMenu(wxWindow& owner, wxMenu& menu, const wxPoint& clientPoint)
{
    owner.PopupMenu(&menu, clientPoint);
}

void CRoomWnd::ShowMoveNumberMenu(const wxPoint& screenPoint)
{
    wxMenu menu;
    FillPopup(menu, kMoveNumberEntries);
    wxWindow& owner = MainFrameOf(*this);
    // The menu opens one pixel below the given screen point, in the main frame's coordinates: for
    // (400, 300) it opens at the frame's client point for (400, 301).
    TrackPopupMenu(owner, menu, owner.ScreenToClient(wxPoint(screenPoint.x, screenPoint.y + 1)));
}

void CRoomWnd::OnBoardRightClick(wxWindow& owner, const wxPoint& screenPoint)
{
    wxMenu menu;
    FillPopup(menu, kBoardPopupEntries);
    TrackPopupMenu(owner, menu, owner.ScreenToClient(screenPoint));
}

void CRoomWnd::OnBoardRClick(wxCommandEvent&)
{
    // This command has no position of its own, so the menu opens at the mouse's current screen
    // position and is owned by the main frame.
    OnBoardRightClick(MainFrameOf(*this), wxGetMousePosition());
}

void CRoomWnd::OnRightDown(wxMouseEvent& event)
{
    // The press is in this window's client coordinates, so it is turned into screen coordinates
    // first, and OnBoardRightClick then converts it to the owner's.
    OnBoardRightClick(*this, ClientToScreen(event.GetPosition()));
    // Skipping lets other handlers still see the right press after the menu has been shown.
    event.Skip();
}

void CRoomWnd::OnStatsReady(wxCommandEvent&)
{
    core_->OnStatsReady();
}

void CRoomWnd::OnSearchPattern(wxCommandEvent&)
{
    core_->SearchPattern();
}

void CRoomWnd::OnInfoFlag(wxCommandEvent& event)
{
    // For example, id 32872 toggles bit 1 << 2, that is 4.
    core_->ToggleInfoFlag(1 << (event.GetId() - 32870));
}

void CRoomWnd::OnUpdateInfoFlag(wxUpdateUIEvent& event)
{
    event.Enable(true);
    // Ticked while the item's bit is set in core_->infoFlags.
    event.Check((core_->infoFlags & (1 << (event.GetId() - 32870))) != 0);
}

void CRoomWnd::OnMoveNumbers(wxCommandEvent& event)
{
    // For example, 33019 selects mode 2.
    core_->SetMoveNumberMode(event.GetId() - 33017);
}

void CRoomWnd::OnUpdateMoveNumbers(wxUpdateUIEvent& event)
{
    event.Enable(true);
    // Exactly one of the five items is ticked, the one whose offset equals the current mode.
    event.Check(core_->moveNumbers == event.GetId() - 33017);
}

void CRoomWnd::OnNextMoveNumbers(wxCommandEvent&)
{
    core_->NextMoveNumberMode();
}

void CRoomWnd::OnOrientation(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case 33005: core_->ToggleFlipX(); break;
    case 32777: core_->ToggleFlipY(); break;
    case 32775: core_->ToggleTranspose(); break;
    case 33009: core_->RotateClockwise(); break;
    case 32779: core_->RotateCounterclockwise(); break;
    case 33006: core_->RestoreOrientation(); break;
    default: break;
    }
}

// The flip and transpose items are ticked when their state value is 1. 33006 is enabled only when
// the core reports a turned board, and it returns early so the final Enable(true) cannot override
// that. Any other id is simply enabled.
void CRoomWnd::OnUpdateOrientation(wxUpdateUIEvent& event)
{
    const CBoardCtrlState& state = board_->state;
    switch (event.GetId()) {
    case 33005: event.Check(state.flipX == 1); break;
    case 32777: event.Check(state.flipY == 1); break;
    case 32775: event.Check(state.transpose == 1); break;
    case 33006: event.Enable(core_->IsTurned()); return;
    default: break;
    }
    event.Enable(true);
}

void CRoomWnd::OnBoardProperties(wxCommandEvent&)
{
    BoardSettings& settings = board_->state.settings;
    // A full copy of the settings: the preview callback may change the live settings, and Cancel
    // puts this copy back.
    const BoardSettings saved = settings;
    BoardPropsValues values;
    values.showScale = settings.ShowScale;
    values.boardFrame = settings.ShowGraphBoardFrame;
    values.emphasizeBoard = settings.EmphasizeBoard;
    values.style = settings.BoardStyle;
    // The dialog sees GraphBoardLight shifted up by 128, and the commit below shifts it back, so a
    // brightness of 108 is stored as a light of -20.
    values.brightness = settings.GraphBoardLight + 128;
    const bool ok = core_->dialogs.BoardProperties(
        values, [this](const BoardPropsValues& shown) { ApplyBoardProps(*board_, shown); });
    if (ok) {
        settings.ShowScale = values.showScale;
        settings.ShowGraphBoardFrame = values.boardFrame;
        settings.EmphasizeBoard = values.emphasizeBoard;
        settings.BoardStyle = values.style;
        settings.GraphBoardLight = values.brightness - 128;
        // After the values are committed, the style's pictures are reloaded, the layout recomputed
        // and the board repainted, in that order.
        board_->LoadStyleResources();
        board_->RecalcLayout();
        board_->RedrawNow();
        if (values.saveAsDefault) {
            // The global defaults take the whole settings, and WriteBoardSettings then writes them
            // to the custom helper.ini.
            theBoardSettings = settings;
            WriteBoardSettings(CustomSettingsPath("helper.ini"));
        }
        return;
    }
    // Cancel takes back what the dialog showed on the board while it was open.
    const bool reload = settings.BoardStyle != saved.BoardStyle || settings.GraphBoardLight != saved.GraphBoardLight;
    settings = saved;
    if (reload)
        board_->LoadStyleResources();
    board_->RecalcLayout();
    board_->RedrawNow();
}

void CRoomWnd::OnSystemSettings(wxCommandEvent&)
{
    core_->EditSystemSettings();
}
