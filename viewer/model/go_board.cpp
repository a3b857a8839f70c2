/*
 * Replays a game tree onto a board of packed cells and derives what a viewer shows: stones,
 * captures, markup, move numbers and a territory count. SetTree sizes the board from the root's
 * SZ. ReplayTo clears the board and walks a path, playing each node through PlayNextNode and
 * ApplyNode. Captures, passes and erasures are logged in removedStones for prisoner counts and
 * figure redraws. BuildOverlay, ToggleDeadGroup and CountScore then read the cells, and the flood
 * fills share searchQueue and the marks set up by BeginSearch.
 */
#include "viewer/model/go_board.h"

#include <algorithm>

#include "viewer/model/options.h"

namespace {

constexpr int kDefaultSize = 19;
constexpr int kMinSize = 2;
constexpr int kMaxSize = 25;

// Clamps one board side: values below 2 fall back to 19 and values above 25 are cut to 25. So 1
// gives 19, 13 stays 13 and 30 gives 25.
int BoardAxis(int value)
{
    if (value < kMinSize)
        return kDefaultSize;
    return std::min(value, kMaxSize);
}

const PointValue* PointOf(const Property& property)
{
    return dynamic_cast<const PointValue*>(property.value.get());
}

// Packs the property row into the upper 16 bits and the move number into the lower 16. Only the
// low 16 bits of the move survive, so move 65537 reads back as 1. A cell of 0 is treated
// throughout as an empty point.
std::uint32_t CellValue(int row, int move)
{
    return static_cast<std::uint32_t>(row) << 16 | (static_cast<std::uint32_t>(move) & 0xFFFF);
}

int MoveOfCell(std::uint32_t cell)
{
    return static_cast<int>(cell & 0xFFFF);
}

// Any row that is not a markup row gives MARKUP_NONE, which BuildOverlay uses to skip the
// property.
int MarkupOfRow(int row)
{
    switch (row) {
    case PROP_CR: return MARKUP_CIRCLE;
    case PROP_TR: return MARKUP_TRIANGLE;
    case PROP_SQ: return MARKUP_SQUARE;
    case PROP_MA: return MARKUP_CROSS;
    case PROP_TB: return MARKUP_BLACK_TERRITORY;
    case PROP_TW: return MARKUP_WHITE_TERRITORY;
    case PROP_LB: return MARKUP_LABEL;
    default: return MARKUP_NONE;
    }
}

} // namespace

bool CDeadStones::Contains(int x, int y) const
{
    return std::any_of(points.begin(), points.end(), [x, y](const StonePoint& p) { return p.x == x && p.y == y; });
}

void GoBoard::SetTree(GameTree* tree)
{
    root = tree;
    int columns = kDefaultSize;
    int rows = kDefaultSize;
    // A null tree, or a root without a point-valued SZ, keeps the 19 by 19 default; every size
    // then passes through BoardAxis.
    if (const Property* size = tree ? tree->FindRootProperty(PROP_SZ) : nullptr)
        if (const PointValue* value = PointOf(*size)) {
            columns = value->x;
            rows = value->y;
        }
    cx = BoardAxis(columns);
    cy = BoardAxis(rows);
    // resize only zeroes cells added by growth; cells that remain keep their old values until
    // Clear, which ReplayTo calls first.
    cells.resize(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), 0);
    if (overlayWidth != cx || overlayHeight != cy) {
        overlay.assign(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), OverlayEntry{});
        overlayWidth = cx;
        overlayHeight = cy;
    } else {
        for (OverlayEntry& entry : overlay)
            entry = OverlayEntry{};
    }
    moveCount = 0;
    lastMove = BoardPoint{};
}

void GoBoard::Clear()
{
    std::fill(cells.begin(), cells.end(), 0);
    removedStones.Clear();
    for (OverlayEntry& entry : overlay) {
        entry.kind = MARKUP_NONE;
        entry.data = 0;
        entry.text.clear();
    }
    moveCount = 0;
    lastMove = BoardPoint{};
    mnActive = false;
    // The side to move starts from the global white-first option; each later B or W then hands the
    // move to the other colour.
    blackToPlay = !Options::Global().whiteFirst;
    lastCaptured = 0;
}

