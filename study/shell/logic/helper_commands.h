#pragma once
// The Helper's command table: every command of the main menu and the toolbars with its built-in
// (Simplified Chinese) caption, whether an update rule ever ticks it, the menu bar's layout, the
// five toolbars' buttons, and the accelerator table the captions' shortcut texts describe.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HelperCommand {
    int id;
    std::wstring_view caption; // "\t" and the shortcut text where the command has one
    bool checkable;
};

// The command's row, or null.
const HelperCommand* FindHelperCommand(int id);
const std::vector<HelperCommand>& HelperCommands();

// The menu bar: each menu's language-file key (1 to 7), its built-in caption and its entries.
// An entry is a command id, kMenuSeparator, or a popup: kMenuPopup with its caption and key,
// its entries, then kMenuPopupEnd.
inline constexpr int kMenuSeparator = 0;
inline constexpr int kMenuPopup = -1;
inline constexpr int kMenuPopupEnd = -2;
struct HelperMenuEntry {
    int id;
    std::wstring_view popupCaption = {};
    int popupKey = 0;
};
struct HelperMenu {
    int key;
    std::wstring_view caption;
    std::vector<HelperMenuEntry> entries;
};
const std::vector<HelperMenu>& HelperMenuLayout();

// The five toolbars in creation order, each with its resource id and buttons (no separators).
inline constexpr int kMainToolbar = 128;
inline constexpr int kPlayToolbar = 166;
inline constexpr int kTrainingToolbar = 136;
inline constexpr int kReplayToolbar = 170;
inline constexpr int kEditToolbar = 171;
struct HelperToolbar {
    int resourceId;
    std::vector<int> buttons;
};
const std::vector<HelperToolbar>& HelperToolbars();
const HelperToolbar* FindHelperToolbar(int resourceId);

// The caption without its shortcut and without "&" marks: the tool tip and the status text.
std::wstring PlainCaption(std::wstring_view caption);

// One accelerator: FCONTROL/FSHIFT/FALT flags and a virtual-key code.
struct HelperAccel {
    std::uint8_t flags;
    std::uint16_t key;
    int command;
    bool operator==(const HelperAccel&) const = default;
};
// The key of a shortcut text ("Ctrl+F3", "F7", "Ctrl+Enter", "Ctrl+End"); none for a text it
// does not know.
std::optional<HelperAccel> ParseShortcutText(std::wstring_view text, int command);
// Accelerator table 128: one entry for each command whose built-in caption shows a shortcut.
std::vector<HelperAccel> HelperAccelerators();
