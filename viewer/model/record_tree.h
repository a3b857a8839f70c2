#pragma once
// A game record in memory: a tree of variations (GameTree), each a sequence of nodes (Node),
// each node an ordered list of SGF properties (Property) holding one typed value (PropValue).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/model/play_path.h"
#include "viewer/model/property_table.h"
#include "viewer/model/record_arena.h"

class SgfReader;
struct SgfStream;

// Column from the left and row from the top, from 0; (-1, -1) is a pass.
struct BoardPoint {
    int x = -1;
    int y = -1;
    bool operator==(const BoardPoint&) const = default;
};

// The code page of all record text, read and written. 950 until start-up sets it.
extern int RecordCodePage;

// Record bytes to wide text through RecordCodePage, or through the given page. Embedded NUL bytes
// are kept.
std::wstring RecordTextToWide(std::string_view text);
std::wstring RecordTextToWide(std::string_view text, int codePage);

// UTF-16 length of a wide text (characters beyond the BMP count twice): the memory estimates
// are those of a UTF-16 program.
std::size_t Utf16Length(std::wstring_view text);

// Owning list: deletes its elements when cleared, erased or destroyed.
template <class T>
class autoreleaselist : public std::vector<std::unique_ptr<T>> {
public:
    using Base = std::vector<std::unique_ptr<T>>;
    using Base::Base;

    void Clear() { this->clear(); }
    void Erase(typename Base::iterator first, typename Base::iterator last) { this->erase(first, last); }
};

// ---- values ----

class PropValue {
public:
    RECORD_ARENA_ALLOCATION
    virtual ~PropValue() = default;
    virtual std::size_t Size() const { return 4; }
    // Rotation by quarter turns clockwise, then flips, on a board of columns x rows.
    virtual void Transform(int columns, int rows, int rotation, bool flipH, bool flipV);
    // A new value of the same kind with the same contents.
    virtual std::unique_ptr<PropValue> Clone() const { return std::make_unique<PropValue>(*this); }
};

class NumberValue : public PropValue {
public:
    explicit NumberValue(int number = 0) : number(number) {}
    std::size_t Size() const override { return 8; }
    std::unique_ptr<PropValue> Clone() const override { return std::make_unique<NumberValue>(*this); }
    int number;
};

class RealValue : public PropValue {
public:
    explicit RealValue(double real = 0.0) : real(real) {}
    std::size_t Size() const override { return 16 + (text ? 2 * Utf16Length(*text) : 0); }
    std::unique_ptr<PropValue> Clone() const override { return std::make_unique<RealValue>(*this); }
    double real;
    // The value as read when it was more than a plain decimal number ("8hr 59m", "1e3"): written
    // back as it stands, so the number read from its start does not replace it. Whoever sets the
    // number clears it.
    std::optional<std::wstring> text;
};

// B, W, setup stones and markers; also SZ, where x is the number of columns and y of rows.
class PointValue : public PropValue {
public:
    PointValue() = default;
    PointValue(int x, int y) : x(x), y(y) {}
    explicit PointValue(BoardPoint point) : x(point.x), y(point.y) {}
    std::size_t Size() const override { return 12; }
    void Transform(int columns, int rows, int rotation, bool flipH, bool flipV) override;
    std::unique_ptr<PropValue> Clone() const override { return std::make_unique<PointValue>(*this); }
    BoardPoint Point() const { return {x, y}; }
    int x = -1;
    int y = -1;
};

class TextValue : public PropValue {
public:
    TextValue() = default;
    explicit TextValue(std::wstring text) : text(std::move(text)) {}
    std::size_t Size() const override { return 20 + 2 * Utf16Length(text); }
    std::unique_ptr<PropValue> Clone() const override { return std::make_unique<TextValue>(*this); }
    std::wstring text;
};

// A label: a point and its text.
class PointTextValue : public PointValue {
public:
    PointTextValue() = default;
    PointTextValue(BoardPoint point, std::wstring text) : PointValue(point), text(std::move(text)) {}
    std::size_t Size() const override { return 28 + 2 * Utf16Length(text); }
    std::unique_ptr<PropValue> Clone() const override { return std::make_unique<PointTextValue>(*this); }
    // The text in RecordCodePage bytes (sgf_writer.cpp).
    std::string GetTextBytes() const;
    std::wstring text;
};

// A property outside the table: its identifier as read and every raw value.
class UnknownValue : public PropValue {
public:
    std::size_t Size() const override;
    std::unique_ptr<PropValue> Clone() const override { return std::make_unique<UnknownValue>(*this); }
    std::string id;
    std::vector<std::wstring> values;
};

