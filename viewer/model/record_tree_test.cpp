/*
 * Unit tests for the game-record tree. They cover how point values move under board rotations and
 * flips, the fixed size estimates, and inserting, finding, removing, merging and comparing
 * properties and nodes. They also cover deep copies, filtering by identifier, giving every
 * variation a node, destruction order, per-row default values and display text, and byte-to-text
 * conversion under the record code page. Most tests build trees by parsing record text through
 * Read. They check results through Shape, which reduces a tree to its identifiers so that a whole
 * structure compares as one string.
 */
#include "viewer/model/record_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace {

// The static_cast relies on the default value that Property creates for `row` being a PointValue.
std::unique_ptr<Property> PointProperty(int row, int x, int y)
{
    auto property = std::make_unique<Property>(row);
    auto* point = static_cast<PointValue*>(property->value.get());
    point->x = x;
    point->y = y;
    return property;
}

// Parses with the second argument false and then runs EnsureNodes, so a record whose root
// variation has no node of its own still yields nodes[0]. A parse failure is reported with the
// text, but the tree is still returned.
std::unique_ptr<GameTree> Read(const std::string& text)
{
    auto tree = std::make_unique<GameTree>();
    EXPECT_TRUE(tree->ParseSgf(text, false)) << text;
    tree->EnsureNodes();
    return tree;
}

// Identifiers only, "(;B;W(;C))", enough to see what a filter or copy kept.
std::string Shape(const GameTree& tree)
{
    std::string out = "(";
    for (const auto& node : tree.nodes) {
        out += ";";
        // Several properties of one node are joined by commas, and a node with no properties gives
        // a bare ";".
        for (std::size_t i = 0; i < node->size(); ++i)
            out += (i ? "," : "") + (*node)[i]->GetId();
    }
    for (const auto& child : tree.children)
        out += Shape(*child);
    return out + ")";
}

TEST(PointTransform, RotatesAndFlipsOnTheBoardOnly)
{
    struct Case {
        int columns, rows, rotation;
        bool flipH, flipV;
        BoardPoint from, to;
    };
    // Traced on 19x19 from (2,3): rotation 1 gives (18-3, 2) = (15,2), rotation 2 gives (18-2,
    // 18-3) = (16,15), rotation 3 gives (3, 18-2) = (3,16), and rotation 4 leaves the point as it
    // was. On 19x13, rotation 1 gives (12-3, 2) = (9,2) and leaves 13 columns by 19 rows. A
    // following horizontal flip then gives (12-9, 2) = (3,2) and a vertical one gives (9, 18-2) =
    // (9,16). Points off the board, such as (-1,-1), (19,13) and (0,13) on 13 rows, stay where
    // they are.
    const Case cases[] = {
        {19, 19, 0, false, false, {2, 3}, {2, 3}},   {19, 19, 1, false, false, {2, 3}, {15, 2}},
        {19, 19, 2, false, false, {2, 3}, {16, 15}}, {19, 19, 3, false, false, {2, 3}, {3, 16}},
        {19, 19, 4, false, false, {2, 3}, {2, 3}},   {19, 13, 1, false, false, {2, 3}, {9, 2}},
        {19, 13, 1, true, false, {2, 3}, {3, 2}},    {19, 13, 1, false, true, {2, 3}, {9, 16}},
        {19, 13, 0, false, true, {2, 3}, {2, 9}},    {19, 13, 2, true, true, {2, 3}, {2, 3}},
        {19, 19, 1, true, true, {-1, -1}, {-1, -1}}, {19, 13, 1, true, true, {19, 13}, {19, 13}}, // an SZ value
        {19, 13, 3, false, false, {0, 13}, {0, 13}},
    };
    for (const Case& c : cases) {
        PointValue point(c.from);
        point.Transform(c.columns, c.rows, c.rotation, c.flipH, c.flipV);
        EXPECT_EQ(point.Point(), c.to) << c.columns << "x" << c.rows << " rotation " << c.rotation << " flips "
                                       << c.flipH << c.flipV;
        // A labelled point moves exactly as a plain point does and keeps its text.
        PointTextValue label(c.from, L"A");
        label.Transform(c.columns, c.rows, c.rotation, c.flipH, c.flipV);
        EXPECT_EQ(label.Point(), c.to);
        EXPECT_EQ(label.text, L"A");
    }
    TextValue text(L"x");
    text.Transform(19, 19, 1, true, true); // other values ignore transforms
    EXPECT_EQ(text.text, L"x");
}

