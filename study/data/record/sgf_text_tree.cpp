#include "study/data/record/sgf_text_tree.h"

#include <optional>
#include <utility>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "platform/utf_convert.h"
#include "study/data/base/text_utils.h"

CSgfProperty::CSgfProperty(const CSgfProperty& other) : ident_(other.ident_), value_(other.value_)
{
    if (other.extras_)
        extras_ = std::make_unique<std::vector<std::string>>(*other.extras_);
}

CSgfProperty& CSgfProperty::operator=(const CSgfProperty& other)
{
    if (this != &other) {
        ident_ = other.ident_;
        value_ = other.value_;
        extras_ = other.extras_ ? std::make_unique<std::vector<std::string>>(*other.extras_) : nullptr;
    }
    return *this;
}

bool CSgfProperty::GetExtra(int index, std::string& text) const
{
    if (index < 0 || index >= ExtraCount()) {
        text.clear();
        return false;
    }
    text = Extra(index);
    return true;
}

bool CSgfProperty::SetExtra(int index, std::string_view text)
{
    if (index < 0)
        return false;
    if (!extras_)
        extras_ = std::make_unique<std::vector<std::string>>();
    if (static_cast<std::size_t>(index) >= extras_->size())
        extras_->resize(static_cast<std::size_t>(index) + 1);
    (*extras_)[static_cast<std::size_t>(index)] = text;
    return true;
}

void CSgfProperty::AddExtra(std::string value)
{
    if (!extras_)
        extras_ = std::make_unique<std::vector<std::string>>();
    extras_->push_back(std::move(value));
}

CSgfNode::~CSgfNode()
{
    Clear();
}

CSgfProperty* CSgfNode::FindProperty(std::string_view ident) const
{
    for (const CSgfProperty& property : Properties) {
        if (property.Ident() == ident)
            return const_cast<CSgfProperty*>(&property);
    }
    return nullptr;
}

bool CSgfNode::RemoveProperty(std::string_view ident)
{
    for (auto it = Properties.begin(); it != Properties.end(); ++it) {
        if (it->Ident() == ident) {
            Properties.erase(it);
            return true;
        }
    }
    return false;
}

CSgfProperty* CSgfNode::AddProperty(CSgfProperty property)
{
    Properties.push_back(std::move(property));
    return &Properties.back();
}

bool CSgfNode::AddChild(std::unique_ptr<CSgfNode> child)
{
    if (!child)
        return false;
    child->Parent = this;
    Children.push_back(std::move(child));
    return true;
}

CSgfNode* CSgfNode::LastInSequence()
{
    CSgfNode* node = this;
    while (!node->Children.empty())
        node = node->Children.front().get();
    return node;
}

void CSgfNode::Clear()
{
    Properties.clear();
    // Detach every descendant before it is deleted, so no destructor reaches further down.
    std::vector<std::unique_ptr<CSgfNode>> pending = std::move(Children);
    Children.clear();
    while (!pending.empty()) {
        std::unique_ptr<CSgfNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->Children)
            pending.push_back(std::move(child));
        node->Children.clear();
    }
}

void FlattenSgfTree(const CSgfNode* root, std::vector<CSgfNode*>& nodes)
{
    nodes.clear();
    if (!root)
        return;
    std::vector<const CSgfNode*> pending{root};
    while (!pending.empty()) {
        const CSgfNode* node = pending.back();
        pending.pop_back();
        nodes.push_back(const_cast<CSgfNode*>(node));
        for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
            pending.push_back(it->get());
    }
}

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Valid UTF-8 holding at least one multi-byte character. GB and BIG5 text practically never passes.
bool IsMultibyteUtf8(std::string_view bytes)
{
    return !platform::IsAscii(bytes) && platform::utf::IsValidUtf8(bytes);
}

// The grammar over one file's bytes. Characters are single bytes, or in double-byte text a byte of
// 0x80 or more together with the next byte (lead * 256 + trail); -1 is the end of the input.
class SgfParser {
public:
    SgfParser(std::string_view bytes, bool utf8) : data_(bytes), utf8_(utf8) {}

    // Whether values were converted from UTF-8 to GB.
    bool Converted() const { return converted_; }

    std::unique_ptr<CSgfNode> Run()
    {
        for (;;) {
            const int c = NextSkipping();
            if (c < 0)
                return nullptr;
            if (c == '(')
                break;
        }
        if (NextSkipping() == ')')
            return nullptr;
        PushBack();

        CSgfNode* last = nullptr;
        std::unique_ptr<CSgfNode> root = ReadSequence(last);
        if (!root)
            return nullptr;
        // The last node of every open sequence, innermost at the back: variations hang there.
        std::vector<CSgfNode*> open{last};
        for (;;) {
            const int c = NextSkipping();
            if (c == '(') {
                if (NextSkipping() == ')')
                    continue; // an empty pair of parentheses holds no tree
                PushBack();
                std::unique_ptr<CSgfNode> first = ReadSequence(last);
                if (!first)
                    return nullptr;
                open.back()->AddChild(std::move(first));
                open.push_back(last);
            } else if (c == ')') {
                open.pop_back();
                if (open.empty())
                    return root;
            } else {
                return nullptr;
            }
        }
    }

private:
    // One byte, with a carriage return before a line feed dropped as text-mode reading does.
    int NextByte()
    {
        if (pos_ >= data_.size())
            return -1;
        auto byte = static_cast<unsigned char>(data_[pos_++]);
        if (byte == '\r' && pos_ < data_.size() && data_[pos_] == '\n') {
            ++pos_;
            byte = '\n';
        }
        return byte;
    }