// ---- properties, nodes, variations ----

class Property {
public:
    RECORD_ARENA_ALLOCATION
    // A property of the row with the row's default value.
    explicit Property(int row = PROP_UNKNOWN);
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // Replaces the value with the new row's default: 0, 0.0, an empty text, an unknown value
    // without id and values, or a point for the creator to set (always a point for SZ).
    void SetRow(int row);
    void CopyFrom(const Property& source);
    // The table's identifier, or the identifier read for a property outside the table.
    std::string GetId() const;
    std::wstring GetDisplayText() const;
    std::size_t Size() const;

    // SGF writing (sgf_writer.cpp): the text of a text or label value in RecordCodePage bytes, and
    // the identifier (left out after one of the same point list) with the values.
    std::string GetTextBytes() const;
    void Write(int previousRow, SgfStream& stream) const;

    int row = PROP_UNKNOWN;
    std::unique_ptr<PropValue> value;
};

class VNode {
public:
    RECORD_ARENA_ALLOCATION
    virtual ~VNode() = default;
    virtual bool IsNode() const = 0;
    virtual bool IsGameTree() const = 0;
};

class GameTree;
struct NodePos;

// One node: the list it derives from holds its properties in stored order.
class Node : public autoreleaselist<Property>, public VNode {
public:
    explicit Node(GameTree* tree = nullptr) : tree(tree) {}
    ~Node() override = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    bool IsNode() const override { return true; }
    bool IsGameTree() const override { return false; }
    virtual std::size_t Size() const;

    // Inserts before `index`, or appends when it is negative (or past the end); the index it got.
    int AddProperty(std::unique_ptr<Property> property, int index = -1);
    void AddTextProperty(int row, const std::wstring& text);
    void AddTextPropertyFromBytes(int row, std::string_view text);
    Property* FindProperty(int row) const;
    Property* FindOrAddProperty(int row);
    // The first B or W.
    Property* FindMove() const;
    // A B, W, AB or AW at the point.
    bool HasStoneAt(int x, int y) const;
    bool RemoveProperty(int row);
    void EraseProperty(std::size_t position);
    // Before a setup stone or marker is added: removes the one of the same group at its point.
    void RemoveConflictingProperty(const Property& property);
    // Appends a copy of each given property whose row the node does not hold yet.
    void MergeProperties(std::span<const std::unique_ptr<Property>> properties);
    bool IsSameMove(const Node& other) const;
    // Keep mode keeps only the listed identifiers; remove mode removes them.
    void FilterProperties(const std::vector<std::string>& ids, bool keep);
    // Takes the source's tree, itemHandle and copies of its properties.
    void CopyFrom(const Node& source);
    // Position in the tree's sequence; 0 without a tree; the sequence's length when it lacks the node.
    int IndexInTree() const;

    // SGF reading, one node from the reader's stream.
    void ParseNode(SgfReader& reader);
    bool ParseProperty(SgfReader& reader);
    // Turns an identifier and its raw values into properties; false ends the node (a malformed
    // single point). Without a reader "tt" is a pass and text goes through RecordCodePage.
    bool AddParsedProperty(std::string_view id, std::span<const std::string> values, SgfReader* reader = nullptr);

    // SGF writing (sgf_writer.cpp): sorts the properties by row in place, breaks long lines.
    void Write(std::size_t& lineStart, SgfStream& stream);
    // On the root node: replaces an AP of this program (or any AP when forced) by ours.
    bool SetApplicationStamp(bool force);
    // The record readers (record_readers.cpp): one B (black) or W at the point; the handicap
    // stones of NGF (order 3) and GIB (order 5) as AB properties.
    void AddMove(bool black, int x, int y);
    void AddFixedHandicap(int order, int count);

    GameTree* tree = nullptr;
    // The address of the node (tree_queries.cpp).
    void GetPath(PlayPath& path) const;
    // Appends a new property of the row holding the number (record_transforms.cpp).
    void AddNumberProperty(int row, int number);

    // The branch tree view's item for the node; 0 for none. The model only copies it.
    std::uintptr_t itemHandle = 0;
};

// A search test on a tree or a node; `kept` is a result the predicate may keep for when nothing
// answers true. The closure carries whatever the caller needs.
using SearchPredicate = std::function<bool(VNode& item, VNode*& kept)>;

// One variation: a sequence of nodes and the variations that branch off after its last node.
class GameTree : public VNode {
public:
    GameTree() = default;
    // Children first (depth first), then the nodes; iterative, so any depth is fine.
    ~GameTree() override;
    GameTree(const GameTree&) = delete;
    GameTree& operator=(const GameTree&) = delete;

