// The engine's edit commands: deleting, adding, merging and moving variations, whole-record
// rewrites, the edits of one node, try play and the current line as SGF.
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "viewer/model/go_editor.h"
#include "viewer/model/number_text.h"
#include "viewer/model/options.h"
#include "viewer/model/record_file.h"
#include "viewer/model/sgf_writer.h"

namespace {

// Null for a null or empty tree, so callers can pass either.
Node* FirstNode(const GameTree* tree)
{
    return tree && !tree->nodes.empty() ? tree->nodes.front().get() : nullptr;
}

Node* NodeAtIndex(const GameTree* tree, int index)
{
    // NodePos takes a mutable tree, so the const is cast away. The node returned is not changed
    // here.
    return NodePos{const_cast<GameTree*>(tree), index}.GetNode();
}

// Rewrites work on a full copy, so the live tree stays whole until ReplaceBranch takes the copy.
std::unique_ptr<GameTree> DeepCopy(const GameTree& tree)
{
    auto copy = std::make_unique<GameTree>();
    copy->CopyFrom(tree);
    return copy;
}

std::unique_ptr<Node> CopyOf(const Node& node)
{
    auto copy = std::make_unique<Node>();
    copy->CopyFrom(node);
    return copy;
}

// Null when the property's value is not text. Callers then skip the edit.
TextValue* TextOf(Property& property)
{
    return dynamic_cast<TextValue*>(property.value.get());
}

// A number typed by the user: only ASCII can be part of one.
std::string NumberBytes(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text)
        bytes += c >= 0 && c < 0x80 ? static_cast<char>(c) : '?';
    return bytes;
}

// The board a whole-record transform turns: the record's own SZ, up to the 52 lines that point
// letters reach. The board view's smaller cap must not apply, or points beyond it stay put.
std::pair<int, int> TransformBoard(const GameTree& root)
{
    // Missing SZ or fewer than 2 lines gives 19, and larger sizes are capped at 52. For example,
    // SZ[60:10] gives 52 columns by 10 rows, and SZ[60:1] gives 52 by 19.
    static constexpr int kDefault = 19, kLargest = 52;
    int columns = kDefault, rows = kDefault;
    if (const Property* size = root.FindRootProperty(PROP_SZ))
        if (const auto* value = dynamic_cast<const PointValue*>(size->value.get())) {
            columns = value->x;
            rows = value->y;
        }
    auto axis = [](int lines) { return lines < 2 ? kDefault : std::min(lines, kLargest); };
    return {axis(columns), axis(rows)};
}

bool SameText(const std::wstring& a, const std::wstring& b)
{
    // Equal length is checked first, so CompareText16 only ever compares whole strings.
    return a.size() == b.size() && CompareText16(a.data(), b.data(), std::min(a.size(), b.size())) == 0;
}

// The writer's rule: on a board larger than 19 x 19 both ways "tt" is a point, so a pass is empty.
bool HasLargeBoard(const GameTree& root)
{
    const Property* size = root.FindRootProperty(PROP_SZ);
    const auto* point = size ? dynamic_cast<const PointValue*>(size->value.get()) : nullptr;
    // Both axes must exceed 19. For example, 19x25 still writes a pass as tt.
    return point && point->x > 19 && point->y > 19;
}

} // namespace

