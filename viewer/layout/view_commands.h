#pragma once
// The view menu's and the edit toolbar's option toggles as pure rules: what each command changes in
// the options, what the document must do after it, and when the command is ticked. All of them are
// always enabled.
#include <optional>

class Options;
struct ViewOptions;

// What follows a toggle besides the option change.
struct ViewCommandEffect {
    bool notify = false;        // the engine's OnOptionsChanged
    bool branchMode = false;    // the tree view's branch mode, the board rebuilt, OnBoardChanged
    bool relayoutPanes = false; // the pane container lays its panes out again
    bool branchTip = false;     // the tip shown or hidden by the new option
    bool sound = false;         // the engine's soundOn follows playSound
};

// "All moves" for showMoveCount.
inline constexpr int kAllMoves = 10000;

// Numbers on for the last `count` moves.
void ShowLastMoves(ViewOptions& view, int count);
// Applies a toggle to the options; none for ids that are no toggle.
std::optional<ViewCommandEffect> ApplyViewCommand(int id, Options& options);
// Whether a toggle is ticked; none for ids that are no toggle.
std::optional<bool> ViewCommandTicked(int id, const Options& options);