bool GoBoard::ReplayTo(const PlayPath& path)
{
    Clear();
    if (!root)
        return true;
    const Options& options = Options::Global();
    // In branch mode, or with the option off, numbering is never restarted on entering a side
    // branch.
    const bool renumberBranches = options.viewOptions.autoSetMNinBranch && !options.branchMode;
    NodePos cursor{root, -1};
    const std::size_t levels = path.childIndices.size();
    for (std::size_t level = 0; level <= levels; ++level) {
        // Level 0 is the root's own sequence; level i > 0 takes child path[i - 1].
        if (level > 0) {
            const int child = path.childIndices[level - 1];
            auto& children = cursor.tree->children;
            // An out-of-range child index stops the replay there. The board keeps everything
            // played so far, and the call still returns true.
            if (child < 0 || static_cast<std::size_t>(child) >= children.size())
                return true;
            cursor.tree = children[static_cast<std::size_t>(child)].get();
            // Entering any child but the first restarts the displayed numbers at 1 from the next
            // move to be played.
            if (renumberBranches && child > 0) {
                mnActive = true;
                mnValue = 1;
                mnMove = moveCount + 1;
            }
        }
        cursor.index = -1;
        if (level < levels) {
            // With cursor.index at -1, nodes.size() calls play exactly this sequence's own nodes
            // and never step into a child.
            for (std::size_t i = 0; i < cursor.tree->nodes.size(); ++i)
                PlayNextNode(cursor);
        } else {
            // On the last level, plays nodeIndex + 1 nodes. Past the end of the sequence,
            // PlayNextNode follows first children, and the loop stops early once no node is left.
            for (int j = 0; j <= path.nodeIndex; ++j)
                if (!PlayNextNode(cursor))
                    break;
        }
    }
    return true;
}

bool GoBoard::PlayNextNode(NodePos& cursor, bool* playedMove)
{
    if (playedMove)
        *playedMove = false;
    GameTree* tree = cursor.tree;
    int index = cursor.index;
    if (!tree)
        return false;
    // Steps over a finished sequence into its first child, repeating through empty sequences. When
    // no child is left it returns false and leaves the cursor as it was.
    while (static_cast<std::size_t>(index + 1) >= tree->nodes.size()) {
        if (tree->children.empty())
            return false;
        tree = tree->children.front().get();
        index = -1;
    }
    cursor = NodePos{tree, index + 1};
    ApplyNode(*tree->nodes[static_cast<std::size_t>(cursor.index)], playedMove);
    return true;
}

void GoBoard::ApplyNode(const Node& node, bool* playedMove)
{
    for (const auto& property : node) {
        const int row = property->row;
        switch (row) {
        case PROP_B:
        case PROP_W: {
            const PointValue* point = PointOf(*property);
            // A B or W without a point value is not counted as a move.
            if (!point)
                break;
            ++moveCount;
            if (playedMove)
                *playedMove = true;
            lastMove = point->Point();
            blackToPlay = row == PROP_W;
            const std::uint32_t cell = CellValue(row, moveCount);
            // An off-board point is a pass. It still counts as a move and is logged as
            // REMOVAL_PASS with its packed cell, so its number survives, but no cell changes.
            if (!InBounds(point->x, point->y)) {
                RecordRemoved(point->x, point->y, cell, REMOVAL_PASS);
                break;
            }
            cells[Index(point->x, point->y)] = cell;
            // Enemy groups next to the new stone are captured first. Only when none die is the
            // mover's own group tested, so a suicide removes that group.
            lastCaptured = CaptureAround(point->x, point->y);
            if (lastCaptured == 0)
                lastCaptured = RemoveGroupIfDead(point->x, point->y);
            break;
        }
        case PROP_MN:
            if (const auto* number = dynamic_cast<const NumberValue*>(property->value.get())) {
                mnActive = true;
                mnValue = number->number;
                // The restart takes the move count at the moment the property is met, so that move
                // shows as mnValue.
                mnMove = moveCount;
            }
            break;
        case PROP_AB:
        case PROP_AW:
            if (const PointValue* point = PointOf(*property); point && InBounds(point->x, point->y))
                cells[Index(point->x, point->y)] = CellValue(row, moveCount);
            break;
        case PROP_AE:
            if (const PointValue* point = PointOf(*property); point && InBounds(point->x, point->y)) {
                std::uint32_t& cell = cells[Index(point->x, point->y)];
                // Erasing an empty point logs nothing.
                if (cell != 0) {
                    RecordRemoved(point->x, point->y, cell, REMOVAL_ERASED);
                    cell = 0;
                }
            }
            break;
        default: break;
        }
    }
}