TEST(MemoryEstimate, UsesTheFixedConstants)
{
    auto unknown = std::make_unique<UnknownValue>();
    unknown->id = "XYZ";
    unknown->values = {L"ab", L""};
    std::vector<std::pair<std::unique_ptr<PropValue>, std::size_t>> values;
    // Each pair holds a value and the literal size its Size() must report, so a change to any
    // per-kind constant shows up as a failing pair.
    values.emplace_back(std::make_unique<PropValue>(), 4);
    values.emplace_back(std::make_unique<NumberValue>(7), 8);
    values.emplace_back(std::make_unique<RealValue>(6.5), 16);
    values.emplace_back(std::make_unique<PointValue>(3, 3), 12);
    // Text size follows the UTF-16 unit count: "abc" and "a" plus the character below both come to
    // three units, and both give 26.
    values.emplace_back(std::make_unique<TextValue>(L"abc"), 26);
    values.emplace_back(std::make_unique<TextValue>(L"a\U0001F600"), 26); // beyond the BMP: two UTF-16 units
    values.emplace_back(std::make_unique<PointTextValue>(BoardPoint{1, 1}, L"ab"), 32);
    // The expected sum is written term by term, so each part of the unknown value's estimate stays
    // visible next to the three-letter id and the two stored values.
    values.emplace_back(std::move(unknown), 36 + 3 + (16 + 4) + 16);
    for (const auto& [value, size] : values)
        EXPECT_EQ(value->Size(), size) << typeid(*value).name();

    Property noValue(PROP_C);
    noValue.value.reset();
    // Size() copes with a reset value and reports 24 for the property alone.
    EXPECT_EQ(noValue.Size(), 24u);

    Node node;
    EXPECT_EQ(node.Size(), 32u);
    node.AddTextProperty(PROP_C, L"abc");
    // Adding one text property grows the empty node's 32 by 4 + 12 + 26 = 42, to 74.
    EXPECT_EQ(node.Size(), 32u + 4 + 12 + 26);

    auto tree = Read("(;C[abc](;B[aa])(;B[bb]))");
    const std::size_t moveNode = 32 + 4 + 12 + 12;
    // With moveNode = 60 and the root node at 74, the expected total is 48 + 78 + 2 * 116 = 358,
    // for a root with one node and two single-node variations.
    EXPECT_EQ(tree->Size(), 48 + (4 + node.Size()) + 2 * (4 + 48 + 4 + moveNode));
}

TEST(TreeEdits, InsertNodeAndAddPropertyPlaceAndOwn)
{
    GameTree tree;
    auto first = std::make_unique<Node>();
    Node* a = first.get();
    // -1 appends to the empty list, 0 puts b in front and 1 puts c between them, leaving b, c, a.
    // Each insert also sets the node's tree pointer.
    tree.InsertNode(std::move(first), -1);
    auto second = std::make_unique<Node>();
    Node* b = second.get();
    tree.InsertNode(std::move(second), 0);
    auto third = std::make_unique<Node>();
    Node* c = third.get();
    tree.InsertNode(std::move(third), 1);
    ASSERT_EQ(tree.nodes.size(), 3u);
    EXPECT_EQ(tree.nodes[0].get(), b);
    EXPECT_EQ(tree.nodes[1].get(), c);
    EXPECT_EQ(tree.nodes[2].get(), a);
    for (const auto& node : tree.nodes)
        EXPECT_EQ(node->tree, &tree);
    EXPECT_EQ(c->IndexInTree(), 1);
    EXPECT_EQ(a->IndexInTree(), 2);

    Node loose;
    // A node with no tree reports index 0.
    EXPECT_EQ(loose.IndexInTree(), 0);
    loose.tree = &tree;
    EXPECT_EQ(loose.IndexInTree(), 3) << "a tree that does not hold the node gives its length";

    // AddProperty returns the index where the property landed. -1 and -5 both append, at indices 0
    // and 1; 0 puts MN first and 2 puts KM before N.
    EXPECT_EQ(a->AddProperty(std::make_unique<Property>(PROP_C), -1), 0);
    EXPECT_EQ(a->AddProperty(std::make_unique<Property>(PROP_N), -5), 1);
    EXPECT_EQ(a->AddProperty(std::make_unique<Property>(PROP_MN), 0), 0);
    EXPECT_EQ(a->AddProperty(std::make_unique<Property>(PROP_KM), 2), 2);
    std::vector<int> rows;
    for (const auto& p : *a)
        rows.push_back(p->row);
    EXPECT_EQ(rows, (std::vector<int>{PROP_MN, PROP_C, PROP_KM, PROP_N}));

    // NodePos yields null for an index past the end, a negative index or a missing tree, rather
    // than failing.
    EXPECT_EQ((NodePos{&tree, 1}.GetNode()), c);
    EXPECT_EQ((NodePos{&tree, 3}.GetNode()), nullptr);
    EXPECT_EQ((NodePos{&tree, -1}.GetNode()), nullptr);
    EXPECT_EQ((NodePos{nullptr, 0}.GetNode()), nullptr);
}