    int NextRaw()
    {
        if (pushedBack_) {
            pushedBack_ = false;
            return current_;
        }
        int c = NextByte();
        if (c >= 0x80 && !utf8_) {
            const int trail = NextByte();
            if (trail >= 0)
                c = c * 256 + trail;
        }
        current_ = c;
        return c;
    }

    int NextSkipping()
    {
        int c = NextRaw();
        while (platform::IsSpace(c))
            c = NextRaw();
        return c;
    }

    void PushBack() { pushedBack_ = true; }

    static void Append(std::string& text, int c)
    {
        if (c > 0xFF)
            text += static_cast<char>(c >> 8);
        text += static_cast<char>(c & 0xFF);
    }

    // Every node and value counts against the budget of one read.
    bool TakeItem() { return ++items_ <= CSgfFile::kMaxItems; }

    // A sequence of nodes, each the only child of the one before; the first may lack its ";".
    std::unique_ptr<CSgfNode> ReadSequence(CSgfNode*& last)
    {
        if (NextSkipping() != ';')
            PushBack();
        if (!TakeItem())
            return nullptr;
        auto first = std::make_unique<CSgfNode>();
        if (!ReadNode(*first))
            return nullptr;
        last = first.get();
        for (;;) {
            if (NextSkipping() != ';') {
                PushBack();
                return first;
            }
            if (!TakeItem())
                return nullptr;
            auto node = std::make_unique<CSgfNode>();
            if (!ReadNode(*node))
                return nullptr;
            CSgfNode* next = node.get();
            last->AddChild(std::move(node));
            last = next;
        }
    }

    // False only when the item budget is spent.
    bool ReadNode(CSgfNode& node)
    {
        for (;;) {
            CSgfProperty property;
            if (!ReadProperty(property))
                return !overBudget_;
            if (!property.Ident().empty()) // an identifier of lower-case letters only
                node.AddProperty(std::move(property));
        }
    }

    // Lower-case letters inside an identifier are skipped, as older SGF writers expect ("VieW" is
    // VW, "AddBlack" AB); a property whose identifier has no upper-case letter comes back with an
    // empty one.
    bool ReadProperty(CSgfProperty& property)
    {
        std::string ident;
        bool anyLetter = false;
        for (;;) {
            const int c = NextSkipping();
            if (c >= 'a' && c <= 'z') {
                anyLetter = true;
                continue;
            }
            if (c < 'A' || c > 'Z') {
                PushBack();
                break;
            }
            anyLetter = true;
            ident += static_cast<char>(c);
        }
        if (!anyLetter)
            return false;
        if (NextSkipping() != '[')
            return false; // the character is consumed and the property dropped
        std::string value;
        if (!ReadValue(value))
            return false;
        property = CSgfProperty(std::move(ident), std::move(value));
        for (;;) {
            if (NextSkipping() != '[') {
                PushBack();
                return true;
            }
            if (!ReadValue(value))
                return false;
            property.AddExtra(std::move(value));
        }
    }

    // The text up to an unescaped "]", escapes removed: "\" keeps the next character and drops a
    // line break. False at the end of the input.
    bool ReadValue(std::string& value)
    {
        value.clear();
        if (!TakeItem()) {
            overBudget_ = true;
            return false;
        }
        for (;;) {
            if (!pushedBack_)
                CopyPlainRun(value);
            int c = NextRaw();
            if (c < 0)
                return false;
            if (c == ']')
                break;
            if (c == '\\') {
                c = NextRaw();
                if (c < 0)
                    return false;
                if (c == '\n' || c == '\r')
                    continue;
            }
            Append(value, c);
        }
        if (utf8_ && !platform::IsAscii(value)) {
            value = platform::WideToBytes(platform::BytesToWide(value, 65001), kGbCodePage);
            converted_ = true;
        }
        return true;
    }

    // Copies the bytes up to the next one that needs a closer look: "]", "\\", a carriage return,
    // or in double-byte text a lead byte.
    void CopyPlainRun(std::string& value)
    {
        const std::size_t start = pos_;
        while (pos_ < data_.size()) {
            const auto byte = static_cast<unsigned char>(data_[pos_]);
            if (byte == ']' || byte == '\\' || byte == '\r' || (byte >= 0x80 && !utf8_))
                break;
            ++pos_;
        }
        value.append(data_.data() + start, pos_ - start);
    }

