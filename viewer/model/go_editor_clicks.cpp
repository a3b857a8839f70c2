// The engine's board input: clicks by mode and tool, moves, setup stones, markers and labels.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"

namespace {

// Message text id of the prompt shown when the user types a label.
constexpr int kLabelPromptText = 60151;

// Null when the property's value is not a point, for example a labelled point.
const PointValue* PointOf(const Property& property)
{
    return dynamic_cast<const PointValue*>(property.value.get());
}

bool IsAt(const Property& property, int x, int y)
{
    const PointValue* point = PointOf(property);
    // A property whose value is not a point is never at any coordinate.
    return point && point->x == x && point->y == y;
}

bool IsSetupRow(int row)
{
    return row == PROP_AB || row == PROP_AE || row == PROP_AW;
}

// What the delete tool clears: setup stones, markers and labels (territory marks stay).
bool IsClearedByDeleteTool(int row)
{
    return IsSetupRow(row) || row == PROP_CR || row == PROP_TR || row == PROP_SQ || row == PROP_MA || row == PROP_LB;
}

// TOOL_MOVE and TOOL_DELETE_MARKER give PROP_UNKNOWN; OnBoardClick deals with both before it asks
// for a row.
int RowOfTool(int tool)
{
    switch (tool) {
    case TOOL_ADD_BLACK: return PROP_AB;
    case TOOL_ADD_WHITE: return PROP_AW;
    case TOOL_ADD_EMPTY: return PROP_AE;
    case TOOL_CIRCLE: return PROP_CR;
    case TOOL_TRIANGLE: return PROP_TR;
    case TOOL_SQUARE: return PROP_SQ;
    case TOOL_CROSS: return PROP_MA;
    case TOOL_LABEL: return PROP_LB;
    default: return PROP_UNKNOWN;
    }
}

bool HoldsRowAt(const Node& node, int row, int x, int y)
{
    for (const auto& property : node)
        if (property->row == row && IsAt(*property, x, y))
            return true;
    return false;
}

std::unique_ptr<Property> MakePointProperty(int row, int x, int y)
{
    auto property = std::make_unique<Property>(row);
    // Replaces whatever value the Property constructor made for this row with the point.
    property->value = std::make_unique<PointValue>(x, y);
    return property;
}

// Control characters would break the saved file and show as nothing on the board.
bool IsControlCharacter(std::uint32_t c)
{
    // Covers the C0 controls, DEL and the C1 controls.
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

bool IsValidCharacter(std::uint32_t c)
{
    // Also bounded by the width of wchar_t: where wchar_t is 16 bits, 0x10000 and above are
    // refused.
    if (c > 0x10FFFF || c > static_cast<std::uint32_t>(std::numeric_limits<wchar_t>::max()))
        return false;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false; // surrogates
    // The mask catches the last two code points of every plane, such as 0xFFFE, 0x1FFFE and
    // 0x10FFFF.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
        return false; // noncharacters
    return true;
}

// 0 empty, 1 black, 2 white, per cell.
std::vector<std::uint8_t> StoneColours(const GoBoard& board)
{
    std::vector<std::uint8_t> colours(board.cells.size());
    for (std::size_t i = 0; i < board.cells.size(); ++i)
        colours[i] = board.cells[i] == 0 ? 0 : GoBoard::IsBlackCell(board.cells[i]) ? 1 : 2;
    return colours;
}

// The stones as they lay before the move of the current node, or nothing when the current node
// holds no move on the board.
std::vector<std::uint8_t> ColoursBeforeLastMove(const GoEditor& editor)
{
    const Node* node = editor.GetCurrentNode();
    const Property* move = node ? node->FindMove() : nullptr;
    const PointValue* point = move ? PointOf(*move) : nullptr;
    // A pass, or any move off the board, gives an empty vector, which turns the ko test in
    // PlayMove off.
    if (!point || !editor.InBounds(point->x, point->y))
        return {};
    std::vector<std::uint8_t> colours = StoneColours(editor);
    auto index = [&editor](int x, int y) {
        // Cells are stored column by column: point (x, y) is at x * cy + y.
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(editor.cy) + static_cast<std::size_t>(y);
    };
    for (const auto& removed : editor.removedStones) {
        // Only stones captured by the move at the current move count go back; other removals stay
        // off.
        if (removed->move != editor.moveCount || removed->kind != REMOVAL_CAPTURED)
            continue;
        for (const StonePoint& stone : removed->points)
            if (editor.InBounds(stone.x, stone.y))
                colours[index(stone.x, stone.y)] = GoBoard::IsBlackCell(static_cast<std::uint32_t>(stone.cell)) ? 1 : 2;
    }
    // Taking the current move's stone off completes the board as it stood before that move.
    colours[index(point->x, point->y)] = 0;
    return colours;
}

} // namespace

void GoEditor::OnBoardClick(int x, int y)
{
    // Clicks outside the board are left to OnBoardDoubleClick.
    if (!InBounds(x, y))
        return;
    switch (mode) {
    case MODE_EDIT: break;
    case MODE_FIND_MOVE:
        FindClickedMove(x, y);
        // Find-move mode lasts for one click and ends whether or not a move was found.
        mode = MODE_EDIT;
        return;
    case MODE_PLAY_ENGINE: OnBoardClicked(x, y); return;
    case MODE_COUNT_TERRITORY:
        ToggleDeadGroup(x, y);
        // The score is counted again after each toggle, with the record's komi.
        CountScore(GetKomi(), &scoreResult);
        OnScoreChanged();
        OnBoardChanged();
        return;
    case MODE_TUTOR: TutorClick(x, y); return;
    default: return; // automatic replay
    }

    if (tool == TOOL_MOVE) {
        // A recorded next move is followed rather than added again, also in a read-only record.
        if (currentTree)
            if (Node* next = currentTree->FindNextMoveAt(x, y, currentIndex + 1)) {
                GoToNode(next);
                return;
            }
        if (IsWritable())
            PlayMove(x, y, blackToPlay ? PROP_B : PROP_W);
        return;
    }
    // The check comes after the move tool and before RowOfTool, which has no row for an unknown
    // tool.
    if (tool < TOOL_MOVE || tool > TOOL_DELETE_MARKER) {
        // The tool commands only set known tools; a stray value must not cost the user the record.
        std::clog << "Valdrin: a board click with the unknown edit tool " << tool << " was ignored\n";
        return;
    }
    if (!IsWritable())
        return;
    if (tool == TOOL_DELETE_MARKER) {
        RemoveMarkersAt(x, y);
        return;
    }
    const int row = RowOfTool(tool);
    const Node* node = GetCurrentNode();
    // Clicking a point that already holds this tool's mark toggles it off, and RemoveMarkersAt
    // clears every stone, marker and label there, not only this row.
    if (node && HoldsRowAt(*node, row, x, y)) {
        RemoveMarkersAt(x, y);
        return;
    }
    switch (tool) {
    case TOOL_ADD_BLACK:
    case TOOL_ADD_WHITE:
        // Setup stones are added only on empty points, and AE only on occupied ones, so no setup
        // is recorded without an effect.
        if (GetCell(x, y) == 0)
            AddMarkerAt(x, y, row);
        break;
    case TOOL_ADD_EMPTY:
        if (GetCell(x, y) != 0)
            AddMarkerAt(x, y, row);
        break;
    case TOOL_LABEL: AddLabelAt(x, y); break;
    default: AddMarkerAt(x, y, row); break;
    }
}

void GoEditor::OnBoardDoubleClick(int x, int y)
{
    // Only clicks in the margin count; a double click on a point is ignored here.
    if (InBounds(x, y))
        return;
    if (mode == MODE_EDIT || mode == MODE_AUTO_REPLAY || mode == MODE_TUTOR)
        GoToParentBranch();
}

bool GoEditor::PlayMove(int x, int y, int row)
{
    if (!currentTree)
        return false;
    // Any row other than B plays White.
    const int moveRow = row == PROP_B ? PROP_B : PROP_W;
    const bool pass = x < 0 && y < 0;
    if (!pass) {
        if (!InBounds(x, y))
            return false;
        // The upper 16 bits of a cell hold the row of the stone's property, which tells moves and
        // setup stones of either colour from an empty point.
        const int stone = static_cast<int>(GetCell(x, y) >> 16);
        if (stone == PROP_B || stone == PROP_AB || stone == PROP_W || stone == PROP_AW)
            return false;
        // GNU Go refuses an immediate ko retake; a game against it must not fall out of step.
        std::vector<std::uint8_t> beforeLastMove;
        if (mode == MODE_PLAY_ENGINE)
            beforeLastMove = ColoursBeforeLastMove(*this);
        // The trial stone: a replay of the current node takes it off again when it is refused.
        SetCell(x, y, moveRow, moveCount + 1);
        // A stone that captures nothing and whose own group is dead is suicide.
        bool refused = CaptureAround(x, y) == 0 && RemoveGroupIfDead(x, y) > 0; // suicide
        // A position that repeats the board before the opponent's last move is an immediate ko
        // retake; only engine mode fills `beforeLastMove`.
        if (!refused && !beforeLastMove.empty() && StoneColours(*this) == beforeLastMove)
            refused = true;
        if (refused) {
            // Replaying the current node takes the trial stone and any stones it captured off the
            // board again.
            SetPosition(nullptr);
            return false;
        }
    }

    auto property = MakePointProperty(moveRow, x, y);
    bool newBranch = false;
    // Try play always branches, without touching the user's option.
    if (Options::Global().autoBranch || tryPlay)
        newBranch = currentIndex + 1 < static_cast<int>(currentTree->nodes.size()) || !currentTree->children.empty();
    if (!Commit(MakeMoveTran(std::move(property), newBranch))) {
        // A refused commit also leaves the trial stone on the board, so the position is replayed
        // here too.
        SetPosition(nullptr);
        return false;
    }
    PlayMoveSound();
    return true;
}

bool GoEditor::Pass()
{
    return PlayMove(-1, -1, blackToPlay ? PROP_B : PROP_W);
}

void GoEditor::SetTool(int newTool)
{
    if (newTool == tool)
        return;
    tool = newTool;
    // Only the marker and label tools become the default marker; stone tools and the delete tool
    // do not.
    if (newTool >= TOOL_CIRCLE && newTool <= TOOL_LABEL)
        Options::Global().defaultMarker = newTool;
}

bool GoEditor::CanRightClickUndo() const
{
    if (undoIndex < 0 || static_cast<std::size_t>(undoIndex) >= undoList.size())
        return false;
    const Tran& tran = *undoList[static_cast<std::size_t>(undoIndex)];
    const Node* current = GetCurrentNode();
    // True only when the transaction at `undoIndex` is a B or W move that left the board on the
    // node now shown.
    return current && tran.nodeAfter == current && tran.kind == TRAN_MOVE &&
           (tran.moveRow == PROP_B || tran.moveRow == PROP_W);
}

std::unique_ptr<Tran> GoEditor::MakeMoveTran(std::unique_ptr<Property> property, bool newBranch)
{
    auto tran = std::make_unique<Tran>();
    tran->nodeAfter = GetCurrentNode();
    // Read before the property is moved into the transaction, for `moveRow` below.
    const int row = property->row;
    if (newBranch) {
        auto branch = std::make_unique<GameTree>();
        auto node = std::make_unique<Node>(branch.get());
        node->AddProperty(std::move(property));
        branch->InsertNode(std::move(node));
        AddBranchAction(*tran, std::move(branch));
    } else {
        AddPropertyOrNode(*tran, currentTree, currentIndex, std::move(property));
    }
    tran->kind = TRAN_MOVE;
    // Set after the actions are added, and checked by CanRightClickUndo.
    tran->moveRow = row;
    return tran;
}

void GoEditor::AddPropertyOrNode(Tran& tran, GameTree* tree, int index, std::unique_ptr<Property> property)
{
    // Without a tree nothing is appended and the transaction stays empty.
    if (!tree)
        return;
    Node* node = index >= 0 && static_cast<std::size_t>(index) < tree->nodes.size()
                     ? tree->nodes[static_cast<std::size_t>(index)].get()
                     : nullptr;
    bool intoNode = false;
    if (node) {
        const int row = property->row;
        if (row == PROP_B || row == PROP_W) {
            bool holdsMoveOrSetup = false;
            for (const auto& held : *node)
                if (held->row == PROP_B || held->row == PROP_W || IsSetupRow(held->row))
                    holdsMoveOrSetup = true;
            // A move joins an existing node only when that node holds no move or setup stone and
            // is not the first node of the root sequence (index 0 without a parent).
            intoNode = !holdsMoveOrSetup && (index > 0 || tree->parent);
        } else if (IsSetupRow(row)) {
            // Setup stones may share a node only with a node that has no move.
            intoNode = node->FindMove() == nullptr;
        } else {
            intoNode = true;
        }
    }
    if (intoNode) {
        tran.Append(std::make_unique<ActionADProp>(std::move(property), node));
        tran.nodeAfter = node;
        return;
    }
    auto fresh = std::make_unique<Node>(tree);
    fresh->AddProperty(std::move(property));
    tran.nodeAfter = fresh.get();
    // The new node goes right after `index`; an index out of range, such as -1, puts it at `index
    // + 1`, so -1 inserts at 0.
    tran.Append(std::make_unique<ActionAddNode>(std::move(fresh), tree, index + 1));
}

bool GoEditor::AddMarkerAt(int x, int y, int row)
{
    if (!currentTree)
        return false;
    return Commit(MakeMoveTran(MakePointProperty(row, x, y), false));
}

bool GoEditor::AddTextMarkerAt(int x, int y, const std::wstring& text, int row)
{
    if (!currentTree)
        return false;
    auto property = std::make_unique<Property>(row);
    property->value = std::make_unique<PointTextValue>(BoardPoint{x, y}, text);
    return Commit(MakeMoveTran(std::move(property), false));
}

std::wstring GoEditor::NextAutoLabel() const
{
    // Only the low byte of the option is used, and a control character there falls back to A.
    std::uint32_t start = static_cast<std::uint32_t>(Options::Global().autoLabelStartFrom) & 0xFF;
    if (IsControlCharacter(start))
        start = 'A';
    std::int64_t highest = -1;
    if (const Node* node = GetCurrentNode())
        for (const auto& property : *node) {
            if (property->row != PROP_LB)
                continue;
            const auto* label = dynamic_cast<const PointTextValue*>(property->value.get());
            if (label && !label->text.empty())
                highest = std::max<std::int64_t>(highest, static_cast<std::make_unsigned_t<wchar_t>>(label->text[0]));
        }
    std::uint32_t next = start;
    // Without labels the start character is used; with A and C already placed, C is the highest
    // and D comes next.
    if (highest > 0) {
        const std::int64_t candidate = highest + 1;
        // A successor that is a control character or not a valid character, such as DEL after a
        // tilde, falls back to the start character.
        if (candidate <= 0x10FFFF && !IsControlCharacter(static_cast<std::uint32_t>(candidate)) &&
            IsValidCharacter(static_cast<std::uint32_t>(candidate)))
            next = static_cast<std::uint32_t>(candidate);
    }
    return std::wstring(1, static_cast<wchar_t>(next));
}

bool GoEditor::AddLabelAt(int x, int y)
{
    const Options& options = Options::Global();
    std::wstring text;
    // Without a UI helper, a label is made automatically even when the option asks for typed
    // labels.
    if (options.autoLabel || !uiPort) {
        text = NextAutoLabel();
    } else if (!uiPort->AskText(options.messageTexts.Text(kLabelPromptText), text) || text.empty()) {
        return false;
    }
    return AddTextMarkerAt(x, y, text, PROP_LB);
}

bool GoEditor::RemoveMarkersAt(int x, int y)
{
    Node* node = GetCurrentNode();
    if (!node)
        return false;
    auto copy = std::make_unique<Node>();
    // The edit is made on a copy, so the node stays as it is when nothing at the point matches.
    copy->CopyFrom(*node);
    const std::size_t before = copy->size();
    std::erase_if(*copy, [x, y](const std::unique_ptr<Property>& property) {
        return IsClearedByDeleteTool(property->row) && IsAt(*property, x, y);
    });
    // Nothing matched: no transaction is committed and false is returned.
    if (copy->size() == before)
        return false;
    // The cleaned copy replaces the node as one undoable step, and the board goes to that node.
    return ReplaceNode(node, std::move(copy), true);
}

bool GoEditor::FindClickedMove(int x, int y)
{
    if (!currentTree || !root)
        return false;
    SearchPredicate hasStone = [x, y](VNode& item, VNode*&) {
        // Items that are not Nodes never match.
        const Node* node = dynamic_cast<const Node*>(&item);
        return node && node->HasStoneAt(x, y);
    };
    const Options& options = Options::Global();
    // The search runs back along the current line first, then forward from the next node with the
    // user's variation options, and last over the whole record from its first node.
    Node* found = dynamic_cast<Node*>(currentTree->SearchBackward(hasStone, currentIndex));
    if (!found)
        found = currentTree->SearchForward(hasStone, currentIndex + 1, options.variantBranchFirst, options.branchMode);
    if (!found)
        found = root->SearchForward(hasStone, 0, false, true);
    if (!found)
        return false;
    return GoToNode(found);
}

bool GoEditor::TutorClick(int x, int y)
{
    if (!InBounds(x, y) || !currentTree)
        return false;
    Node* next = currentTree->FindNextMoveAt(x, y, currentIndex + 1);
    if (!next)
        return false;
    // In one-sided tutoring the guessed move is passed and the board goes on to the reply, when
    // the sequence holds one.
    if (tutorOneSide && next->tree)
        if (Node* reply = next->tree->FindNextMoveNode(next->IndexInTree() + 1))
            next = reply;
    return GoToNode(next);
}
