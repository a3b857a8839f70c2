/*
 * Keeps the board control's state apart from any window: the position, a mask, the shown labels,
 * free texts, marks and frames, the orientation flags and the pixel layout. Each shown item
 * records whether it came from the node or only from the display. Node edits and the GetNode*
 * calls therefore touch node items only, while ClearDisplayItems drops only the others. The
 * orientation is held as flipX, flipY and transpose and turned into a CSymmetry type for each
 * mapping. ToDisplay and PointCentre go from model to screen, and HitTest and DisplayToPoint come
 * back through the inverse.
 */
#include "study/room/board_ctrl_state.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "study/data/record/symmetry.h"

namespace {

// Types 0..6 as flags (flip x, flip y, transpose); the identity is -1.
constexpr int kTypeFlags[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};

// Indexed by the current type + 1.
constexpr int kClockwise[8] = {4, 6, 2, 0, 5, 3, -1, 1};
// Each table gives the type after a quarter turn. From the identity (index 0), a clockwise turn
// gives 4, which sends (x, y) to (last - y, x), so the top-left corner moves to the top right. A
// counterclockwise turn from the identity gives 5. Turning back from 5 clockwise, or from 4
// counterclockwise, gives -1.
constexpr int kCounterclockwise[8] = {5, 2, 6, 1, 4, -1, 3, 0};

// The order in which AddNextLabel hands out one-character labels.
constexpr std::string_view kLabelAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*(){}[]:;<>?|/\\~";
static_assert(kLabelAlphabet.size() == 85);

// The text fits the 5-byte field with its terminator.
bool CopyText(const std::string& text, char (&field)[5])
{
    // At most four characters, so a terminator always fits; the memset also zeroes the bytes after
    // the text.
    if (text.size() > 4)
        return false;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), text.size());
    return true;
}

// Only node items at the point are removed; display items such as dead-stone marks stay.
template <typename Item>
bool RemoveNodeItemsAt(std::vector<ShownItem<Item>>& items, int point)
{
    const auto removed = std::erase_if(items, [point](const ShownItem<Item>& shown) {
        return shown.origin == ItemOrigin::Node && shown.item.point == point;
    });
    return removed > 0;
}

template <typename Item>
std::vector<Item> NodeItems(const std::vector<ShownItem<Item>>& items)
{
    std::vector<Item> out;
    for (const ShownItem<Item>& shown : items) {
        if (shown.origin == ItemOrigin::Node)
            out.push_back(shown.item);
    }
    return out;
}

template <typename Item>
void RemoveDisplayItems(std::vector<ShownItem<Item>>& items)
{
    std::erase_if(items, [](const ShownItem<Item>& shown) { return shown.origin == ItemOrigin::Display; });
}

// Carries the cursor past an edge to the opposite one: any value below 0 gives size - 1, and any
// value at or past size gives 0.
int Wrap(int value, int size)
{
    if (value < 0)
        return size - 1;
    if (value >= size)
        return 0;
    return value;
}

} // namespace

// Starts with no position and a mask of all 1s, which HasMask reads as no masked points.
CBoardCtrlState::CBoardCtrlState()
{
    position.Free();
    mask.Fill(1);
}

// Returns 1 even for an invalid board, which clears the position and the layout.
int CBoardCtrlState::SetBoard(const CBoard& board)
{
    const bool hadPosition = HasPosition();
    const int oldWidth = position.width;
    const int oldHeight = position.height;
    if (!board.IsValid()) {
        position.Free();
        ClearLayout();
        return 1;
    }
    position = board;
    // The mask is kept while the size stays the same, so masked points carry over to the next
    // board of that size.
    if (mask.width != board.width || mask.height != board.height || !mask.IsValid()) {
        mask.Resize(board.width, board.height);
        mask.Fill(1);
    }
    // The layout changes only with the size, so a new board of the same size reuses it.
    if (!hadPosition || oldWidth != board.width || oldHeight != board.height)
        RecalcLayout();
    return 1;
}

int CBoardCtrlState::HasMask() const
{
    // A 0 anywhere in the mask means some point is masked.
    return std::find(mask.points.begin(), mask.points.end(), 0) != mask.points.end() ? 1 : 0;
}

int CBoardCtrlState::AddMark(int point, int type, ItemOrigin origin)
{
    BoardMark mark;
    mark.point = point;
    mark.type = static_cast<std::int16_t>(type);
    marks_.push_back({mark, origin});
    return 1;
}

