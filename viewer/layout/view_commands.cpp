/*
 * Applies the view menu's option toggles to Options and reports whether each is ticked, with one
 * switch in each direction over the same twenty command ids. ApplyViewCommand flips or sets one
 * field and returns the follow-up the caller must run, while ViewCommandTicked reads the same
 * fields back. Any other id gives nullopt from both. The move-number items share two fields,
 * showMoveNumber and showMoveCount, so turning numbers off keeps the count and turning them back
 * on restores it.
 */
#include "viewer/layout/view_commands.h"

#include "viewer/model/options.h"

// Sets both fields together, so a "last N" item also turns numbers on when they were off.
void ShowLastMoves(ViewOptions& view, int count)
{
    view.showMoveNumber = true;
    view.showMoveCount = count;
}

std::optional<ViewCommandEffect> ApplyViewCommand(int id, Options& options)
{
    ViewOptions& view = options.viewOptions;
    // One notify-only effect, returned by every ViewOptions case; the Options cases below build
    // their own.
    ViewCommandEffect notify;
    notify.notify = true;
    switch (id) {
    case 32878:
        view.showMoveNumber = !view.showMoveNumber;
        // A count of zero or less would show nothing, so turning numbers on then falls back to all
        // moves. A positive count from an earlier "last N" choice is kept.
        if (view.showMoveNumber && view.showMoveCount <= 0)
            view.showMoveCount = kAllMoves;
        return notify;
    // Only clears the flag: showMoveCount stays, and that is what the toggle above restores.
    case 32838: view.showMoveNumber = false; return notify;
    case 32842: ShowLastMoves(view, kAllMoves); return notify;
    case 32839: ShowLastMoves(view, 50); return notify;
    case 32840: ShowLastMoves(view, 10); return notify;
    case 32841: ShowLastMoves(view, 1); return notify;
    case 32792: view.boardBitmap = !view.boardBitmap; return notify;
    case 32794: view.showCoord = !view.showCoord; return notify;
    case 32877: view.showMarkers = !view.showMarkers; return notify;
    case 32930: view.showNextMoves = !view.showNextMoves; return notify;
    // Cycles 0, 1, 2, 3; from 3 it returns to 0, the unticked state.
    case 32920: view.rotate = (view.rotate + 1) % 4; return notify;
    case 32921: view.flipHorz = !view.flipHorz; return notify;
    case 32922: view.flipVert = !view.flipVert; return notify;
    case 32917: options.showBranchTip = !options.showBranchTip; return ViewCommandEffect{.branchTip = true};
    case 32905: options.branchMode = !options.branchMode; return ViewCommandEffect{.branchMode = true};
    case 33011: options.showTreePane = !options.showTreePane; return ViewCommandEffect{.relayoutPanes = true};
    case 33010: options.showCommentPane = !options.showCommentPane; return ViewCommandEffect{.relayoutPanes = true};
    // An empty effect, not nullopt: the id is handled, but nothing follows the change.
    case 32906: options.autoBranch = !options.autoBranch; return ViewCommandEffect{};
    case 32908: options.variantBranchFirst = !options.variantBranchFirst; return ViewCommandEffect{};
    case 32885: options.playSound = !options.playSound; return ViewCommandEffect{.sound = true};
    default: return std::nullopt;
    }
}

std::optional<bool> ViewCommandTicked(int id, const Options& options)
{
    const ViewOptions& view = options.viewOptions;
    // A "last N" item is ticked only when numbers are on and the count is exactly N. With numbers
    // off none is ticked, and with a count such as 30 none is ticked either.
    auto last = [&view](int count) { return view.showMoveNumber && view.showMoveCount == count; };
    switch (id) {
    case 32878: return view.showMoveNumber;
    case 32838: return !view.showMoveNumber;
    case 32842: return last(kAllMoves);
    case 32839: return last(50);
    case 32840: return last(10);
    case 32841: return last(1);
    case 32792: return view.boardBitmap;
    case 32794: return view.showCoord;
    // Inverted: this item is ticked while markers are hidden.
    case 32877: return !view.showMarkers;
    case 32930: return view.showNextMoves;
    // Any of the three turned states ticks the item.
    case 32920: return view.rotate != 0;
    case 32921: return view.flipHorz;
    case 32922: return view.flipVert;
    case 32917: return options.showBranchTip;
    case 32905: return options.branchMode;
    case 33011: return options.showTreePane;
    case 33010: return options.showCommentPane;
    case 32906: return options.autoBranch;
    case 32908: return options.variantBranchFirst;
    case 32885: return options.playSound;
    default: return std::nullopt;
    }
}