    bool IsNode() const override { return false; }
    bool IsGameTree() const override { return true; }
    virtual std::size_t Size() const;

    // Sets the node's tree and inserts it before `index`, or appends when it is negative.
    void InsertNode(std::unique_ptr<Node> node, int index = -1);
    // Deep copy; shares nothing with the source.
    void CopyFrom(const GameTree& source);
    // Gives every variation of the subtree without a node one empty node.
    void EnsureNodes();
    // Removes (or, in keep mode, keeps only) the properties whose identifiers the list names;
    // the list is upper-cased and split at blanks, commas and tabs.
    void FilterProperties(std::string_view list, bool keep);
    void ApplyPropertyFilter(const std::vector<std::string>& ids, bool keep);

    // The record formats are free functions picked from one table by format number (record_file.cpp,
    // sgf_reader.h, sgf_writer.h, record_readers.h); these members only hand over to them.
    // SGF reading (ReadSgf): the first game tree of `text` into this (normally empty) variation.
    // False for a text without '(' and for UTF-16 text; the tree is then unchanged.
    bool ParseSgf(std::string_view text, bool dbcs);
    // Record files: by the format number of GetRecordFileType. Text is read in `codePage`; with 0,
    // an SGF record's own charset (CA) when the charset table knows it, else RecordCodePage.
    bool LoadFile(const std::wstring& path, bool dbcs, int codePage = 0);
    bool ParseText(int format, std::string_view text, bool dbcs, int codePage = 0);
    bool SaveFile(const std::wstring& path);
    bool PlaceHandicap(int count, int size);

    // Root information (record_queries.cpp): the first property of the row in the first node,
    // and its display text (empty when there is none).
    Property* FindRootProperty(int row) const;
    std::wstring GetRootPropertyText(int row) const;

    // Queries (tree_queries.cpp). Walks over child variations use explicit stacks.
    int IndexInParent() const;
    void GetPath(int nodeIndex, PlayPath& path) const;
    // Strict, on the root: every index must name an existing child, and the node must exist.
    bool ResolvePath(const PlayPath& path, NodePos& pos);
    std::wstring GetPlayersDescription(bool withResult) const;
    // The file name Save As proposes; separators and control characters become '_'.
    std::wstring GetDocumentTitle() const;
    std::wstring GetBranchCaption(bool numbered, int index) const;
    Node* NodeBefore(int nodeIndex, int steps) const;
    Node* NodeAfter(int nodeIndex, int steps, bool variantBranchFirst, bool branchMode, bool canGoSibling) const;
    Node* LastNodeOfLine() const;
    GameTree* GetLineStart();
    int CountLineNodes(int& before, int& after) const;
    Node* FindNextMoveNode(int from) const;
    // One node when the next move is in this sequence, else one entry (maybe null) per child.
    void CollectNextMoves(std::vector<Node*>& out, int from) const;
    Node* FindNextMoveAt(int x, int y, int from) const;
    Node* FindForward(int row, int from, bool intoChildren, bool upward) const;
    Node* FindBackward(int row, int from, bool intoChildren, bool upward) const;
    Node* FindMoveNumber(int nodeIndex, int movesSoFar, int wanted) const;
    VNode* SearchBackward(const SearchPredicate& predicate, int from);
    Node* SearchForward(const SearchPredicate& predicate, int from, bool variantBranchFirst, bool sibling);
    bool IsNodeBefore(int nodeIndex, const Node* node) const;
    // Layout tests of the branch tree view for the node at index i.
    bool StartsLevelBranchMode(int i) const;
    bool ForksBranchMode(int i) const;
    bool StartsLevelCommentMode(int i) const;
    bool ForksCommentMode(int i) const;

    // Transforms (record_transforms.cpp): they change the tree in place and notify nobody.
    void TakeNodesFrom(GameTree& other, int from);
    void TakeChildrenFrom(GameTree& other, int from);
    void TakeTailFrom(GameTree& other, int from);
    void MergeSimilarChildren();
    // Every point of the record; an odd number of quarter turns also exchanges the SZ axes.
    void TransformPoints(int columns, int rows, int quarterTurns, bool flipH, bool flipV);
    void AutoSetMoveNumbers(int first, int interval, bool all);

    GameTree* parent = nullptr;
    autoreleaselist<Node> nodes;
    autoreleaselist<GameTree> children;
};

// One node of a record: a tree and an index into its sequence.
struct NodePos {
    GameTree* tree = nullptr;
    int index = -1;
    Node* GetNode() const;
};
