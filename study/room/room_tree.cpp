/*
 * Builds the variation tree's items from a node table into an IRoomTreeSink and finds items again
 * by node id. NodeItemText gives a node's text and images, NodeItemLabel adds the id, judgement
 * and assessment, and InsertNodeItems appends a node's whole line and its branches using both.
 * FillTree runs InsertNodeItems once per root at the top level, and FindTreeItem walks the
 * finished sink depth-first. The walks keep their own stacks instead of recursing.
 */
#include "study/room/room_tree.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/text_format.h"
#include "study/data/app/helper_strings.h"

namespace {

// Ids of texts in the helper string table, read through HelperStrings().Get.
constexpr std::uint32_t kIdsComment = 10;
constexpr std::uint32_t kIdsNoInfo = 11;
constexpr std::uint32_t kIdsAddStones = 12;
constexpr std::uint32_t kIdsAddBlack = 13;
constexpr std::uint32_t kIdsAddWhite = 14;
constexpr std::uint32_t kIdsBranch = 15;

// Only the first comment's text counts, so a node whose first comment is empty reads as
// uncommented even if later ones have text.
bool IsCommented(const CGameNode& node)
{
    return !node.Comments.empty() && !node.Comments.front().Text.empty();
}

// The column letter skips I.
wchar_t ColumnLetter(int x)
{
    // For example, x = 7 gives 'H' and x = 8 gives 'J'.
    return static_cast<wchar_t>(L'A' + x + (x >= 8 ? 1 : 0));
}

} // namespace

NodeItemTexts NodeItemText(const CBoardSize& size, const CGameNode& node, int codePage)
{
    const platform::StringTable& strings = HelperStrings();
    const std::wstring name = platform::BytesToWide(node.NodeName, codePage);
    const std::wstring namePart = name.empty() ? std::wstring() : L" " + name;
    // The comment word is added only when the node has no name, so a named node shows its name in
    // place of it.
    const std::wstring commentWord = name.empty() ? strings.Get(kIdsComment) : std::wstring();
    const bool commented = IsCommented(node);

    NodeItemTexts out;
    // Setup nodes keep the default "other" images, and their name appears only when they are
    // commented.
    if (node.HasSetupStones()) {
        const std::uint32_t label = !node.AddBlack.empty() && !node.AddWhite.empty() ? kIdsAddStones
                                    : !node.AddBlack.empty()                         ? kIdsAddBlack
                                                                                     : kIdsAddWhite;
        out.text = strings.Get(label);
        if (commented)
            out.text += namePart + commentWord;
        return out;
    }
    int x = 0;
    int y = 0;
    if (node.Move.IsValid() && size.PosToXY(node.Move.pos, x, y)) {
        out.image = node.Move.colour == 1 ? kTreeImageBlackMove : kTreeImageWhiteMove;
        out.selectedImage = out.image + 1;
        out.text =
            platform::FormatWide(L"%c%d%s", {static_cast<long long>(ColumnLetter(x)), size.height - y, namePart});
        if (commented)
            out.text += commentWord;
        return out;
    }
    out.text = strings.Get(kIdsNoInfo) + namePart;
    if (commented)
        out.text += commentWord;
    return out;
}

std::wstring NodeItemLabel(const CBoardSize& size, const CGameNode& node, int codePage)
{
    const std::wstring text = NodeItemText(size, node, codePage).text;
    const bool judged = node.Judgement != 0;
    // An assessment of exactly 0.5 counts as none and is left out of the label.
    const bool assessed = node.Assessment != 0.5;
    if (judged && assessed)
        return platform::FormatWide(L"%s( %d, %.1f, %d )", {text, node.Id, node.Assessment, node.Judgement});
    if (judged)
        return platform::FormatWide(L"%s( %d, %d )", {text, node.Id, node.Judgement});
    if (assessed)
        return platform::FormatWide(L"%s( %d, %.1f )", {text, node.Id, node.Assessment});
    return platform::FormatWide(L"%s( %d )", {text, node.Id});
}

