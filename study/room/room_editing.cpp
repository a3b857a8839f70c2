// What a board click does in each edit mode, and the edits that write into the current node.
#include <algorithm>
#include <string_view>

#include "platform/codepage.h"
#include "study/room/room_core.h"

namespace {

// COLORREF holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// blue.
constexpr COLORREF kRedText = 0x0000FF;
constexpr COLORREF kBlueText = 0xFF0000;
constexpr COLORREF kBlackText = 0;

// A free text's colour by its last character.
COLORREF FreeTextColour(const std::wstring& text)
{
    if (text.empty())
        return kBlackText;
    const wchar_t last = text.back();
    if (std::wstring_view(L"!#+@").find(last) != std::wstring_view::npos)
        return kRedText;
    if (std::wstring_view(L"*-?").find(last) != std::wstring_view::npos)
        return kBlueText;
    return kBlackText;
}

// The stones of a setup node: every black and white point of its position.
void ListSetupStones(CGameNode& node)
{
    // Points holding 1 go to AddBlack and those holding 2 to AddWhite.
    node.Position.GetPoints(1, node.AddBlack);
    node.Position.GetPoints(2, node.AddWhite);
}

} // namespace

// While trying, edits in the trial branch leave the modified flag alone; anything else sets it.
void CRoomCore::MarkRecordChanged()
{
    // Trial moves and what is written into them go with the trial branch.
    if (!(trying && InTrialBranch(currentNode)))
        SetModified();
}

void CRoomCore::SetEditMode(int mode)
{
    // Picking again a mode at or after EditDeadStones that is already on does nothing; leaving
    // EditMask turns the rectangle selection off.
    if (mode >= EditDeadStones && mode == editMode)
        return;
    editMode = mode;
    if (mode != EditMask)
        board.selectionMode = 0;
    if (mode >= EditDeadStones)
        SetRoomCursor(CursorIndex(-1));
}

void CRoomCore::ToggleSelectionMode()
{
    board.selectionMode = board.selectionMode ? 0 : 1;
}

void CRoomCore::OnBoardClick(int point)
{
    // The modes in this first switch return on their own; only the mark modes reach the second
    // switch, after which the board's node items are stored into the node.
    switch (editMode) {
    case EditAlternateMoves:
        // A played game takes its clicks through its controller.
        if (roomMode == RoomModePlaying) {
            OnPlayClick(point);
            return;
        }
        // A training record takes its clicks through the training handler until a trial starts,
        // after which clicks play moves.
        if (IsTrainingRecord() && !trying)
            OnTrainingClick(point);
        else
            PlayAt(point);
        return;
    case EditAddBlack:
    case EditAddWhite: ToggleStone(editMode == EditAddBlack ? 1 : 2, point); return;
    case EditMask: {
        const int shown = board.mask.GetPoint(point);
        // A negative value is ignored; 0 becomes 1 and any other value becomes 0.
        if (shown < 0)
            return;
        CancelTimedSteps();
        board.mask.SetPoint(point, shown == 0 ? 1 : 0);
        view.RedrawBoard();
        StoreMaskInNode();
        return;
    }
    case EditDeadStones:
        if (board.ToggleDeadGroup(point))
            view.RedrawBoard();
        return;
    default: break;
    }

    CancelTimedSteps();
    // The node items are edited where the user sees them.
    if (!(infoFlags & InfoCommentary)) {
        infoFlags |= InfoCommentary;
        board.showNodeItems = 1;
    }
    switch (editMode) {
    case EditLetterLabel: board.AddNextLabel(point); break;
    case EditCircle: board.ToggleCircle(point); break;
    case EditCross: board.ToggleCross(point); break;
    case EditSquare: board.ToggleSquare(point); break;
    case EditTriangle: board.ToggleTriangle(point); break;
    case EditDeleteMark: board.RemoveItemsAt(point); break;
    case EditFreeText: {
        std::wstring text;
        // Cancel leaves the point as it was, with no redraw or store.
        if (!dialogs.MarkText(text))
            return;
        // The limit of 4 is in bytes of the record's code page; a longer text only clears the point.
        board.RemoveItemsAt(point);
        board.SetLabel(point, FreeTextColour(text), platform::WideToBytes(text, RecordCodePage()));
        break;
    }
    // Any other mode changes nothing and stores nothing.
    default: return;
    }
    view.RedrawBoard();
    StoreMarksInNode();
}