TEST(TreeEdits, PropertyLookupsAndRemoval)
{
    Node node;
    // Setup stones, moves and a marker are added in mixed order, to show which rows count as
    // stones and which property counts as the move.
    node.push_back(PointProperty(PROP_AB, 3, 3));
    node.push_back(PointProperty(PROP_W, 4, 4));
    node.push_back(PointProperty(PROP_B, 5, 5));
    node.push_back(PointProperty(PROP_CR, 6, 6));
    node.push_back(PointProperty(PROP_AW, 7, 7));

    // FindMove gives the first move property in order, W at index 1, even though B follows it.
    EXPECT_EQ(node.FindMove(), node[1].get());
    EXPECT_EQ(node.FindProperty(PROP_B), node[2].get());
    EXPECT_EQ(node.FindProperty(PROP_C), nullptr);
    for (BoardPoint p : {BoardPoint{3, 3}, {4, 4}, {5, 5}, {7, 7}})
        EXPECT_TRUE(node.HasStoneAt(p.x, p.y));
    EXPECT_FALSE(node.HasStoneAt(6, 6)) << "a marker is no stone";

    // FindOrAddProperty appends only when the row is absent, so a second call returns the same
    // pointer and the size stays at 6.
    Property* km = node.FindOrAddProperty(PROP_KM);
    EXPECT_EQ(node.size(), 6u);
    EXPECT_EQ(node.FindOrAddProperty(PROP_KM), km);
    EXPECT_EQ(node.size(), 6u);

    // RemoveProperty reports whether anything was removed. Once W is gone, B moves up to index 1
    // and becomes the move FindMove finds.
    EXPECT_TRUE(node.RemoveProperty(PROP_W));
    EXPECT_FALSE(node.RemoveProperty(PROP_W));
    EXPECT_EQ(node.FindMove(), node[1].get());
    // EraseProperty works by index: index 0 is the AB stone, so (3,3) no longer holds a stone, and
    // the two removals leave 4 of the 6.
    node.EraseProperty(0);
    EXPECT_FALSE(node.HasStoneAt(3, 3));
    EXPECT_EQ(node.size(), 4u);
}

TEST(TreeEdits, RemoveConflictingPropertyWithinItsGroup)
{
    struct Case {
        int newRow;
        int existingRow;
        bool removed;
    };
    // Each case starts with three existing properties, one at (2,2) and two at (3,3), and offers a
    // new one at (3,3). A conflict drops one property, leaving 2. Conflicts arise only within a
    // group: AB, AW and AE together, and LB, TR, MA, SQ and CR together. B, TB and TW conflict
    // with nothing here.
    const Case cases[] = {
        {PROP_AW, PROP_AB, true},  {PROP_AW, PROP_AE, true},  {PROP_AB, PROP_AW, true},  {PROP_AW, PROP_CR, false},
        {PROP_AW, PROP_B, false},  {PROP_LB, PROP_TR, true},  {PROP_CR, PROP_MA, true},  {PROP_SQ, PROP_LB, true},
        {PROP_LB, PROP_TB, false}, {PROP_TB, PROP_TW, false}, {PROP_CR, PROP_AB, false},
    };
    for (const Case& c : cases) {
        Node node;
        node.push_back(PointProperty(c.existingRow, 2, 2));
        node.push_back(PointProperty(c.existingRow, 3, 3));
        node.push_back(PointProperty(c.existingRow, 3, 3));
        auto added = PointProperty(c.newRow, 3, 3);
        // The offered property is only compared and never inserted, so the node ends with 2 or 3
        // entries.
        node.RemoveConflictingProperty(*added);
        EXPECT_EQ(node.size(), c.removed ? 2u : 3u) << c.newRow << " over " << c.existingRow;
        EXPECT_EQ(node[0]->row, c.existingRow);
    }
}