int CBoardCtrlState::AddLabel(int point, COLORREF colour, const std::string& text, ItemOrigin origin)
{
    BoardLabel label;
    if (!CopyText(text, label.text))
        return 0;
    label.point = point;
    label.colour = colour;
    labels_.push_back({label, origin});
    return 1;
}

int CBoardCtrlState::AddFreeText(int point, COLORREF colour, int faint, const std::string& text, ItemOrigin origin)
{
    BoardFreeText freeText;
    if (!CopyText(text, freeText.text))
        return 0;
    freeText.point = point;
    freeText.colour = colour;
    freeText.faint = faint ? 1 : 0;
    freeTexts_.push_back({freeText, origin});
    return 1;
}

int CBoardCtrlState::AddFrame(const BoardFrame& frame, ItemOrigin origin)
{
    frames_.push_back({frame, origin});
    return 1;
}

void CBoardCtrlState::AddNodeItems(const std::vector<BoardMark>& nodeMarks, const std::vector<BoardLabel>& nodeLabels,
                                   const std::vector<BoardFrame>& nodeFrames)
{
    for (const BoardMark& mark : nodeMarks)
        marks_.push_back({mark, ItemOrigin::Node});
    for (const BoardLabel& label : nodeLabels)
        labels_.push_back({label, ItemOrigin::Node});
    for (const BoardFrame& frame : nodeFrames)
        frames_.push_back({frame, ItemOrigin::Node});
}

// Matches items of either origin, as RemoveMark below also does.
int CBoardCtrlState::HasMark(int point, int type) const
{
    return std::any_of(marks_.begin(), marks_.end(),
                       [&](const ShownItem<BoardMark>& m) { return m.item.point == point && m.item.type == type; })
               ? 1
               : 0;
}

void CBoardCtrlState::RemoveMark(int point, int type)
{
    std::erase_if(marks_, [&](const ShownItem<BoardMark>& m) { return m.item.point == point && m.item.type == type; });
}

// Each point is listed once, in the order first seen, so the count is of points, not of marks.
int CBoardCtrlState::GetMarkPoints(int type, std::vector<int>& points) const
{
    points.clear();
    for (const ShownItem<BoardMark>& m : marks_) {
        if (m.item.type == type && std::find(points.begin(), points.end(), m.item.point) == points.end())
            points.push_back(m.item.point);
    }
    return static_cast<int>(points.size());
}

int CBoardCtrlState::ClearItems()
{
    labels_.clear();
    freeTexts_.clear();
    marks_.clear();
    frames_.clear();
    return 1;
}

// Takes the items by value and moves them in, replacing everything shown.
void CBoardCtrlState::RestoreItems(BoardItems items)
{
    labels_ = std::move(items.labels);
    freeTexts_ = std::move(items.freeTexts);
    marks_ = std::move(items.marks);
    frames_ = std::move(items.frames);
}

void CBoardCtrlState::ClearDisplayItems()
{
    RemoveDisplayItems(labels_);
    RemoveDisplayItems(freeTexts_);
    RemoveDisplayItems(marks_);
    RemoveDisplayItems(frames_);
}

int CBoardCtrlState::RemoveItemsAt(int point)
{
    bool removed = RemoveNodeItemsAt(labels_, point);
    // The call comes first in each || so that every list is cleared even after an earlier one
    // removed something. Frames are not touched.
    removed = RemoveNodeItemsAt(freeTexts_, point) || removed;
    removed = RemoveNodeItemsAt(marks_, point) || removed;
    return removed ? 1 : 0;
}

int CBoardCtrlState::SetLabel(int point, COLORREF colour, const std::string& text)
{
    // A text that cannot be held leaves the point as it was.
    if (text.size() > 4)
        return 0;
    RemoveItemsAt(point);
    return AddLabel(point, colour, text, ItemOrigin::Node);
}

int CBoardCtrlState::AddNextLabel(int point, COLORREF colour)
{
    // A click on a point that already holds a node item removes that item and adds no label.
    if (RemoveItemsAt(point))
        return 0;
    int highest = -1;
    // Only node labels of one character from the alphabet count. With "a" and "c" shown, the
    // highest index is 2 and "d" comes next; gaps are not filled.
    for (const ShownItem<BoardLabel>& shown : labels_) {
        const char* text = shown.item.text;
        if (shown.origin != ItemOrigin::Node || text[0] == '\0' || text[1] != '\0')
            continue;
        const auto at = kLabelAlphabet.find(text[0]);
        if (at != std::string_view::npos)
            highest = std::max(highest, static_cast<int>(at));
    }
    // Once the last character of the alphabet is in use, no label is added.
    if (highest + 1 >= static_cast<int>(kLabelAlphabet.size()))
        return 0;
    return AddLabel(point, colour, std::string(1, kLabelAlphabet[static_cast<std::size_t>(highest + 1)]),
                    ItemOrigin::Node);
}