bool CRoomCore::PlayAt(int point)
{
    return AddMove(CMove(GetSideToMove(), point));
}

bool CRoomCore::AddMove(const CMove& move)
{
    CGameNode* parent = GetCurrentNode();
    if (!parent || !move.IsValid())
        return false;
    // Playing where the current node already has children starts a trial if none runs; inside a
    // trial that already has its first node such a branch is refused, so trial moves only extend
    // nodes without children.
    if (!parent->Children.empty()) {
        if (!trying)
            StartTry(true);
        else if (firstTrialNode >= 0)
            return false;
    }
    auto node = std::make_unique<CGameNode>();
    node->Move = move;
    node->Position = parent->Position;
    // The move is tried on a copy of the parent's position first, so an illegal move returns false
    // before timed steps are cancelled or anything is added.
    if (!PlayMoveOnBoard(node->Position, move, node->Captured))
        return false;
    CancelTimedSteps();
    node->BlackLost = parent->BlackLost;
    node->WhiteLost = parent->WhiteLost;
    const int captured = static_cast<int>(node->Captured.size());
    // Captures count against the other side: a black move taking 2 stones with the parent's
    // WhiteLost at 3 gives WhiteLost 5.
    if (move.colour == 1)
        node->WhiteLost += captured;
    else
        node->BlackLost += captured;
    node->ParentId = parent->Id;
    node->NextSide = move.colour == 1 ? 2 : 1;
    if (!record.Nodes.Add(node))
        return false;
    // The id of the list's last node is taken as the one just added.
    const int added = record.Nodes.Nodes().back()->Id;
    // The first node of a trial is remembered; trial moves do not set the modified flag.
    if (trying && firstTrialNode < 0)
        firstTrialNode = added;
    if (!trying)
        SetModified();
    RefreshTree();
    GotoNode(added);
    return true;
}

// Links the node under the current node and copies its capture counts; with no current node it is
// added unlinked. Returns the stored node, or nullptr when Add fails.
CGameNode* CRoomCore::AddChildNode(std::unique_ptr<CGameNode> node)
{
    if (const CGameNode* parent = GetCurrentNode()) {
        node->ParentId = parent->Id;
        node->BlackLost = parent->BlackLost;
        node->WhiteLost = parent->WhiteLost;
    }
    if (!record.Nodes.Add(node))
        return nullptr;
    return record.Nodes.Nodes().back().get();
}

// A current node that is not a setup node gets a new setup child holding its position, and the
// toggle goes there; a point holding either stone becomes empty, else it takes colour, so a
// black-mode click on white removes it.
bool CRoomCore::ToggleStone(int colour, int point)
{
    // A setup node made while trying would stay in the record outside the trial branch.
    if (trying)
        return false;
    CGameNode* node = GetCurrentNode();
    const CBoard& shape = node ? node->Position : board.position;
    if (!shape.IsOnBoard(point))
        return false;
    CancelTimedSteps();
    if (!node || node->FreshBoard == 0) {
        auto fresh = std::make_unique<CGameNode>();
        fresh->FreshBoard = 1;
        fresh->NextSide = 1;
        // With no current node the setup starts from an empty board of the shown board's size.
        fresh->Position = node ? node->Position : CBoard(board.position.width, board.position.height);
        node = AddChildNode(std::move(fresh));
        if (!node)
            return false;
        RefreshTree();
    }
    const int stone = node->Position.GetPoint(point);
    node->Position.SetPoint(point, stone == 1 || stone == 2 ? 0 : colour);
    ListSetupStones(*node);
    SetModified();
    GotoNode(node->Id);
    return true;
}

