/*
 * Implements the record model declared in record_tree.h. Record bytes are converted to wide text,
 * and each property gets a value object whose kind follows its row's PropertyTable type. A node is
 * an ordered list of properties with lookup, conflict removal, merge and filter helpers. GameTree
 * walks over child variations use explicit stacks rather than recursion, so destruction, size
 * estimates, deep copies, node insertion and property filtering work on records of any depth. The
 * Size methods add fixed per-object costs to the byte sizes of the values, in UTF-16 units.
 */
#include "viewer/model/record_tree.h"

#include <algorithm>
#include <utility>

#include "platform/codepage.h"
#include "platform/text_toolkit.h"
#include "viewer/model/number_text.h"
#include "viewer/model/sgf_reader.h"

int RecordCodePage = 950;

namespace {

// Null when the value is not a PointValue. PointTextValue derives from PointValue, so labels count
// as points here.
const PointValue* PointOf(const Property& property)
{
    return dynamic_cast<const PointValue*>(property.value.get());
}

// False for any property whose value is not a point.
bool IsAt(const Property& property, int x, int y)
{
    const PointValue* point = PointOf(property);
    return point && point->x == x && point->y == y;
}

bool IsSetupRow(int row)
{
    return row == PROP_AB || row == PROP_AE || row == PROP_AW;
}
// Treats every row numbered from PROP_CR to PROP_LB as a marker.
bool IsMarkerRow(int row)
{
    return row >= PROP_CR && row <= PROP_LB;
}

// Copies each byte into one wchar_t, which is only correct for ASCII input. Callers pass formatted
// numbers or text already checked to be below 0x80.
std::wstring Widen(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

std::wstring RecordTextToWide(std::string_view text)
{
    return RecordTextToWide(text, RecordCodePage);
}

std::wstring RecordTextToWide(std::string_view text, int codePage)
{
    // Fast path: when the code page maps ASCII bytes to themselves and every byte is below 0x80, a
    // byte-by-byte copy gives the same text as a real conversion.
    if (platform::IsAsciiTransparentCodePage(codePage) &&
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return Widen(text);
    return platform::BytesToWide(text, codePage);
}

std::size_t Utf16Length(std::wstring_view text)
{
    std::size_t length = text.size();
    for (wchar_t c : text)
        if (static_cast<std::uint32_t>(c) > 0xFFFF)
            ++length;
    return length;
}

// ---- values ----

void PropValue::Transform(int, int, int, bool, bool) {}

void PointValue::Transform(int columns, int rows, int rotation, bool flipH, bool flipV)
{
    // Off the board (a pass, or SZ whose x is the column count) nothing moves.
    if (x < 0 || x >= columns || y < 0 || y >= rows)
        return;
    // Example for 19 columns by 13 rows, rotation 1: (2,3) becomes (13 - 1 - 3, 2) = (9,2).
    // Rotation 3 is the inverse turn, and rotation 0 or any other value leaves the point alone.
    int nx = x, ny = y;
    switch (rotation) {
    case 1:
        nx = rows - 1 - y;
        ny = x;
        break;
    case 2:
        nx = columns - 1 - x;
        ny = rows - 1 - y;
        break;
    case 3:
        nx = y;
        ny = columns - 1 - x;
        break;
    default: break;
    }
    // After an odd rotation the board is rows wide and columns high, so the flips must use the
    // swapped sizes. For example, a flipH of (9,2) on the rotated 13-column board gives (3,2).
    bool odd = rotation == 1 || rotation == 3;
    int width = odd ? rows : columns;
    int height = odd ? columns : rows;
    if (flipH)
        nx = width - 1 - nx;
    if (flipV)
        ny = height - 1 - ny;
    x = nx;
    y = ny;
}

std::size_t UnknownValue::Size() const
{
    // 36 fixed bytes plus the id's length, then 16 bytes plus two per UTF-16 unit for each value.
    // An id of two characters with one value of two characters gives 36 + 2 + 16 + 4 = 58.
    std::size_t size = 36 + id.size();
    for (const std::wstring& value : values)
        size += 16 + 2 * Utf16Length(value);
    return size;
}

// ---- Property ----

Property::Property(int row)
{
    SetRow(row);
}

void Property::SetRow(int newRow)
{
    row = newRow;
    // SZ is handled before the table lookup and always gets a point, so it can hold both columns
    // and rows.
    if (row == PROP_SZ) {
        value = std::make_unique<PointValue>();
        return;
    }
    // A row of 0, a negative row, or a row past the table gets an UnknownValue.
    PropValueType type =
        row > 0 && row < kPropertyRows ? PropertyTable[static_cast<std::size_t>(row)].valueType : VALUE_UNKNOWN;
    switch (type) {
    case VALUE_NUMBER: value = std::make_unique<NumberValue>(); break;
    case VALUE_REAL: value = std::make_unique<RealValue>(); break;
    case VALUE_POINT: value = std::make_unique<PointValue>(); break;
    case VALUE_TEXT: value = std::make_unique<TextValue>(); break;
    case VALUE_POINT_TEXT: value = std::make_unique<PointTextValue>(); break;
    default: value = std::make_unique<UnknownValue>(); break;
    }
}

void Property::CopyFrom(const Property& source)
{
    if (&source == this)
        return;
    row = source.row;
    // Clone keeps the value's dynamic type; a property without a value copies as one without a
    // value.
    value = source.value ? source.value->Clone() : nullptr;
}

std::string Property::GetId() const
{
    // Table rows take the table's identifier; other rows take the id stored in an UnknownValue, or
    // an empty string when the value is not one.
    if (row > 0 && row < kPropertyRows)
        return std::string(PropertyTable[static_cast<std::size_t>(row)].ID);
    if (auto* unknown = dynamic_cast<const UnknownValue*>(value.get()))
        return unknown->id;
    return {};
}

std::wstring Property::GetDisplayText() const
{
    static const std::wstring kError = L"Error happened";
    // Unlike SetRow, this accepts row 0. Rows outside the table take the point-text type, which
    // has no case below and returns kError. Each case checks the value's dynamic type, so a value
    // that does not match its row's type also gives kError.
    PropValueType type =
        row >= 0 && row < kPropertyRows ? PropertyTable[static_cast<std::size_t>(row)].valueType : VALUE_POINT_TEXT;
    switch (type) {
    case VALUE_UNKNOWN:
        if (auto* unknown = dynamic_cast<const UnknownValue*>(value.get()))
            return unknown->values.empty() ? std::wstring() : unknown->values.front();
        return kError;
    case VALUE_NUMBER:
        if (auto* number = dynamic_cast<const NumberValue*>(value.get()))
            return Widen(FormatInt(number->number));
        // SZ is a number row holding a point: its first field, the columns.
        if (auto* point = PointOf(*this))
            return Widen(FormatInt(point->x));
        return kError;
    case VALUE_REAL:
        if (auto* real = dynamic_cast<const RealValue*>(value.get()))
            return Widen(FormatFixed(real->real, 1));
        return kError;
    case VALUE_TEXT:
        if (auto* text = dynamic_cast<const TextValue*>(value.get()))
            return text->text;
        return kError;
    case VALUE_POINT: return L"Not implemented";
    default: return kError;
    }
}

std::size_t Property::Size() const
{
    // 12 bytes for the property, plus the value's own estimate, or 12 when there is no value.
    return 12 + (value ? value->Size() : 12);
}

// ---- Node ----

std::size_t Node::Size() const
{
    // 32 bytes for the node, plus 4 per stored pointer and each property's own estimate.
    std::size_t size = 32;
    for (const auto& property : *this)
        size += 4 + property->Size();
    return size;
}

int Node::AddProperty(std::unique_ptr<Property> property, int index)
{
    // An index equal to the size also appends: with three properties, index 3 or 5 gives position
    // 3.
    if (index < 0 || static_cast<std::size_t>(index) >= size()) {
        push_back(std::move(property));
        return static_cast<int>(size()) - 1;
    }
    insert(begin() + index, std::move(property));
    return index;
}

void Node::AddTextProperty(int row, const std::wstring& text)
{
    auto property = std::make_unique<Property>(row);
    // When the row's default value is not a TextValue, the property is still appended with that
    // default and the text is dropped. No check is made for an existing property of the row.
    if (auto* value = dynamic_cast<TextValue*>(property->value.get()))
        value->text = text;
    push_back(std::move(property));
}

void Node::AddTextPropertyFromBytes(int row, std::string_view text)
{
    AddTextProperty(row, RecordTextToWide(text));
}

Property* Node::FindProperty(int row) const
{
    // Returns the first property of the row in stored order, or null.
    for (const auto& property : *this)
        if (property->row == row)
            return property.get();
    return nullptr;
}

Property* Node::FindOrAddProperty(int row)
{
    // A newly added property holds the row's default value from SetRow.
    if (Property* found = FindProperty(row))
        return found;
    push_back(std::make_unique<Property>(row));
    return back().get();
}

Property* Node::FindMove() const
{
    for (const auto& property : *this)
        if (property->row == PROP_B || property->row == PROP_W)
            return property.get();
    return nullptr;
}

bool Node::HasStoneAt(int x, int y) const
{
    for (const auto& property : *this) {
        int row = property->row;
        // Only move and setup-stone rows count; AE, markers and labels at the point do not.
        if ((row == PROP_B || row == PROP_W || row == PROP_AB || row == PROP_AW) && IsAt(*property, x, y))
            return true;
    }
    return false;
}

bool Node::RemoveProperty(int row)
{
    // Only the first property of the row is removed; the return value says whether there was one.
    auto it = std::find_if(begin(), end(), [row](const auto& property) { return property->row == row; });
    if (it == end())
        return false;
    erase(it);
    return true;
}

void Node::EraseProperty(std::size_t position)
{
    // A position past the end is ignored.
    if (position < size())
        erase(begin() + static_cast<std::ptrdiff_t>(position));
}

void Node::RemoveConflictingProperty(const Property& property)
{
    // Setup rows (AB, AE, AW) and marker rows form separate groups, and properties of any other
    // row are left alone.
    bool (*group)(int);
    if (IsSetupRow(property.row))
        group = IsSetupRow;
    else if (IsMarkerRow(property.row))
        group = IsMarkerRow;
    else
        return;
    const PointValue* point = PointOf(property);
    if (!point)
        return;
    // The given property is skipped by address, so it may already be in this node. At most one
    // match is erased; the loop returns right after erase, so no invalidated iterator is used.
    for (auto it = begin(); it != end(); ++it) {
        if (&**it != &property && group((*it)->row) && IsAt(**it, point->x, point->y)) {
            erase(it);
            return;
        }
    }
}

void Node::MergeProperties(std::span<const std::unique_ptr<Property>> properties)
{
    // Copied first: `properties` may be this node's own list, which the appends would move.
    std::vector<const Property*> sources;
    sources.reserve(properties.size());
    for (const auto& property : properties)
        sources.push_back(property.get());
    // FindProperty also sees copies appended earlier in this loop, so only the first source of
    // each row is copied; rows the node already holds keep their own value.
    for (const Property* source : sources) {
        if (FindProperty(source->row))
            continue;
        auto copy = std::make_unique<Property>(PROP_UNKNOWN);
        copy->CopyFrom(*source);
        push_back(std::move(copy));
    }
}

bool Node::IsSameMove(const Node& other) const
{
    const Property* mine = FindMove();
    const Property* theirs = other.FindMove();
    // Moves of different colours never match.
    if (!mine || !theirs || mine->row != theirs->row)
        return false;
    const PointValue* a = PointOf(*mine);
    const PointValue* b = PointOf(*theirs);
    // Two passes of the same colour, both (-1,-1), match like any other point.
    if (!a || !b || a->x != b->x || a->y != b->y)
        return false;
    auto hasSetup = [](const Node& node) {
        return std::any_of(node.begin(), node.end(), [](const auto& p) { return IsSetupRow(p->row); });
    };
    // A node holding any AB, AE or AW never matches, even with the same move.
    return !hasSetup(*this) && !hasSetup(other);
}

void Node::FilterProperties(const std::vector<std::string>& ids, bool keep)
{
    std::erase_if(*this, [&](const std::unique_ptr<Property>& property) {
        // Identifiers are compared exactly as GetId returns them. In keep mode the unlisted
        // properties are erased; otherwise the listed ones are.
        bool listed = std::find(ids.begin(), ids.end(), property->GetId()) != ids.end();
        return keep ? !listed : listed;
    });
}

void Node::CopyFrom(const Node& source)
{
    if (&source == this)
        return;
    // The source's tree pointer is copied too, so a copy meant for another tree must have tree
    // reset afterwards, as GameTree::CopyFrom does.
    tree = source.tree;
    itemHandle = source.itemHandle;
    clear();
    reserve(source.size());
    for (const auto& property : source) {
        auto copy = std::make_unique<Property>(PROP_UNKNOWN);
        copy->CopyFrom(*property);
        push_back(std::move(copy));
    }
}

int Node::IndexInTree() const
{
    if (!tree)
        return 0;
    const auto& nodes = tree->nodes;
    // Linear scan by address; the sequence's size means the node is not in its tree's list.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].get() == this)
            return static_cast<int>(i);
    return static_cast<int>(nodes.size());
}

// ---- GameTree ----

GameTree::~GameTree()
{
    // Post-order with an explicit stack: a variation is emptied once all its children are.
    std::vector<std::pair<GameTree*, std::size_t>> stack;
    stack.emplace_back(this, 0);
    while (!stack.empty()) {
        // These bindings refer into the stack vector. next is advanced before emplace_back,
        // because the push may reallocate the vector and leave them dangling.
        auto& [tree, next] = stack.back();
        if (next < tree->children.size()) {
            GameTree* child = tree->children[next++].get();
            stack.emplace_back(child, 0);
            continue;
        }
        // The tree pointer is saved before pop_back destroys the entry that the binding refers to.
        GameTree* done = tree;
        stack.pop_back();
        done->children.clear(); // each child is empty by now, so this does not recurse
        done->nodes.clear();
    }
}

std::size_t GameTree::Size() const
{
    std::size_t size = 0;
    std::vector<const GameTree*> stack{this};
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        // 48 bytes per variation, 4 plus the node's estimate per node, and 4 per child pointer.
        // One variation with two empty nodes gives 48 + 2 * (4 + 32) = 120.
        size += 48;
        for (const auto& node : tree->nodes)
            size += 4 + node->Size();
        for (const auto& child : tree->children) {
            size += 4;
            stack.push_back(child.get());
        }
    }
    return size;
}

void GameTree::InsertNode(std::unique_ptr<Node> node, int index)
{
    // The tree pointer is set before the move, while node is still valid; an index equal to the
    // size appends.
    node->tree = this;
    if (index < 0 || static_cast<std::size_t>(index) >= nodes.size())
        nodes.push_back(std::move(node));
    else
        nodes.insert(nodes.begin() + index, std::move(node));
}

void GameTree::CopyFrom(const GameTree& source)
{
    // Built aside first, so a source inside this subtree is still whole while it is read.
    GameTree copy;
    std::vector<std::pair<GameTree*, const GameTree*>> stack{{&copy, &source}};
    while (!stack.empty()) {
        auto [to, from] = stack.back();
        stack.pop_back();
        to->nodes.reserve(from->nodes.size());
        for (const auto& node : from->nodes) {
            auto clone = std::make_unique<Node>(to);
            clone->CopyFrom(*node);
            // Node::CopyFrom copied the source node's tree, so it is pointed back at the new
            // variation.
            clone->tree = to;
            to->nodes.push_back(std::move(clone));
        }
        to->children.reserve(from->children.size());
        for (const auto& child : from->children) {
            auto clone = std::make_unique<GameTree>();
            clone->parent = to;
            stack.emplace_back(clone.get(), child.get());
            to->children.push_back(std::move(clone));
        }
    }
    // The old contents are dropped only after the copy is complete. Each child's destructor is
    // iterative, so clearing a deep subtree is fine.
    children.Clear();
    nodes.Clear();
    nodes = std::move(copy.nodes);
    children = std::move(copy.children);
    // The moved nodes and children still point at the local copy, which is destroyed on return, so
    // they are pointed at this tree.
    for (auto& node : nodes)
        node->tree = this;
    for (auto& child : children)
        child->parent = this;
}

void GameTree::EnsureNodes()
{
    std::vector<GameTree*> stack{this};
    while (!stack.empty()) {
        GameTree* tree = stack.back();
        stack.pop_back();
        // Visit order does not matter here; each variation is checked once.
        if (tree->nodes.empty())
            tree->InsertNode(std::make_unique<Node>(tree));
        for (auto& child : tree->children)
            stack.push_back(child.get());
    }
}

void GameTree::FilterProperties(std::string_view list, bool keep)
{
    // The list is upper-cased before it is split, so lower-case names in the list match the
    // identifiers GetId returns in upper case.
    ApplyPropertyFilter(platform::SplitTokens(platform::AsciiUpper(list), " ,\t"), keep);
}

void GameTree::ApplyPropertyFilter(const std::vector<std::string>& ids, bool keep)
{
    std::vector<GameTree*> stack{this};
    while (!stack.empty()) {
        GameTree* tree = stack.back();
        stack.pop_back();
        for (auto& node : tree->nodes)
            node->FilterProperties(ids, keep);
        // Nodes left with no properties are removed from the sequence.
        std::erase_if(tree->nodes, [](const std::unique_ptr<Node>& node) { return node->empty(); });
        // A variation whose nodes were all removed gets one empty node, so each visited variation
        // keeps at least one node.
        if (tree->nodes.empty())
            tree->InsertNode(std::make_unique<Node>(tree));
        // Reversed onto the stack so the children are visited in order, depth first.
        for (auto it = tree->children.rbegin(); it != tree->children.rend(); ++it)
            stack.push_back(it->get());
    }
}

// ---- NodePos ----

Node* NodePos::GetNode() const
{
    // Null without a tree, for the default index -1, or for any index past the sequence.
    if (!tree || index < 0 || static_cast<std::size_t>(index) >= tree->nodes.size())
        return nullptr;
    return tree->nodes[static_cast<std::size_t>(index)].get();
}
