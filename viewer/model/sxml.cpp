/*
 * Parses a small XML subset into an SXml tree and answers path lookups on it. SXml::Parse clears
 * the element and runs a Parser over the text. The Parser opens the root's start tag, then loops
 * over an explicit stack of open elements: it adds children, reads element text and matches end
 * tags, with depth capped by SXml::kMaxDepth. DecodeText turns numeric references in element text
 * into bytes, and XmlEscape writes special characters as such references. Find splits a path and
 * steps down through ChildByName, which compares names ignoring ASCII case.
 */
#include "viewer/model/sxml.h"

#include <stdexcept>

#include "platform/text_toolkit.h"

namespace {

bool IsNameByte(char c)
{
    // Names allow only ASCII letters, digits and ':', so '-', '_' and '.' end a name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':';
}

// "&#N;" becomes the byte N (low 8 bits); every other byte, a lone '&' included, is copied.
std::string DecodeText(std::string_view raw)
{
    // Text without any '&' is copied unchanged.
    if (raw.find('&') == std::string_view::npos)
        return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] == '&' && i + 1 < raw.size() && raw[i + 1] == '#') {
            std::size_t semicolon = raw.find(';', i + 2);
            if (semicolon != std::string_view::npos) {
                int number = platform::ReadInt(raw.substr(i + 2, semicolon - (i + 2)));
                // Only the low 8 bits are kept: "&#321;" is 321 = 0x141, which gives 0x41, 'A'.
                out += static_cast<char>(static_cast<unsigned char>(number & 0xFF));
                i = semicolon + 1;
                continue;
            }
        }
        // A '&' without a following '#', or with no ';' anywhere after it, is copied as a plain
        // byte.
        out += raw[i++];
    }
    return out;
}