void CRoomCore::SetSideToMove(int colour)
{
    if (trying || GetSideToMove() == colour)
        return;
    CancelTimedSteps();
    CGameNode* current = GetCurrentNode();
    // A setup node just takes the new side; any other node gets a pass child by the other side, 3
    // - colour, so colour 1 gives a pass by 2.
    if (current && current->FreshBoard) {
        current->NextSide = colour;
        SetModified();
        GotoNode(current->Id);
        return;
    }
    auto pass = std::make_unique<CGameNode>();
    pass->Move = CMove(3 - colour, -1);
    pass->NextSide = colour;
    pass->Position = current ? current->Position : CBoard(board.position.width, board.position.height);
    const CGameNode* added = AddChildNode(std::move(pass));
    if (!added)
        return;
    SetModified();
    RefreshTree();
    GotoNode(added->Id);
}

bool CRoomCore::ImportBoardPicture()
{
    if (trying)
        return false;
    CBoard position(19, 19);
    int side = 0;
    // Cancel and an invalid recognised position both leave the record unchanged.
    if (!dialogs.ImportBoardPicture(position, side) || !position.IsValid())
        return false;
    CancelTimedSteps();
    auto node = std::make_unique<CGameNode>();
    node->FreshBoard = 1;
    // Side index 1 (white) gives NextSide 2; any other index gives black.
    node->NextSide = side == 1 ? 2 : 1;
    node->Position = position;
    ListSetupStones(*node);
    const CGameNode* added = AddChildNode(std::move(node));
    if (!added)
        return false;
    SetModified();
    RefreshTree();
    GotoNode(added->Id);
    return true;
}

// Toggles each mask point whose centre lies inside the half-open rectangle, right and bottom
// excluded; points without a centre are skipped, and the node is stored only when something
// changed.
void CRoomCore::OnSelectRect()
{
    if (!board.selectionMode || !board.mask.IsValid())
        return;
    const RECT& rect = board.selectionRect;
    bool changed = false;
    for (int point = 0; point < board.mask.PointCount(); ++point) {
        int x = 0;
        int y = 0;
        if (!board.PointCentre(point, x, y))
            continue;
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
            board.mask.SetPoint(point, board.mask.GetPoint(point) == 0 ? 1 : 0);
            changed = true;
        }
    }
    if (!changed)
        return;
    CancelTimedSteps();
    StoreMaskInNode();
    view.RedrawBoard();
}

void CRoomCore::StoreMaskInNode()
{
    CGameNode* node = GetCurrentNode();
    if (!node)
        return;
    // Region holds the mask's points valued 1, or is cleared with RegionFlag 0 when the board has
    // no mask.
    if (board.HasMask()) {
        node->RegionFlag = 1;
        board.mask.GetPoints(1, node->Region);
    } else {
        node->RegionFlag = 0;
        node->Region.clear();
    }
    MarkRecordChanged();
}

void CRoomCore::StoreMarksInNode()
{
    CGameNode* node = GetCurrentNode();
    if (!node)
        return;
    // Only the node's own items: move numbers, branch letters and statistics are the display's.
    node->Marks = board.GetNodeMarks();
    node->Labels = board.GetNodeLabels();
    node->Frames = board.GetNodeFrames();
    MarkRecordChanged();
}

void CRoomCore::ClearAllMarks()
{
    CancelTimedSteps();
    // As with a mark click, the node items are made visible before they change.
    if (!(infoFlags & InfoCommentary)) {
        infoFlags |= InfoCommentary;
        board.showNodeItems = 1;
    }
    BoardItems items = board.SaveItems();
    // Items of other origins stay on the board; only those from the node are dropped, so the store
    // below writes the node without them.
    const auto fromNode = [](const auto& shown) { return shown.origin == ItemOrigin::Node; };
    std::erase_if(items.labels, fromNode);
    std::erase_if(items.freeTexts, fromNode);
    std::erase_if(items.marks, fromNode);
    std::erase_if(items.frames, fromNode);
    board.RestoreItems(std::move(items));
    view.RedrawBoard();
    StoreMarksInNode();
}

void CRoomCore::SetWholeMask(int value)
{
    // Both whole-mask edits do nothing when the board holds no valid mask.
    if (!board.mask.IsValid())
        return;
    CancelTimedSteps();
    board.mask.Fill(value);
    view.RedrawBoard();
    StoreMaskInNode();
}

void CRoomCore::InvertMask()
{
    if (!board.mask.IsValid())
        return;
    CancelTimedSteps();
    board.mask.Invert();
    view.RedrawBoard();
    StoreMaskInNode();
}
