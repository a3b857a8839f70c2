#pragma once
// SGF text as a generic tree: nodes holding properties (an upper-case identifier and one or more
// values), read from a file and written back without interpreting the properties.
//
// Texts are bytes. A file that is UTF-8 (a byte-order mark, or valid UTF-8 holding at least one
// multi-byte character and parsing as such) has its values converted to GB18030, the GB that holds
// every character, and its root's CA says GB18030; any other file is taken as GB or BIG5 as it
// stands, where a byte of 0x80 or more starts a character whose next byte is never a bracket, a
// backslash or white space. Escapes are removed on reading and put back on writing.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CSgfProperty {
public:
    CSgfProperty() = default;
    CSgfProperty(std::string ident, std::string value) : ident_(std::move(ident)), value_(std::move(value)) {}
    CSgfProperty(const CSgfProperty& other);
    CSgfProperty& operator=(const CSgfProperty& other);
    CSgfProperty(CSgfProperty&&) noexcept = default;
    CSgfProperty& operator=(CSgfProperty&&) noexcept = default;

    void GetIdent(std::string& text) const { text = ident_; }
    void SetIdent(std::string_view text) { ident_ = text; }
    void GetValue(std::string& text) const { text = value_; }
    void SetValue(std::string_view text) { value_ = text; }
    const std::string& Ident() const { return ident_; }
    const std::string& Value() const { return value_; }

    // Values after the first; the array exists only once a second value was added.
    int ExtraCount() const { return extras_ ? static_cast<int>(extras_->size()) : 0; }
    // False and an empty text outside 0 .. ExtraCount() - 1.
    bool GetExtra(int index, std::string& text) const;
    const std::string& Extra(int index) const { return (*extras_)[static_cast<std::size_t>(index)]; }
    // False for a negative index; grows the array to hold the index.
    bool SetExtra(int index, std::string_view text);
    void AddExtra(std::string value);

    // Every value in order: the first one, then the further ones.
    int ValueCount() const { return 1 + ExtraCount(); }
    const std::string& ValueAt(int index) const { return index == 0 ? value_ : Extra(index - 1); }

private:
    std::string ident_;
    std::string value_;
    std::unique_ptr<std::vector<std::string>> extras_;
};

class CSgfNode {
public:
    CSgfNode() = default;
    // Frees the whole subtree without recursion, so lines and nestings of any depth are freed.
    ~CSgfNode();
    CSgfNode(const CSgfNode&) = delete;
    CSgfNode& operator=(const CSgfNode&) = delete;

    // The first property whose identifier is byte-for-byte equal, or null.
    CSgfProperty* FindProperty(std::string_view ident) const;
    // Deletes the first such property; false when there is none.
    bool RemoveProperty(std::string_view ident);
    // Appends; pointers to this node's properties stay valid until the next change of the list.
    CSgfProperty* AddProperty(CSgfProperty property);
    // False for null; otherwise the child hangs under this node after its other children.
    bool AddChild(std::unique_ptr<CSgfNode> child);
    // Follows first children until a node has none.
    CSgfNode* LastInSequence();
    // Deletes every property and every child subtree.
    void Clear();

    std::vector<CSgfProperty> Properties; // file order
    CSgfNode* Parent = nullptr;
    std::vector<std::unique_ptr<CSgfNode>> Children; // the first one continues the main line
};

// Every node of the tree in pre-order: the node, then each child's subtree in order.
void FlattenSgfTree(const CSgfNode* root, std::vector<CSgfNode*>& nodes);

// Whether SGF bytes are read as UTF-8: they begin with a byte-order mark, or they are valid UTF-8
// holding at least one multi-byte character.
bool IsSgfTextUtf8(std::string_view bytes);

class CSgfFile {
public:
    // Files above this size are not read.
    static constexpr std::size_t kMaxFileSize = 32u << 20;
    // A read that would hold more nodes and values than this fails rather than exhaust memory.
    static constexpr std::size_t kMaxItems = 4'000'000;

    // The first game tree of the file; null when the file cannot be read or is malformed.
    std::unique_ptr<CSgfNode> Read(const std::string& path);
    // The same from bytes already in memory.
    std::unique_ptr<CSgfNode> ReadFromBytes(std::string_view bytes);

    // Writes through a temporary file: on any failure the result is false and an old file stays.
    bool WriteTree(const std::string& path, const CSgfNode* root);
    bool WriteTrees(const std::string& path, const std::vector<const CSgfNode*>& roots);
    // The text WriteTrees writes; empty when a root is null or the list is empty.
    static std::string TreesToText(const std::vector<const CSgfNode*>& roots);
};