TEST(TreeEdits, MergePropertiesAddsOneOfEachMissingRow)
{
    Node node;
    node.AddTextProperty(PROP_C, L"mine");
    Node other;
    other.push_back(PointProperty(PROP_CR, 1, 1));
    other.push_back(PointProperty(PROP_CR, 2, 2));
    other.AddTextProperty(PROP_C, L"theirs");
    other.push_back(PointProperty(PROP_CR, 3, 3));
    // Only rows the node lacks are taken. For CR, which appears three times in other, only the
    // first, at (1,1), is taken, and the node's own C keeps "mine".
    node.MergeProperties(other);
    ASSERT_EQ(node.size(), 2u);
    EXPECT_EQ(static_cast<TextValue*>(node[0]->value.get())->text, L"mine");
    EXPECT_EQ(static_cast<PointValue*>(node[1]->value.get())->Point(), (BoardPoint{1, 1}));
    EXPECT_NE(node[1]->value.get(), other[0]->value.get()) << "merged properties are copies";
}

TEST(TreeEdits, IsSameMove)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Comments do not matter, while added setup (AB or AE) on either side does, and B[tt] matches
    // an empty B[]. Each case is checked in both directions, so the comparison is tested for
    // symmetry.
    const Case cases[] = {
        {"(;B[cc]C[x])", "(;B[cc])", true},    {"(;B[cc])", "(;W[cc])", false},
        {"(;B[cc])", "(;B[cd])", false},       {"(;B[cc])", "(;C[x])", false},
        {"(;B[cc]AB[dd])", "(;B[cc])", false}, {"(;B[cc])", "(;B[cc]AE[dd])", false},
        {"(;B[tt])", "(;B[])", true},
    };
    for (const Case& c : cases) {
        auto a = Read(c.a);
        auto b = Read(c.b);
        EXPECT_EQ(a->nodes[0]->IsSameMove(*b->nodes[0]), c.same) << c.a << " " << c.b;
        EXPECT_EQ(b->nodes[0]->IsSameMove(*a->nodes[0]), c.same) << c.b << " " << c.a;
    }
}

TEST(TreeCopy, DeepCopySharesNothingAndKeepsItemHandles)
{
    // The source mixes a root with a multi-value unknown property, a labelled move, and two
    // variations, one of them two nodes deep. One node is given a handle to check that handles
    // survive the copy.
    auto source = Read("(;SZ[9]C[root]XX[1][2];B[aa]LB[bb:q](;W[cc])(;W[dd];B[ee]))");
    source->children[1]->nodes[0]->itemHandle = 77;
    GameTree copy;
    // The target already holds a node, so the shape comparison shows that CopyFrom replaces what
    // was there rather than adding to it.
    copy.InsertNode(std::make_unique<Node>());
    copy.CopyFrom(*source);
    EXPECT_EQ(Shape(copy), Shape(*source));
    EXPECT_EQ(copy.parent, nullptr);
    ASSERT_EQ(copy.children.size(), 2u);
    const Node& copied = *copy.children[1]->nodes[0];
    EXPECT_EQ(copied.tree, copy.children[1].get());
    EXPECT_EQ(copied.itemHandle, 77u);
    EXPECT_EQ(copy.children[1]->parent, &copy);
    EXPECT_NE(copied[0]->value.get(), (*source->children[1]->nodes[0])[0]->value.get());

    // Changing the copy leaves the source as it was.
    static_cast<UnknownValue*>((*copy.nodes[0])[2]->value.get())->values[1] = L"changed";
    // Editing the copy's unknown value and clearing its variations leave the source's "2" and its
    // two variations intact.
    copy.children.Clear();
    EXPECT_EQ(static_cast<UnknownValue*>((*source->nodes[0])[2]->value.get())->values[1], L"2");
    EXPECT_EQ(source->children.size(), 2u);

    // A variation copied from inside its own subtree.
    std::string childShape = Shape(*source->children[1]);
    // Copying from its own child works: the expected shape is taken beforehand, and afterwards the
    // root's node points back at the root tree.
    source->CopyFrom(*source->children[1]);
    EXPECT_EQ(Shape(*source), childShape);
    EXPECT_EQ(source->nodes[0]->tree, source.get());

    Node node;
    node.AddTextProperty(PROP_N, L"old");
    // Node::CopyFrom replaces the old N property entirely, leaving copies of B and LB, and adopts
    // the source node's tree pointer.
    node.CopyFrom(*copy.nodes[1]);
    EXPECT_EQ(node.tree, &copy) << "a node copy takes the source's tree";
    ASSERT_EQ(node.size(), 2u);
    EXPECT_EQ(node[0]->row, PROP_B);
}