int CBoardCtrlState::ToggleNodeMark(int point, int type)
{
    // A point holding any node label, free text or mark is cleared instead of marked.
    if (!RemoveItemsAt(point))
        AddMark(point, type, ItemOrigin::Node);
    return 1;
}

bool CBoardCtrlState::ToggleDeadGroup(int point)
{
    // Only stones, colour 1 or 2, have a group to mark.
    const int colour = position.GetPoint(point);
    if (colour != 1 && colour != 2)
        return false;
    std::vector<int> group;
    position.GetGroup(point, group);
    // The clicked stone decides: if it is marked, the marks come off the whole group.
    if (HasMark(point, kDeadStoneMark)) {
        for (int stone : group)
            RemoveMark(stone, kDeadStoneMark);
        return true;
    }
    // Scoring takes one prisoner per listed point: a stone is marked once.
    for (int stone : group) {
        if (!HasMark(stone, kDeadStoneMark))
            AddMark(stone, kDeadStoneMark, ItemOrigin::Display);
    }
    return true;
}

std::vector<BoardMark> CBoardCtrlState::GetNodeMarks() const
{
    return NodeItems(marks_);
}

std::vector<BoardLabel> CBoardCtrlState::GetNodeLabels() const
{
    return NodeItems(labels_);
}

std::vector<BoardFrame> CBoardCtrlState::GetNodeFrames() const
{
    return NodeItems(frames_);
}

// Only stores the size; the layout picks it up at the next RecalcLayout.
void CBoardCtrlState::SetClientSize(int width, int height)
{
    clientWidth_ = width;
    clientHeight_ = height;
}

// A transpose swaps display columns and rows: a board 13 wide and 9 high shows 9 columns and 13
// rows.
int CBoardCtrlState::DisplayColumns() const
{
    return transpose ? position.height : position.width;
}

int CBoardCtrlState::DisplayRows() const
{
    return transpose ? position.width : position.height;
}

int CBoardCtrlState::RecalcLayout()
{
    ClearLayout();
    // Returns 0 with the layout cleared when there is no position or the client area is under 10
    // pixels on a side.
    if (!HasPosition() || clientWidth_ < 10 || clientHeight_ < 10)
        return 0;
    const int left = 2;
    const int top = 2;
    int right = clientWidth_ - 2;
    int bottom = clientHeight_ - 2;
    double ux = DisplayColumns();
    double uy = DisplayRows();
    double f = 0.5;
    int extra = 0;
    if (settings.BoardStyle != 2) {
        ux += 0.6;
        uy += 0.6;
        f = 0.8;
        right -= 3;
        bottom -= 3;
        extra += 3;
    }
    if (settings.ShowScale == 1) {
        ux += 0.3;
        uy += 0.3;
        right -= 2;
        bottom -= 2;
        extra += 2;
    }
    // Take a 400x400 client and a 19x19 board, with a style other than 2 and the scale on. Then
    // right = bottom = 393 and ux = 19.9, so cell = 391 / 19.9 = 19. The margin is 2 + (391 - (378
    // + 5)) / 2 = 6, firstX = 6 + 15.2 = 21, and lastX = 21 + 19 * 18 = 363.
    const int cell = static_cast<int>(std::min((right - left) / ux, (bottom - top) / uy));
    if (cell <= 0)
        return 0;
    const int marginX = left + (right - left - (static_cast<int>(cell * ux) + extra)) / 2;
    const int marginY = top + (bottom - top - (static_cast<int>(cell * uy) + extra)) / 2;
    layout.cell = cell;
    layout.firstX = static_cast<int>(marginX + cell * f);
    layout.firstY = static_cast<int>(marginY + cell * f);
    layout.lastX = layout.firstX + cell * (DisplayColumns() - 1);
    layout.lastY = layout.firstY + cell * (DisplayRows() - 1);
    return 1;
}

// Returns the display index, row by row over DisplayColumns, or -1 for a point off the board.
int CBoardCtrlState::ToDisplay(int point) const
{
    if (!HasPosition() || !position.IsOnBoard(point))
        return -1;
    const int type = GetOrientation();
    if (type < 0)
        return point;
    CSymmetry symmetry(position.width, position.height);
    symmetry.SetType(type);
    return symmetry.TransformPos(point);
}