void GoBoard::RecordRemoved(int x, int y, std::uint32_t cell, int kind)
{
    // Back-to-back removals of one kind on one move share a record; a new move or a new kind
    // starts another.
    if (removedStones.empty() || removedStones.back()->move != moveCount || removedStones.back()->kind != kind) {
        auto record = std::make_unique<CDeadStones>();
        record->move = moveCount;
        record->kind = kind;
        removedStones.push_back(std::move(record));
    }
    removedStones.back()->points.push_back({x, y, static_cast<int>(cell)});
}

void GoBoard::SetCell(int x, int y, int row, int move)
{
    if (InBounds(x, y))
        cells[Index(x, y)] = CellValue(row, move);
}

StoneColour GoBoard::StoneAt(int x, int y) const
{
    // The row in the upper 16 bits decides the colour. Any other row, and an empty cell, reads as
    // no stone.
    switch (static_cast<int>(GetCell(x, y) >> 16)) {
    case PROP_B:
    case PROP_AB: return STONE_BLACK;
    case PROP_W:
    case PROP_AW: return STONE_WHITE;
    default: return STONE_NONE;
    }
}

int GoBoard::MoveNumberAt(int x, int y) const
{
    const std::uint32_t cell = GetCell(x, y);
    const int row = static_cast<int>(cell >> 16);
    // Setup stones report 0, since only B and W carry a move number to show.
    return row == PROP_B || row == PROP_W ? MoveOfCell(cell) : 0;
}

const OverlayEntry* GoBoard::OverlayAt(int x, int y) const
{
    // Bounds come from the overlay's own size, which SetTree and BuildOverlay keep in step with cx
    // and cy. Outside it the result is null.
    if (x < 0 || y < 0 || x >= overlayWidth || y >= overlayHeight)
        return nullptr;
    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * overlayWidth;
    return i < overlay.size() ? &overlay[i] : nullptr;
}

std::int32_t GoBoard::ScoreRegionAt(int x, int y) const
{
    // Before the first CountScore, or outside the map it built, every point reads as empty.
    if (x < 0 || y < 0 || x >= scoreMapWidth || y >= scoreMapHeight)
        return SCORE_EMPTY;
    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * scoreMapWidth;
    return i < scoreMap.size() ? scoreMap[i] : SCORE_EMPTY;
}

void GoBoard::BeginSearch()
{
    const std::size_t count = cells.size();
    // A change in board size reallocates the marks. Each search gets a new stamp, so marks left by
    // earlier searches need no clearing. When the counter wraps to 0, the array is cleared once
    // and counting restarts at 1.
    if (searchMarks.size() != count) {
        searchMarks.assign(count, 0);
        searchStamp = 0;
    }
    if (++searchStamp == 0) {
        std::fill(searchMarks.begin(), searchMarks.end(), 0);
        searchStamp = 1;
    }
    searchQueue.clear();
}