    std::string_view data_;
    bool utf8_;
    std::size_t pos_ = 0;
    int current_ = -1;
    bool pushedBack_ = false;
    std::size_t items_ = 0;
    bool overBudget_ = false;
    bool converted_ = false;
};

// A UTF-8 file read into GB text: its root says so, rather than the UTF-8 its file declared.
std::unique_ptr<CSgfNode> ReadUtf8(std::string_view bytes)
{
    SgfParser parser(bytes, true);
    std::unique_ptr<CSgfNode> root = parser.Run();
    if (root && parser.Converted()) {
        if (CSgfProperty* charset = root->FindProperty("CA"))
            charset->SetValue(kGbCharset);
        else
            root->AddProperty(CSgfProperty("CA", std::string(kGbCharset)));
    }
    return root;
}

// One byte of a value. Reading drops a carriage return before a line feed, so one more is written
// there and the value reads back as it is held.
void AppendValueByte(std::string& out, char c)
{
    if (c == '\n' && out.back() == '\r')
        out += '\r';
    out += c;
}

// A value with "]" and "\" escaped. Text is GB: a byte of 0x80 or more and the byte after it are
// one character and are copied as they stand; a lead byte with nothing after it is not a
// character and becomes "?", so it cannot swallow the closing bracket.
void AppendEscaped(std::string& out, std::string_view value)
{
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Runs of bytes that need no care go out at once.
        const std::size_t start = i;
        while (i < value.size()) {
            const auto byte = static_cast<unsigned char>(value[i]);
            if (byte == ']' || byte == '\\' || byte == '\n' || byte >= 0x80)
                break;
            ++i;
        }
        out.append(value.data() + start, i - start);
        if (i == value.size())
            break;
        const char c = value[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (i + 1 < value.size()) {
                out += c;
                AppendValueByte(out, value[++i]);
            } else {
                out += '?';
            }
        } else {
            if (c == ']' || c == '\\')
                out += '\\';
            AppendValueByte(out, c);
        }
    }
}

void AppendNode(std::string& out, const CSgfNode& node)
{
    out += ';';
    for (const CSgfProperty& property : node.Properties) {
        if (property.Ident().empty())
            continue;
        out += property.Ident();
        for (int i = 0; i < property.ValueCount(); ++i) {
            out += '[';
            AppendEscaped(out, property.ValueAt(i));
            out += ']';
        }
    }
}

void AppendTree(std::string& out, const CSgfNode& root)
{
    // Nodes with several children whose variations are being written, and the next one to write.
    std::vector<std::pair<const CSgfNode*, std::size_t>> open;
    out += '(';
    const CSgfNode* node = &root;
    while (node) {
        AppendNode(out, *node);
        if (node->Children.size() == 1) {
            node = node->Children.front().get();
            continue;
        }
        if (node->Children.size() > 1)
            open.emplace_back(node, 0);
        node = nullptr;
        while (!open.empty()) {
            auto& [parent, next] = open.back();
            if (next > 0)
                out += ')';
            if (next < parent->Children.size()) {
                out += '(';
                node = parent->Children[next++].get();
                break;
            }
            open.pop_back();
        }
    }
    out += ')';
}

} // namespace

std::unique_ptr<CSgfNode> CSgfFile::Read(const std::string& path)
{
    if (path.empty())
        return nullptr;
    const std::optional<std::string> bytes = platform::ReadWholeFile(path, kMaxFileSize);
    if (!bytes)
        return nullptr;
    return ReadFromBytes(*bytes);
}

bool IsSgfTextUtf8(std::string_view bytes)
{
    return bytes.starts_with(kUtf8Bom) || IsMultibyteUtf8(bytes);
}

std::unique_ptr<CSgfNode> CSgfFile::ReadFromBytes(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Bom))
        return ReadUtf8(bytes.substr(kUtf8Bom.size()));
    if (!IsMultibyteUtf8(bytes))
        return SgfParser(bytes, false).Run();
    // Double-byte text can pass for UTF-8 by chance; when it does not parse as UTF-8, it is read
    // as double-byte text, so a file this writer made always reads back.
    std::unique_ptr<CSgfNode> root = ReadUtf8(bytes);
    return root ? std::move(root) : SgfParser(bytes, false).Run();
}

bool CSgfFile::WriteTree(const std::string& path, const CSgfNode* root)
{
    return WriteTrees(path, {root});
}

bool CSgfFile::WriteTrees(const std::string& path, const std::vector<const CSgfNode*>& roots)
{
    if (path.empty())
        return false;
    const std::string text = TreesToText(roots);
    if (text.empty())
        return false;
    return platform::WriteFileAtomically(path, text);
}

std::string CSgfFile::TreesToText(const std::vector<const CSgfNode*>& roots)
{
    std::string out;
    for (const CSgfNode* root : roots) {
        if (!root)
            return {};
        AppendTree(out, *root);
    }
    return out;
}