TEST(TreeFilter, KeepAndRemoveByIdentifier)
{
    const char* record = "(;GM[1]C[root];B[aa]C[x];AB[bb];W[cc]N[y](;C[z])(;B[dd]XX[2]))";
    struct Case {
        const char* list;
        bool keep;
        const char* shape;
    };
    // Lists are split on commas and whitespace, empty entries are skipped, and identifiers match
    // regardless of case. Keeping with an empty list strips every property but keeps every node,
    // while removing with an empty list changes nothing.
    const Case cases[] = {
        {"b, w", true, "(;B;W(;)(;B))"},
        {"B\tW", true, "(;B;W(;)(;B))"},
        {"c,,n  xx", false, "(;GM;B;AB;W(;)(;B))"},
        {"gm", false, "(;C;B,C;AB;W,N(;C)(;B,XX))"},
        {"", true, "(;(;)(;))"},
        {"", false, "(;GM,C;B,C;AB;W,N(;C)(;B,XX))"},
    };
    for (const Case& c : cases) {
        auto tree = Read(record);
        tree->FilterProperties(c.list, c.keep);
        EXPECT_EQ(Shape(*tree), c.shape) << c.list << (c.keep ? " keep" : " remove");
    }
}

TEST(TreeEnsureNodes, EveryVariationGetsANode)
{
    GameTree tree;
    // Parsed without EnsureNodes, the root variation holds no node of its own.
    ASSERT_TRUE(tree.ParseSgf("((;B[aa])(;W[bb]((;B[cc]))))", false));
    // The reader already gave the inner variation with children a node; only the root lacks one.
    EXPECT_EQ(Shape(tree), "((;B)(;W(;(;B))))");
    // EnsureNodes adds an empty node only where a variation has none, and each such node points
    // back at its own tree.
    tree.EnsureNodes();
    EXPECT_EQ(Shape(tree), "(;(;B)(;W(;(;B))))");
    for (const GameTree* t : {&tree, tree.children[1]->children[0].get()})
        EXPECT_EQ(t->nodes[0]->tree, t);
}