int GoBoard::CaptureAround(int x, int y)
{
    const std::uint32_t stone = GetCell(x, y);
    if (stone == 0)
        return 0;
    const bool black = IsBlackCell(stone);
    // Each neighbour group of the other colour is tested separately. A group touching the stone on
    // two sides dies in the first test, and the second then finds an empty cell and returns 0.
    const int neighbours[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
    int total = 0;
    for (const auto& [nx, ny] : neighbours) {
        const std::uint32_t cell = GetCell(nx, ny);
        if (cell != 0 && IsBlackCell(cell) != black)
            total += RemoveGroupIfDead(nx, ny);
    }
    return total;
}

int GoBoard::RemoveGroupIfDead(int x, int y)
{
    if (GetCell(x, y) == 0)
        return 0;
    const bool black = IsBlackCell(GetCell(x, y));
    BeginSearch();
    searchQueue.push_back(Index(x, y));
    Mark(Index(x, y));
    for (std::size_t head = 0; head < searchQueue.size(); ++head) {
        // Breadth-first over the group. Cell indices decode as x = index / cy and y = index % cy.
        const int px = static_cast<int>(searchQueue[head] / static_cast<std::size_t>(cy));
        const int py = static_cast<int>(searchQueue[head] % static_cast<std::size_t>(cy));
        const int neighbours[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& [nx, ny] : neighbours) {
            if (!InBounds(nx, ny))
                continue;
            const std::size_t index = Index(nx, ny);
            if (Marked(index))
                continue;
            const std::uint32_t cell = cells[index];
            // One empty neighbour proves the group alive, so the search ends at once and nothing
            // is removed.
            if (cell == 0)
                return 0; // a liberty
            if (IsBlackCell(cell) == black) {
                Mark(index);
                searchQueue.push_back(index);
            }
        }
    }
    // All stones of a dead group go into one REMOVAL_CAPTURED record with their packed cells, so
    // colour and move number can be restored later. The return value is the number of stones
    // removed.
    auto record = std::make_unique<CDeadStones>();
    record->move = moveCount;
    record->kind = REMOVAL_CAPTURED;
    record->points.reserve(searchQueue.size());
    for (std::size_t index : searchQueue) {
        record->points.push_back({static_cast<int>(index / static_cast<std::size_t>(cy)),
                                  static_cast<int>(index % static_cast<std::size_t>(cy)),
                                  static_cast<int>(cells[index])});
        cells[index] = 0;
    }
    removedStones.push_back(std::move(record));
    return static_cast<int>(searchQueue.size());
}

void GoBoard::BuildOverlay(GameTree* tree, int nodeIndex, const Node* node)
{
    // The overlay is rebuilt on every call and reallocated only when the board size has changed.
    if (overlayWidth != cx || overlayHeight != cy) {
        overlay.assign(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), OverlayEntry{});
        overlayWidth = cx;
        overlayHeight = cy;
    } else {
        for (OverlayEntry& entry : overlay) {
            entry.kind = MARKUP_NONE;
            entry.data = 0;
            entry.text.clear();
        }
    }
    if (!tree || !node)
        return;
    auto entryAt = [this](int x, int y) -> OverlayEntry* {
        if (x < 0 || y < 0 || x >= overlayWidth || y >= overlayHeight)
            return nullptr;
        return &overlay[static_cast<std::size_t>(x) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(overlayWidth)];
    };

    // Next-move markers appear only when at least two continuations follow the node. Each one
    // marks its point with its index i, occupied points are skipped, and when two continuations
    // share a point the first keeps it.
    tree->CollectNextMoves(nextMoves, nodeIndex + 1);
    if (nextMoves.size() >= 2) {
        for (std::size_t i = 0; i < nextMoves.size(); ++i) {
            const Property* move = nextMoves[i] ? nextMoves[i]->FindMove() : nullptr;
            const PointValue* point = move ? PointOf(*move) : nullptr;
            if (!point || GetCell(point->x, point->y) != 0)
                continue;
            OverlayEntry* entry = entryAt(point->x, point->y);
            if (entry && entry->kind == MARKUP_NONE && entry->data == 0) {
                entry->kind = MARKUP_NEXT_MOVE;
                entry->data = static_cast<int>(i);
            }
        }
    }

    // The node's own markup comes after, so a circle or label on a point replaces any next-move
    // marker there.
    for (const auto& property : *node) {
        const int kind = MarkupOfRow(property->row);
        const PointValue* point = kind == MARKUP_NONE ? nullptr : PointOf(*property);
        OverlayEntry* entry = point ? entryAt(point->x, point->y) : nullptr;
        if (!entry)
            continue;
        entry->kind = kind;
        entry->data = 0;
        if (kind == MARKUP_LABEL) {
            // A label point that is not a PointTextValue gets empty text.
            const auto* label = dynamic_cast<const PointTextValue*>(point);
            entry->text = label ? label->text : std::wstring();
        } else {
            entry->text.clear();
        }
    }
}