void InsertNodeItems(const CBoardSize& size, const CNodeTable& nodes, const CGameNode& node, IRoomTreeSink& tree,
                     RoomTreeItem parent, int codePage)
{
    const std::wstring branchWord = HelperStrings().Get(kIdsBranch);
    // Each entry is a node to insert with the rest of its line. A node is inserted once, so even a
    // damaged table whose child links meet cannot make the walk endless.
    std::vector<std::pair<const CGameNode*, RoomTreeItem>> pending{{&node, parent}};
    std::unordered_set<const CGameNode*> inserted;
    while (!pending.empty()) {
        auto [current, under] = pending.back();
        pending.pop_back();
        // The insert into `inserted` both marks the node and ends the line at any node already
        // placed.
        while (current && inserted.insert(current).second) {
            const NodeItemTexts texts = NodeItemText(size, *current, codePage);
            tree.AppendItem(under, NodeItemLabel(size, *current, codePage), texts.image, texts.selectedImage,
                            current->Id);
            std::vector<const CGameNode*> children;
            for (int id : current->Children) {
                if (const CGameNode* child = nodes.Find(id))
                    children.push_back(child);
            }
            // A lone child continues the line as the next sibling under the same parent. If that
            // child is missing from the table, the line simply ends.
            if (current->Children.size() == 1) {
                current = children.empty() ? nullptr : children.front();
                continue;
            }
            // Branch items are numbered by the child's place among all children, as listed.
            std::vector<std::pair<const CGameNode*, RoomTreeItem>> branches;
            // With no children this loop adds nothing and the line ends. Missing children are
            // skipped but still use up their number.
            for (std::size_t i = 0; i < current->Children.size(); ++i) {
                const CGameNode* child = nodes.Find(current->Children[i]);
                if (!child)
                    continue;
                const std::wstring name = platform::BytesToWide(child->NodeName, codePage);
                // An unnamed second child of node 12 reads as the branch word, then "2( 12 )".
                const std::wstring text =
                    !name.empty()
                        ? name
                        : platform::FormatWide(L"%s%d( %d )", {branchWord, static_cast<long long>(i + 1), current->Id});
                const RoomTreeItem branch =
                    tree.AppendItem(under, text, kTreeImageBranch, kTreeImageBranch + 1, current->Id);
                branches.emplace_back(child, branch);
            }
            // The first branch is walked first, as the recursion would.
            for (auto it = branches.rbegin(); it != branches.rend(); ++it)
                pending.push_back(*it);
            current = nullptr;
        }
    }
}

void FillTree(const CBoardSize& size, const CNodeTable& nodes, IRoomTreeSink& tree, int codePage)
{
    std::vector<CGameNode*> roots;
    nodes.GetRoots(roots);
    for (const CGameNode* root : roots)
        InsertNodeItems(size, nodes, *root, tree, kNoTreeItem, codePage);
}

RoomTreeItem FindTreeItem(const IRoomTreeSink& tree, int nodeId)
{
    // Each entry is the next item to look at on one level: the item, then its children, then its
    // next siblings.
    std::vector<RoomTreeItem> levels{tree.GetFirstChild(kNoTreeItem)};
    while (!levels.empty()) {
        const RoomTreeItem item = levels.back();
        // An empty entry means that level is used up, so the search resumes at the next sibling
        // saved one level up.
        if (item == kNoTreeItem) {
            levels.pop_back();
            continue;
        }
        if (tree.GetItemNodeId(item) == nodeId)
            return item;
        // The current entry moves on to the next sibling before the children are pushed, so the
        // children are searched first and the siblings follow when the children's entry runs out.
        levels.back() = tree.GetNextSibling(item);
        levels.push_back(tree.GetFirstChild(item));
    }
    return kNoTreeItem;
}