// A value that records when it is destroyed.
class LoggedValue : public PropValue {
public:
    // Destruction appends the name to the shared log, so the order of entries is the order in
    // which values were destroyed.
    LoggedValue(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    ~LoggedValue() override { log_->push_back(name_); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(TreeDestroy, ChildrenBeforeNodesEachOnce)
{
    std::vector<std::string> log;
    // Each node carries one property whose value logs a name when destroyed.
    auto addNode = [&log](GameTree& tree, const std::string& name) {
        auto node = std::make_unique<Node>();
        auto property = std::make_unique<Property>(PROP_UNKNOWN);
        property->value = std::make_unique<LoggedValue>(&log, name);
        node->push_back(std::move(property));
        tree.InsertNode(std::move(node));
    };
    auto root = std::make_unique<GameTree>();
    addNode(*root, "root1");
    addNode(*root, "root2");
    for (const char* name : {"a", "b"}) {
        auto child = std::make_unique<GameTree>();
        // Parent pointers are set by hand, since the children are pushed straight into the list.
        child->parent = root.get();
        addNode(*child, name + std::string("1"));
        auto grandchild = std::make_unique<GameTree>();
        grandchild->parent = child.get();
        addNode(*grandchild, name + std::string("x"));
        child->children.push_back(std::move(grandchild));
        root->children.push_back(std::move(child));
    }
    root.reset();
    // Each child subtree is torn down fully, grandchild before child, and all of them before the
    // root's own nodes, which go in order. Each name appears once, so nothing is destroyed twice.
    EXPECT_EQ(log, (std::vector<std::string>{"ax", "a1", "bx", "b1", "root1", "root2"}));
}

TEST(PropertyValues, DefaultsCopiesAndIds)
{
    struct Case {
        int row;
        const char* id;
        const char* kind;
    };
    // Each row's default value kind and identifier. The unknown row has an empty identifier until
    // one is set.
    const Case cases[] = {
        {PROP_UNKNOWN, "", typeid(UnknownValue).name()}, {PROP_MN, "MN", typeid(NumberValue).name()},
        {PROP_KM, "KM", typeid(RealValue).name()},       {PROP_B, "B", typeid(PointValue).name()},
        {PROP_SZ, "SZ", typeid(PointValue).name()},      {PROP_LB, "LB", typeid(PointTextValue).name()},
        {PROP_AN, "AN", typeid(TextValue).name()},       {PROP_HA, "HA", typeid(TextValue).name()},
    };
    for (const Case& c : cases) {
        Property property(c.row);
        ASSERT_NE(property.value, nullptr);
        EXPECT_STREQ(typeid(*property.value).name(), c.kind) << c.row;
        EXPECT_EQ(property.GetId(), c.id);
    }

    Property unknown(PROP_UNKNOWN);
    auto* value = static_cast<UnknownValue*>(unknown.value.get());
    value->id = "XY";
    value->values = {L"x", L"y"};
    Property copy(PROP_C);
    // CopyFrom takes the source's row as well as a separate copy of its value, so the C property
    // becomes an unknown property with id XY.
    copy.CopyFrom(unknown);
    EXPECT_EQ(copy.row, PROP_UNKNOWN);
    EXPECT_EQ(copy.GetId(), "XY");
    EXPECT_EQ(static_cast<UnknownValue*>(copy.value.get())->values, value->values);
    EXPECT_NE(copy.value.get(), unknown.value.get());

    // SetRow replaces the value with the new row's default, a NumberValue of 0.
    copy.SetRow(PROP_MN);
    EXPECT_EQ(static_cast<NumberValue*>(copy.value.get())->number, 0);
}

TEST(PropertyValues, DisplayText)
{
    // Each property yields one display string. Reals get one decimal (5 as 5.0, -0.04 as -0.0), an
    // unknown property shows only the first of its values, and an empty value shows an empty
    // string. The move and the label show fixed texts.
    auto tree = Read("(;KM[6.5]KM[5]MN[12]XX[x][y]YY[]B[aa]C[text]LB[aa:q]SZ[13]WL[-0.04])");
    std::vector<std::wstring> shown;
    for (const auto& property : *tree->nodes[0])
        shown.push_back(property->GetDisplayText());
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"6.5", L"5.0", L"12", L"x", L"", L"Not implemented", L"text",
                                                L"Error happened", L"13", L"-0.0"}));
}

TEST(RecordText, BytesConvertThroughTheRecordCodePage)
{
    // The code page is global, so the test saves and restores it. Each conversion uses the page in
    // effect at its call, which is why two different byte strings yield the same text.
    const int saved = RecordCodePage;
    EXPECT_EQ(saved, 950) << "the record code page starts as 950";
    Node node;
    node.AddTextPropertyFromBytes(PROP_C, "\xA4\xA4\xA4\xE5");
    RecordCodePage = 936;
    node.AddTextPropertyFromBytes(PROP_N, "\xD6\xD0\xCE\xC4");
    // Embedded NULs pass through the conversion, because the length comes from the string and not
    // from a terminator.
    EXPECT_EQ(RecordTextToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    RecordCodePage = saved;
    EXPECT_EQ(static_cast<TextValue*>(node[0]->value.get())->text, L"\u4E2D\u6587");
    EXPECT_EQ(static_cast<TextValue*>(node[1]->value.get())->text, L"\u4E2D\u6587");
}

} // namespace