void GoBoard::ToggleDeadGroup(int x, int y)
{
    const std::uint32_t stone = GetCell(x, y);
    if (stone == 0)
        return;
    // A stone already inside a dead group removes that whole group, so a second toggle undoes the
    // first.
    for (auto it = deadGroups.begin(); it != deadGroups.end(); ++it)
        if ((*it)->Contains(x, y)) {
            deadGroups.Erase(it, it + 1);
            return;
        }
    const bool black = IsBlackCell(stone);
    BeginSearch();
    searchQueue.push_back(Index(x, y));
    Mark(Index(x, y));
    // Unlike RemoveGroupIfDead, this fill crosses empty points and stops only at the other colour.
    // Same-coloured stones joined through empty space become one group, and only the stones are
    // stored.
    for (std::size_t head = 0; head < searchQueue.size(); ++head) {
        const int px = static_cast<int>(searchQueue[head] / static_cast<std::size_t>(cy));
        const int py = static_cast<int>(searchQueue[head] % static_cast<std::size_t>(cy));
        const int neighbours[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& [nx, ny] : neighbours) {
            if (!InBounds(nx, ny))
                continue;
            const std::size_t index = Index(nx, ny);
            const std::uint32_t cell = cells[index];
            if (Marked(index) || (cell != 0 && IsBlackCell(cell) != black))
                continue;
            Mark(index);
            searchQueue.push_back(index);
        }
    }
    auto group = std::make_unique<CDeadStones>();
    for (std::size_t index : searchQueue)
        if (cells[index] != 0)
            group->points.push_back({static_cast<int>(index / static_cast<std::size_t>(cy)),
                                     static_cast<int>(index % static_cast<std::size_t>(cy)),
                                     static_cast<int>(cells[index])});
    deadGroups.push_back(std::move(group));
}

void GoBoard::CountScore(double komi, ScoreResult* out)
{
    const std::size_t columns = static_cast<std::size_t>(cx);
    // The map is reallocated only on a size change; every point is rewritten below, so old values
    // need no clearing.
    if (scoreMapWidth != cx || scoreMapHeight != cy) {
        scoreMap.assign(columns * static_cast<std::size_t>(cy), SCORE_EMPTY);
        scoreMapWidth = cx;
        scoreMapHeight = cy;
    }
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const std::uint32_t cell = cells[Index(x, y)];
            scoreMap[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * columns] = cell == 0 ? SCORE_EMPTY
                                                                                            : IsBlackCell(cell)
                                                                                                ? SCORE_BLACK_STONE
                                                                                                : SCORE_WHITE_STONE;
        }
    // Stones in dead groups count as empty, so their points join the surrounding region.
    for (const auto& group : deadGroups)
        for (const StonePoint& p : group->points)
            if (InBounds(p.x, p.y))
                scoreMap[static_cast<std::size_t>(p.x) + static_cast<std::size_t>(p.y) * columns] = SCORE_EMPTY;

    auto at = [&](int x, int y) -> std::int32_t& {
        return scoreMap[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * columns];
    };
    // Reuses searchQueue as the region buffer. Region indices here are x + y * cx, not Index
    // order.
    std::vector<std::size_t>& region = searchQueue;
    for (int x = 0; x < cx; ++x)
        for (int y = 0; y < cy; ++y) {
            if (at(x, y) != SCORE_EMPTY)
                continue;
            region.clear();
            // SCORE_SHARED also serves as the visited mark, so each empty point is filled once and
            // the outer loop skips it later.
            at(x, y) = SCORE_SHARED;
            region.push_back(static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * columns);
            int flags = 0;
            for (std::size_t head = 0; head < region.size(); ++head) {
                const int px = static_cast<int>(region[head] % columns);
                const int py = static_cast<int>(region[head] / columns);
                const int neighbours[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (const auto& [nx, ny] : neighbours) {
                    if (!InBounds(nx, ny))
                        continue;
                    std::int32_t& value = at(nx, ny);
                    if (value == SCORE_EMPTY) {
                        value = SCORE_SHARED;
                        region.push_back(static_cast<std::size_t>(nx) + static_cast<std::size_t>(ny) * columns);
                    } else if (value == SCORE_BLACK_STONE) {
                        flags |= SCORE_BLACK_TERRITORY;
                    } else if (value == SCORE_WHITE_STONE) {
                        flags |= SCORE_WHITE_TERRITORY;
                    }
                }
            }
            // A region bordered by one colour only becomes that colour's territory. A region
            // touching both colours, or no stone at all as on an empty board, stays shared.
            const std::int32_t value =
                flags == SCORE_BLACK_TERRITORY || flags == SCORE_WHITE_TERRITORY ? flags : SCORE_SHARED;
            for (std::size_t index : region)
                scoreMap[index] = value;
        }

    score = ScoreResult{};
    score.komi = static_cast<float>(komi);
    for (std::int32_t value : scoreMap) {
        switch (value) {
        case SCORE_BLACK_STONE: ++score.blackStones; break;
        case SCORE_WHITE_STONE: ++score.whiteStones; break;
        case SCORE_BLACK_TERRITORY: ++score.blackTerritory; break;
        case SCORE_WHITE_TERRITORY: ++score.whiteTerritory; break;
        case SCORE_SHARED: ++score.shared; break;
        default: break;
        }
    }
    // The colour comes from the first stone, since each capture record and each dead group holds
    // stones of one colour only.
    auto addLost = [this](const CDeadStones& record) {
        if (record.points.empty())
            return;
        const auto count = static_cast<std::int32_t>(record.points.size());
        if (IsBlackCell(static_cast<std::uint32_t>(record.points.front().cell)))
            score.blackLost += count;
        else
            score.whiteLost += count;
    };
    // Passes and erasures are not losses. Only REMOVAL_CAPTURED records count, plus every dead
    // group.
    for (const auto& record : removedStones)
        if (record->kind == REMOVAL_CAPTURED)
            addLost(*record);
    for (const auto& group : deadGroups)
        addLost(*group);
    if (out)
        *out = score;
}

