#pragma once
// The main window's commands as data: caption and prompt of each command id, the layout of the menu
// bar, the two drop-down menus, the toolbar resource and the buttons each toolbar keeps. No wx.
#include <span>
#include <string_view>
#include <vector>

struct MainCommand {
    int id;
    std::wstring_view caption; // menu text, shortcut after a tab as shipped
    std::wstring_view prompt;  // "status text\ntool tip\nbutton label", any part may be missing
    bool checkable;            // some update rule ticks it
};

// Every command of the menus and toolbars, one row each.
std::span<const MainCommand> MainCommands();
// The row of `id`, or null.
const MainCommand* FindMainCommand(int id);
// Line `index` (0 status, 1 tool tip, 2 button label) of a prompt; empty when missing.
std::wstring_view PromptLine(std::wstring_view prompt, int index);

// Keys of the language file's [menu] texts that name no command: the menus of the bar by
// position (1 to 8), the popups inside them and the Encoding popup's disabled "Other".
inline constexpr int kMenuKeyFirstMenu = 1;
inline constexpr int kMenuKeyEncoding = 9;
inline constexpr int kMenuKeyMoveNumbers = 10;
inline constexpr int kMenuKeyLanguage = 11;
inline constexpr int kMenuKeyEncodingOther = 12;

// Pseudo ids of the menu layout.
inline constexpr int kMenuSeparator = 0;
inline constexpr int kMenuRecentFiles = -1; // where the recent files go
inline constexpr int kMenuPopupEnd = -2;    // closes the innermost popup
inline constexpr int kMenuDisabledItem = -3;

// One entry of a menu: a command id, a pseudo id, or the start of a popup (popupCaption set, the
// id its [menu] key).
struct MenuEntry {
    int id;
    std::wstring_view popupCaption = {};
};

struct MenuDescription {
    std::wstring_view caption;
    std::vector<MenuEntry> entries;
};

// The menu bar, menus in order; the Encoding popup is last in the third menu and holds only its
// disabled "Other" item (the charsets are added at creation).
const std::vector<MenuDescription>& MainMenuLayout();
// Drop-down menus of the toolbar buttons 32878 (menu 178) and 32994 (menu 177).
std::span<const int> MoveNumberMenu();
std::span<const int> MarkerMenu();

inline constexpr int kEncodingFirstId = 33100;
inline constexpr int kEncodingLastId = 33199;
inline constexpr int kMainToolbarId = 59392;
inline constexpr int kStatusBarId = 59393;
inline constexpr int kEditToolbarId = 58114;

// The buttons of toolbar resource 168, 0 for a separator.
std::span<const int> ToolbarResource();
// The commands each toolbar keeps after creation (0 main, 1 edit).
std::span<const int> DefaultToolbarCommands(int toolbar);
// The resource reduced to `keep`, separators tidied: none first, none last, never two together.
std::vector<int> TidyToolbar(std::span<const int> buttons, std::span<const int> keep);