// Compares count units as unsigned values and returns -1, 0 or 1 at the first difference. It does
// not stop at a null unit, so both buffers must hold count units.
int CompareText16(const wchar_t* a, const wchar_t* b, std::size_t count)
{
    using Unit = std::make_unsigned_t<wchar_t>;
    for (std::size_t i = 0; i < count; ++i) {
        const Unit left = static_cast<Unit>(a[i]);
        const Unit right = static_cast<Unit>(b[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

// ---- variations ----

bool GoEditor::DeleteCurrentNode()
{
    Node* current = GetCurrentNode();
    if (!current)
        return false;
    // A node after the first in its sequence is removed on its own.
    if (currentIndex != 0)
        return DeleteNode(current);
    if (!currentTree->parent)
        return false; // the root node stays
    // Outside branch mode, deleting a variation's first node replaces the whole variation with a
    // copy of its first child, so the line below survives.
    if (!Options::Global().branchMode && !currentTree->children.empty())
        return ReplaceBranch(currentTree, DeepCopy(*currentTree->children.front()), nullptr, true);
    return DeleteBranch(currentTree);
}

bool GoEditor::DeleteAllAfterCurrent()
{
    if (!GetCurrentNode())
        return false;
    // Already the last node with no variations below: nothing to cut, and nothing is committed.
    if (currentIndex + 1 >= static_cast<int>(currentTree->nodes.size()) && currentTree->children.empty())
        return true;
    auto kept = std::make_unique<GameTree>();
    // Only nodes 0 to currentIndex are copied, and no children, so everything after the current
    // node is dropped in one replacement.
    for (int i = 0; i <= currentIndex; ++i)
        kept->InsertNode(CopyOf(*currentTree->nodes[static_cast<std::size_t>(i)]));
    Node* current = NodeAtIndex(kept.get(), currentIndex);
    return ReplaceBranch(currentTree, std::move(kept), current, true);
}

bool GoEditor::AddBranch(std::unique_ptr<GameTree> tree, bool goTo)
{
    if (!currentTree)
        return false;
    if (tree && tree->nodes.empty())
        return false;
    // With no tree given, the new variation is a single empty node.
    if (!tree) {
        tree = std::make_unique<GameTree>();
        tree->InsertNode(std::make_unique<Node>());
    }
    Node* first = FirstNode(tree.get());
    Node* current = GetCurrentNode();
    auto tran = std::make_unique<Tran>();
    AddBranchAction(*tran, std::move(tree));
    // goTo decides whether the editor lands on the new variation or stays where it was.
    tran->nodeAfter = goTo ? first : current;
    return Commit(std::move(tran));
}

bool GoEditor::MergeBranchToParent()
{
    if (currentTree && currentTree->parent)
        return MergeBranch(currentTree);
    // The root tree has no parent to merge into, which counts as success with no change.
    return true;
}

bool GoEditor::MergeSimilarNodes()
{
    // Fewer than two variations leaves nothing to merge.
    if (!currentTree || currentTree->children.size() < 2)
        return true;
    auto copy = DeepCopy(*currentTree);
    copy->MergeSimilarChildren();
    Node* current = NodeAtIndex(copy.get(), currentIndex);
    return ReplaceBranch(currentTree, std::move(copy), current, true);
}

bool GoEditor::MoveBranch(GameTree* tree, bool up)
{
    if (!tree)
        tree = currentTree;
    if (!tree || !tree->parent)
        return true;
    GameTree* parent = tree->parent;
    const int index = tree->IndexInParent();
    const int neighbour = up ? index - 1 : index + 1;
    // A branch already first (moving up) or last (moving down) stays where it is.
    if (neighbour < 0 || neighbour >= static_cast<int>(parent->children.size()))
        return true;
    auto copy = DeepCopy(*parent);
    std::swap(copy->children[static_cast<std::size_t>(index)], copy->children[static_cast<std::size_t>(neighbour)]);
    // After the swap the branch sits at neighbour, and its first node becomes the node shown.
    Node* moved = FirstNode(copy->children[static_cast<std::size_t>(neighbour)].get());
    return ReplaceBranch(parent, std::move(copy), moved, true);
}

// ---- whole-record rewrites ----

bool GoEditor::RemovePropertiesEverywhere(std::string_view list, bool keepOnly)
{
    if (!root)
        return false;
    auto copy = DeepCopy(*root);
    copy->FilterProperties(list, keepOnly);
    return ReplaceBranch(root, std::move(copy), nullptr, true);
}

bool GoEditor::TransformRecord(int quarterTurns, bool flipHorizontally, bool flipVertically)
{
    if (!root)
        return false;
    auto copy = DeepCopy(*root);
    // The size is read from the live root. Points are turned within that board and not within the
    // view's capped size.
    const auto [columns, rows] = TransformBoard(*root);
    copy->TransformPoints(columns, rows, quarterTurns, flipHorizontally, flipVertically);
    // The node at the same path in the turned copy stays current.
    Node* keep = NodeAtCurrentPath(*copy);
    return ReplaceBranch(root, std::move(copy), keep, true);
}

bool GoEditor::AutoSetMoveNumbers(int interval, bool allVariations)
{
    if (!root)
        return false;
    auto copy = DeepCopy(*root);
    copy->AutoSetMoveNumbers(0, interval, allVariations);
    return ReplaceBranch(root, std::move(copy), nullptr, true);
}

bool GoEditor::PasteSgf(std::string_view text)
{
    if (!root)
        return false;
    auto tree = std::make_unique<GameTree>();
    if (!tree->ParseText(RECORD_SGF, text, Options::Global().autoDetectBig5))
        return false;
    // The stamp is cleared on the pasted record's first node before it replaces the whole record.
    if (Node* first = FirstNode(tree.get()))
        first->SetApplicationStamp(false);
    return ReplaceBranch(root, std::move(tree), nullptr, true);
}

// ---- one node ----

bool GoEditor::SetGameInfo(const std::vector<std::wstring>& texts)
{
    Node* rootNode = FirstNode(root);
    if (!rootNode)
        return false;
    // Only what the user changed: the shown texts are rounded (KM) and would change the record.
    std::vector<std::wstring> shown;
    GetGameInfo(shown);
    auto copy = CopyOf(*rootNode);
    bool changed = false;
    // At most kGameInfoRows texts are used. Extra entries are ignored.
    const std::size_t rows = std::min<std::size_t>(texts.size(), kGameInfoRows);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::wstring& text = texts[i];
        if (text == shown[i])
            continue;
        changed = true;
        const int row = kFirstGameInfoRow + static_cast<int>(i);
        // An emptied field removes its property.
        if (text.empty()) {
            copy->RemoveProperty(row);
            continue;
        }
        Property* property = copy->FindOrAddProperty(row);
        // Real-valued rows are parsed from the ASCII of the text. Other rows are changed only when
        // the property holds text.
        if (PropertyTable[static_cast<std::size_t>(row)].valueType == VALUE_REAL) {
            if (auto* real = dynamic_cast<RealValue*>(property->value.get()))
                *real = RealValue(CAtof(NumberBytes(text)));
            else
                property->value = std::make_unique<RealValue>(CAtof(NumberBytes(text)));
        } else if (TextValue* value = TextOf(*property)) {
            value->text = text;
        }
    }
    // With nothing changed, the call succeeds without a commit.
    return !changed || ReplaceNode(rootNode, std::move(copy), false);
}

bool GoEditor::SetNodeName(Node* node, const std::wstring& text)
{
    if (!node)
        node = GetCurrentNode();
    if (!node)
        return false;
    auto copy = CopyOf(*node);
    if (!text.empty()) {
        // When the name is already the same, the copy is dropped and nothing is committed.
        TextValue* value = TextOf(*copy->FindOrAddProperty(PROP_N));
        if (!value || SameText(value->text, text))
            return true;
        value->text = text;
    } else if (!copy->RemoveProperty(PROP_N)) {
        return true;
    }
    return ReplaceNode(node, std::move(copy), false);
}

bool GoEditor::SetComment(Node* node, const std::wstring& text)
{
    // The comment pane edits on every keystroke, even in a record opened read-only.
    if (!IsWritable())
        return false;
    if (!node)
        node = GetCurrentNode();
    if (!node)
        return false;
    // The comparison first: the pane calls this on every keystroke, most often with nothing new.
    const Property* comment = node->FindProperty(PROP_C);
    const auto* held = comment ? dynamic_cast<const TextValue*>(comment->value.get()) : nullptr;
    // Empty text with no comment, or the same text, ends here without copying the node.
    if (text.empty() ? comment == nullptr : (held && SameText(held->text, text)))
        return true;
    auto copy = CopyOf(*node);
    if (text.empty()) {
        copy->RemoveProperty(PROP_C);
    } else if (TextValue* value = TextOf(*copy->FindOrAddProperty(PROP_C))) {
        value->text = text;
    } else {
        return true;
    }
    return ReplaceNode(node, std::move(copy), false);
}

bool GoEditor::SetMoveNumber(Node* node, bool set, int number)
{
    if (!node)
        node = GetCurrentNode();
    if (!node)
        return false;
    auto copy = CopyOf(*node);
    if (set) {
        // The existing number is overwritten in place. A value of another type is replaced by a
        // new number value.
        Property* property = copy->FindOrAddProperty(PROP_MN);
        if (auto* value = dynamic_cast<NumberValue*>(property->value.get()))
            value->number = number;
        else
            property->value = std::make_unique<NumberValue>(number);
    } else if (!copy->RemoveProperty(PROP_MN)) {
        return true;
    }
    return ReplaceNode(node, std::move(copy), false);
}

bool GoEditor::HasMoveNumberHere() const
{
    const Node* node = GetCurrentNode();
    // Requires edit mode and a writable record as well as MN on the current node.
    return mode == MODE_EDIT && IsWritable() && node && node->FindProperty(PROP_MN);
}

bool GoEditor::HideAllStones()
{
    if (!currentTree)
        return false;
    std::unique_ptr<Node> node;
    for (int x = 0; x < cx; ++x)
        for (int y = 0; y < cy; ++y) {
            // Zero means an empty cell.
            if (GetCell(x, y) == 0)
                continue;
            // The node is made only when a stone is found, so an empty board adds nothing and
            // returns true.
            if (!node)
                node = std::make_unique<Node>(currentTree);
            auto empty = std::make_unique<Property>(PROP_AE);
            empty->value = std::make_unique<PointValue>(x, y);
            node->AddProperty(std::move(empty));
        }
    if (!node)
        return true;
    // All the AE points go into one new node right after the current one, which makes it a single
    // edit.
    return AddNode(currentTree, currentIndex + 1, std::move(node));
}

// ---- try play ----

void GoEditor::KeepRecordCopy()
{
    tryPlayCopy.reset();
    if (root)
        tryPlayCopy = DeepCopy(*root);
    // The path is reset before GetPath fills it, so no stale steps remain when there is no current
    // tree.
    tryPlayPath = PlayPath{};
    if (currentTree)
        currentTree->GetPath(currentIndex, tryPlayPath);
}

bool GoEditor::BeginTryPlay()
{
    if (mode != MODE_EDIT || tryPlay || !root)
        return false;
    // The modified flag is saved so that ending try play can restore it along with the record.
    tryPlayModified = modified;
    KeepRecordCopy();
    tryPlay = true;
    OnBoardChanged();
    return true;
}

bool GoEditor::EndTryPlay()
{
    if (mode != MODE_EDIT || !tryPlay)
        return false;
    if (!tryPlayCopy) {
        // Nothing to go back to; try play simply ends.
        tryPlay = false;
        OnBoardChanged();
        return true;
    }
    NodePos pos;
    // The saved path is resolved in the copy. If it no longer resolves, no node is chosen to land
    // on.
    Node* keep = tryPlayCopy->ResolvePath(tryPlayPath, pos) ? pos.GetNode() : nullptr;
    if (!ReplaceBranchOrKeep(root, tryPlayCopy, keep, tryPlayModified))
        return false; // the copy stays for a later try
    tryPlayCopy.reset();
    tryPlay = false;
    OnBoardChanged();
    return true;
}

bool GoEditor::KeepTryPlay()
{
    if (mode != MODE_EDIT || !tryPlay || readOnly)
        return false;
    // Dropping the copy keeps every edit made during try play. This is refused for a read-only
    // record.
    tryPlayCopy.reset();
    tryPlay = false;
    OnBoardChanged();
    return true;
}

// ---- current line ----

bool GoEditor::GetCurrentLineSgf(std::string& out)
{
    out.clear();
    if (!root || !currentTree)
        return false;
    // The trees from the root down to the current one, gathered upwards: no recursion at any depth.
    std::vector<GameTree*> line;
    // Walks up through the parents, so the loop never recurses however deep the tree is.
    for (GameTree* tree = currentTree; tree; tree = tree->parent)
        line.push_back(tree);
    std::reverse(line.begin(), line.end());

    SgfStream stream;
    stream.passAsEmpty = HasLargeBoard(*root);
    stream.codePage = codePage;
    DeclareCharset(stream, *root);
    stream.bytes += '(';
    std::size_t lineStart = 0;
    for (GameTree* tree : line) {
        std::size_t count = tree->nodes.size();
        if (tree == currentTree)
            count = std::min(count, static_cast<std::size_t>(std::max(currentIndex + 1, 0)));
        for (std::size_t i = 0; i < count; ++i)
            tree->nodes[i]->Write(lineStart, stream);
    }
    stream.bytes += ')';
    out = std::move(stream.bytes);
    return true;
}