int CBoardCtrlState::PointCentre(int point, int& x, int& y) const
{
    // Without a layout (cell 0) there is no centre to give.
    const int shown = layout.cell > 0 ? ToDisplay(point) : -1;
    if (shown < 0)
        return 0;
    // The display index splits into column and row by the display width, which differs from the
    // model width under a transpose.
    x = layout.firstX + layout.cell * (shown % DisplayColumns());
    y = layout.firstY + layout.cell * (shown / DisplayColumns());
    return 1;
}

int CBoardCtrlState::PointRect(int point, RECT& rect) const
{
    int x = 0;
    int y = 0;
    if (!PointCentre(point, x, y))
        return 0;
    const int half = layout.cell / 2;
    rect = {x - half, y - half, x + half, y + half};
    return 1;
}

int CBoardCtrlState::HitTest(int px, int py) const
{
    // Rounds to the nearest line: with cell 19 and firstX 21, px = 35 gives (35 - 21 + 9) / 19 =
    // 1.
    const int cell = layout.cell;
    if (cell <= 0 || !HasPosition())
        return -1;
    // Integer division truncates toward zero: up to a cell beyond the first line still gives 0.
    const int column = (px - layout.firstX + cell / 2) / cell;
    const int row = (py - layout.firstY + cell / 2) / cell;
    // DisplayToPoint turns a column or row outside the display into -1.
    return DisplayToPoint(column, row);
}

int CBoardCtrlState::DisplayToPoint(int column, int row) const
{
    const int columns = DisplayColumns();
    if (!HasPosition() || column < 0 || row < 0 || column >= columns || row >= DisplayRows())
        return -1;
    const int shown = column + row * columns;
    const int type = GetOrientation();
    if (type < 0)
        return shown;
    CSymmetry symmetry(position.width, position.height);
    symmetry.SetType(type);
    // The inverse maps a display index back to the model. On a board that is not square, it reads
    // the index over the swapped width, as ToDisplay wrote it.
    symmetry.inverse = 1;
    return symmetry.TransformPos(shown);
}

// Any nonzero flag counts as set. No flags gives -1, since no row of kTypeFlags is all 0.
int CBoardCtrlState::GetOrientation() const
{
    for (int type = 0; type < 7; ++type) {
        if (kTypeFlags[type][0] == (flipX ? 1 : 0) && kTypeFlags[type][1] == (flipY ? 1 : 0) &&
            kTypeFlags[type][2] == (transpose ? 1 : 0))
            return type;
    }
    return -1;
}

void CBoardCtrlState::SetOrientationKeepingLayout(int type)
{
    flipX = flipY = transpose = 0;
    // Types outside 0..6 leave every flag 0, which is the identity.
    if (type < 0 || type > 6)
        return;
    flipX = kTypeFlags[type][0];
    flipY = kTypeFlags[type][1];
    transpose = kTypeFlags[type][2];
}

void CBoardCtrlState::SetOrientation(int type)
{
    const int columns = DisplayColumns();
    const int rows = DisplayRows();
    SetOrientationKeepingLayout(type);
    // Only a change in display size needs a new layout, and that happens only with a transpose on
    // a board that is not square.
    if (DisplayColumns() != columns || DisplayRows() != rows)
        RecalcLayout();
}

void CBoardCtrlState::RotateClockwise()
{
    // GetOrientation returns -1..6, so the index runs 0..7.
    SetOrientation(kClockwise[GetOrientation() + 1]);
}

void CBoardCtrlState::RotateCounterclockwise()
{
    SetOrientation(kCounterclockwise[GetOrientation() + 1]);
}

bool CBoardCtrlState::StepCursor(int dx, int dy)
{
    if (!HasPosition())
        return false;
    int x = -1;
    int y = -1;
    // The cursor moves in model coordinates, so dx and dy follow the board's x and y whatever the
    // orientation.
    position.PosToXY(cursorPoint, x, y);
    x = Wrap(x + dx, position.width);
    y = Wrap(y + dy, position.height);
    cursorPoint = x + y * position.width;
    return true;
}

void CBoardCtrlState::BeginDrag(int x, int y)
{
    dragging = 1;
    dragX_ = x;
    dragY_ = y;
    selectionRect = {x, y, x, y};
}

void CBoardCtrlState::DragTo(int x, int y)
{
    // The rectangle is normalised so that left <= right and top <= bottom, whichever way the drag
    // went.
    selectionRect = {std::min(dragX_, x), std::min(dragY_, y), std::max(dragX_, x), std::max(dragY_, y)};
}

void CBoardCtrlState::EndDrag(int x, int y)
{
    // The last point is applied before dragging ends, so the selection includes it.
    DragTo(x, y);
    dragging = 0;
}