// black counts Black stones captured so far, and white counts White ones.
void GoBoard::CountPrisoners(int& black, int& white) const
{
    black = 0;
    white = 0;
    for (const auto& record : removedStones) {
        if (record->kind != REMOVAL_CAPTURED)
            continue;
        for (const StonePoint& p : record->points)
            ++(IsBlackCell(static_cast<std::uint32_t>(p.cell)) ? black : white);
    }
}

int GoBoard::DisplayMoveNumber(int n) const
{
    // Without a restart the number shows as it is, and moves before the restart return -1. For
    // example, with mnMove 41 and mnValue 1, move 45 shows as 5 and move 40 as -1.
    if (!mnActive)
        return n;
    if (n < mnMove)
        return -1;
    return n + mnValue - mnMove;
}

void GoBoard::CollectRemovedStones(std::vector<FigureStone>& out, int from, int to) const
{
    // Every record is scanned, passes and erasures included. A stone is kept when its packed move
    // lies in the inclusive range from..to. The stable sort orders stones by move and keeps record
    // order for equal moves.
    out.clear();
    for (const auto& record : removedStones)
        for (const StonePoint& p : record->points) {
            const std::uint32_t cell = static_cast<std::uint32_t>(p.cell);
            const int move = MoveOfCell(cell);
            if (move >= from && move <= to)
                out.push_back({move, p.x, p.y, IsBlackCell(cell)});
        }
    std::stable_sort(out.begin(), out.end(),
                     [](const FigureStone& a, const FigureStone& b) { return a.move < b.move; });
}

void GoBoard::RestoreRemovedStones(std::vector<FigureStone>& stones)
{
    // Puts stones back where their point is free and drops them from the list; what remains could
    // not be placed. Off-board entries, such as passes, always remain.
    std::size_t i = 0;
    while (i < stones.size()) {
        const FigureStone entry = stones[i];
        if (!InBounds(entry.x, entry.y)) {
            ++i;
            continue;
        }
        std::uint32_t& cell = cells[Index(entry.x, entry.y)];
        const std::uint32_t placed = CellValue(entry.isBlack ? PROP_B : PROP_W, entry.move);
        if (cell == 0) {
            cell = placed;
            stones.erase(stones.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A stone from the same or an earlier move keeps the point, and the entry stays in the
        // list.
        if (MoveOfCell(cell) <= entry.move) {
            ++i;
            continue;
        }
        // A later stone on the point is swapped out. The older stone is placed, and the displaced
        // one is reinserted after every entry whose move is not above its own, so a move-sorted
        // list stays sorted. For example, entry 12 on a cell holding move 30 leaves 12 on the
        // board and 30 back in the list. The loop then reads index i again.
        const FigureStone displaced{MoveOfCell(cell), entry.x, entry.y, IsBlackCell(cell)};
        cell = placed;
        stones.erase(stones.begin() + static_cast<std::ptrdiff_t>(i));
        std::size_t at = i;
        while (at < stones.size() && stones[at].move <= displaced.move)
            ++at;
        stones.insert(stones.begin() + static_cast<std::ptrdiff_t>(at), displaced);
    }
}
