#pragma once
// Everything the Helper's board window knows apart from its pictures: the shown position and mask,
// the items drawn on it, the layout in pixels, the orientation, the keyboard cursor and the
// selection drag. The window (study/room/ui/board_ctrl.h) only feeds it sizes and input.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32_types.h"
#include "study/data/app/settings_files.h"
#include "study/data/base/board_model.h"
#include "study/data/record/game_node.h"

// A statistics letter or other short text on a point; never stored in a node.
struct BoardFreeText {
    bool operator==(const BoardFreeText&) const = default;

    std::int32_t point = -1;
    COLORREF colour = 0;
    char text[5] = {}; // up to 4 bytes in the record's code page and a zero
    std::uint8_t faint = 0;
};

// Mark types the control draws beyond the node's 0..4.
inline constexpr int kBlackTerritoryMark = 5;
inline constexpr int kWhiteTerritoryMark = 6;
inline constexpr int kDeadStoneMark = 4;

// A node item is one of the shown node's marks, labels and frames, copied in by the owner and
// written back to the node from here; a display item is only shown (move numbers, branch letters,
// statistics, dead stones, territory) and never reaches a node.
enum class ItemOrigin { Node, Display };

template <typename Item>
struct ShownItem {
    bool operator==(const ShownItem&) const = default;

    Item item;
    ItemOrigin origin;
};

// Every item of both origins, as taken out while the count shows its territory marks.
struct BoardItems {
    bool operator==(const BoardItems&) const = default;

    std::vector<ShownItem<BoardLabel>> labels;
    std::vector<ShownItem<BoardFreeText>> freeTexts;
    std::vector<ShownItem<BoardMark>> marks;
    std::vector<ShownItem<BoardFrame>> frames;
};

// The outermost grid lines and the cell size in pixels; all 0 when there is no layout.
struct BoardLayout {
    bool operator==(const BoardLayout&) const = default;

    int firstX = 0;
    int firstY = 0;
    int lastX = 0;
    int lastY = 0;
    int cell = 0;
};

class CBoardCtrlState {
public:
    CBoardCtrlState();

    // Position and mask. The control starts with no position: nothing maps and no key posts.
    int SetBoard(const CBoard& board);
    bool HasPosition() const { return position.IsValid(); }
    int HasMask() const;

    // Items. Texts are bytes in the record's code page; more than 4 bytes are refused (0).
    int AddMark(int point, int type, ItemOrigin origin = ItemOrigin::Display);
    int AddLabel(int point, COLORREF colour, const std::string& text, ItemOrigin origin = ItemOrigin::Display);
    int AddFreeText(int point, COLORREF colour, int faint, const std::string& text,
                    ItemOrigin origin = ItemOrigin::Display);
    int AddFrame(const BoardFrame& frame, ItemOrigin origin = ItemOrigin::Display);
    // Appends a node's items as they are, in their order.
    void AddNodeItems(const std::vector<BoardMark>& nodeMarks, const std::vector<BoardLabel>& nodeLabels,
                      const std::vector<BoardFrame>& nodeFrames);
    int HasMark(int point, int type) const;                      // of either origin
    void RemoveMark(int point, int type);                        // of either origin
    int GetMarkPoints(int type, std::vector<int>& points) const; // each point once, in list order
    int ClearItems();
    void ClearDisplayItems();
    BoardItems SaveItems() const { return {labels_, freeTexts_, marks_, frames_}; }
    // Replaces every item with the saved ones.
    void RestoreItems(BoardItems items);

    // The editing operations act on node items only: display items stay and are not counted.
    int RemoveItemsAt(int point);
    int SetLabel(int point, COLORREF colour, const std::string& text);
    int AddNextLabel(int point, COLORREF colour = 0xFF0000);
    int ToggleCircle(int point) { return ToggleNodeMark(point, 0); }
    int ToggleCross(int point) { return ToggleNodeMark(point, 1); }
    int ToggleSquare(int point) { return ToggleNodeMark(point, 2); }
    int ToggleTriangle(int point) { return ToggleNodeMark(point, 3); }
    // Marks or unmarks the group at the point as dead, one display mark a stone; true when changed.
    bool ToggleDeadGroup(int point);

    // The node items in list order, for storing in the node.
    std::vector<BoardMark> GetNodeMarks() const;
    std::vector<BoardLabel> GetNodeLabels() const;
    std::vector<BoardFrame> GetNodeFrames() const;
    const std::vector<ShownItem<BoardMark>>& Marks() const { return marks_; }
    const std::vector<ShownItem<BoardLabel>>& Labels() const { return labels_; }
    const std::vector<ShownItem<BoardFreeText>>& FreeTexts() const { return freeTexts_; }
    const std::vector<ShownItem<BoardFrame>>& Frames() const { return frames_; }

    // Layout over the client size the window last reported.
    void SetClientSize(int width, int height);
    int RecalcLayout();
    void ClearLayout() { layout = BoardLayout(); }
    // Columns and rows on the screen: the board's, exchanged under a transposing orientation.
    int DisplayColumns() const;
    int DisplayRows() const;
    int PointCentre(int point, int& x, int& y) const;
    int PointRect(int point, RECT& rect) const;
    int HitTest(int px, int py) const;
    // The model point drawn in a display column and row, or -1.
    int DisplayToPoint(int column, int row) const;

    // Orientation: the symmetry type -1..6 of the three flags.
    int GetOrientation() const;
    void SetOrientation(int type);
    void RotateClockwise();
    void RotateCounterclockwise();

    // The keyboard cursor steps in model coordinates and wraps to the far edge; false when there
    // is no position to step on.
    bool StepCursor(int dx, int dy);

    // The selection drag in pixels; the rectangle is the normalised span from the press.
    void BeginDrag(int x, int y);
    void DragTo(int x, int y);
    void EndDrag(int x, int y);

    BoardSettings settings{0, 1, 1, 1, 0};
    BoardLayout layout;
    int cursorPoint = 0;
    int keyboardCursor = 1;
    CBoard position;
    CBoard mask; // 1 shown, 0 hidden; the position's dimensions
    int hideStones = 0;
    int selectionMode = 0;
    int dragging = 0;
    RECT selectionRect{0, 0, 0, 0};
    int transpose = 0;
    int flipX = 0;
    int flipY = 0;
    int showNodeItems = 1; // node items are drawn only while set
    int codePage = 936;    // of label and free-text bytes

private:
    int ToggleNodeMark(int point, int type);
    // The point's display index (column + row * DisplayColumns()), or -1.
    int ToDisplay(int point) const;
    void SetOrientationKeepingLayout(int type);

    std::vector<ShownItem<BoardLabel>> labels_;
    std::vector<ShownItem<BoardFreeText>> freeTexts_;
    std::vector<ShownItem<BoardMark>> marks_;
    std::vector<ShownItem<BoardFrame>> frames_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int dragX_ = 0;
    int dragY_ = 0;
};