// A cursor over NUL-terminated text: taking the byte at the end yields 0 and stays there.
class Parser {
public:
    // Cutting at the first NUL means "<a/>\0<" is read as "<a/>".
    explicit Parser(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    bool ParseDocument(SXml& root)
    {
        // A self-closed root ends the document, and nothing after the root's end is ever read.
        Opened opened = OpenElement(root);
        if (opened == Opened::Failed)
            return false;
        if (opened == Opened::Complete)
            return true;
        // Elements whose content is being read, innermost last: an explicit stack, no recursion.
        std::vector<SXml*> open{&root};
        while (!open.empty()) {
            SXml& element = *open.back();
            SkipSpaces();
            char c = Next();
            // Anything other than '<' starts text, which runs to the first "</". Mixed content
            // such as "hi<b>x</b>" then fails, because that end tag's name does not match the
            // outer element.
            if (c != '<') {
                StepBack();
                std::size_t end = text_.find("</", pos_);
                if (end == std::string_view::npos)
                    return false;
                // Leading blanks were skipped just before, so only trailing blanks stay: "  one
                // two  " becomes "one two  ".
                element.text = DecodeText(text_.substr(pos_, end - pos_));
                pos_ = end;
                if (!EndTag(element))
                    return false;
                open.pop_back();
                continue;
            }
            // Peeks past '<' for a '/', then steps back twice so EndTag or OpenElement can start
            // again at '<'. Two steps undo '<' only when no blank followed it, so "< /a>" and "<
            // b/>" inside an element fail.
            SkipSpaces();
            c = Next();
            StepBack();
            StepBack();
            if (c == '/') {
                if (!EndTag(element))
                    return false;
                open.pop_back();
                continue;
            }
            // open.size() is the depth of the element about to get a child. With 256 elements
            // open, a 257th level fails, even a self-closed one.
            if (static_cast<int>(open.size()) >= SXml::kMaxDepth)
                return false;
            auto child = std::make_unique<SXml>();
            // The child is held through unique_ptr, so moving it into the vector leaves the
            // element, and this parent pointer, in place.
            child->parent = &element;
            opened = OpenElement(*child);
            if (opened == Opened::Failed)
                return false;
            element.children.push_back(std::move(child));
            // Only an element with content is pushed; a self-closed child is already complete.
            if (opened == Opened::Content)
                open.push_back(element.children.back().get());
        }
        return true;
    }

private:
    enum class Opened { Failed, Complete, Content };

    char Next()
    {
        if (pos_ >= text_.size())
            return '\0';
        return text_[pos_++];
    }
    void StepBack()
    {
        if (pos_ > 0)
            --pos_;
    }
    void SkipSpaces()
    {
        while (pos_ < text_.size() && platform::IsSpace(text_[pos_]))
            ++pos_;
    }
    std::string_view Name()
    {
        std::size_t start = pos_;
        while (pos_ < text_.size() && IsNameByte(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // The start tag with its attributes: a self-closed element is complete, else its content follows.
    Opened OpenElement(SXml& element)
    {
        SkipSpaces();
        if (Next() != '<')
            return Opened::Failed;
        // One "<?...?>" section is skipped before the element. This applies to the root and to
        // each child.
        if (pos_ < text_.size() && text_[pos_] == '?') {
            std::size_t end = text_.find("?>", pos_);
            if (end == std::string_view::npos)
                return Opened::Failed;
            pos_ = end + 2;
            SkipSpaces();
            if (Next() != '<')
                return Opened::Failed;
        }
        // Blanks are allowed after '<' here, so a root written "< a>" parses.
        SkipSpaces();
        std::string_view name = Name();
        if (name.empty())
            return Opened::Failed;
        element.name = std::string(name);
        for (;;) {
            SkipSpaces();
            char c = Next();
            if (c == '/') {
                SkipSpaces();
                // '/' must be followed, after optional blanks, by '>': "<a/ >" is complete and
                // "<a/x>" fails.
                return Next() == '>' ? Opened::Complete : Opened::Failed;
            }
            if (c == '>')
                return Opened::Content;
            // Any other byte is put back and read as an attribute name; a non-name byte fails
            // there.
            StepBack();
            if (!Attribute(element))
                return Opened::Failed;
        }
    }

    bool Attribute(SXml& element)
    {
        std::string_view name = Name();
        if (name.empty())
            return false;
        SkipSpaces();
        if (Next() != '=')
            return false;
        SkipSpaces();
        char quote = Next();
        if (quote != '\'' && quote != '"')
            return false;
        std::size_t end = text_.find(quote, pos_);
        if (end == std::string_view::npos)
            return false;
        // A repeated attribute name overwrites the earlier value.
        element.attributes[std::string(name)] = std::string(text_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return true;
    }

    bool EndTag(const SXml& element)
    {
        SkipSpaces();
        if (Next() != '<')
            return false;
        SkipSpaces();
        if (Next() != '/')
            return false;
        // End-tag names must match exactly, so "<Key>F5</key>" fails even though ChildByName
        // ignores case.
        if (Name() != element.name)
            return false;
        SkipSpaces();
        return Next() == '>';
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

bool SXml::Parse(std::string_view document)
{
    // Clearing first lets one SXml be parsed again; the old children are destroyed.
    name.clear();
    text.clear();
    attributes.clear();
    children.clear();
    return Parser(document).ParseDocument(*this);
}

SXml& SXml::operator[](int index)
{
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("SXml::operator[] out of range.");
    return *children[static_cast<std::size_t>(index)];
}

const SXml& SXml::operator[](int index) const
{
    // Delegates to the non-const overload so the range check exists in one place.
    return const_cast<SXml&>(*this)[index];
}

const SXml* SXml::ChildByName(std::string_view wanted) const
{
    for (const auto& child : children) {
        if (platform::EqualsNoCase(child->name, wanted))
            return child.get();
    }
    return nullptr;
}

const SXml* SXml::Find(std::string_view path) const
{
    const SXml* element = this;
    for (const std::string_view name : platform::SplitTokenViews(path, "\\/")) {
        // Once a step finds nothing, the walk stops and the result is null.
        if (!element)
            break;
        element = element->ChildByName(name);
    }
    return element;
}

int SXml::GetInt(std::string_view path, int defaultValue) const
{
    const SXml* found = Find(path);
    return found ? platform::ReadInt(found->text) : defaultValue;
}

std::string SXml::GetString(std::string_view path, std::string_view defaultValue) const
{
    const SXml* found = Find(path);
    return found ? found->text : std::string(defaultValue);
}

std::string XmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // Writes decimal references that DecodeText reads back; every other byte, UTF-8 included,
        // passes through unchanged.
        case '"': out += "&#34;"; break;
        case '&': out += "&#38;"; break;
        case '\'': out += "&#39;"; break;
        case '<': out += "&#60;"; break;
        case '>': out += "&#62;"; break;
        default: out += c;
        }
    }
    return out;
}
