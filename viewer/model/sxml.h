#pragma once
// A small XML element tree for the options file: elements, their text and attributes, nothing more
// (no comments, CDATA or DOCTYPE). Names and texts are byte strings as they stand in the file.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SXml {
public:
    // Deeper nesting makes a document not well formed, so a crafted file cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;

    SXml() = default;
    SXml(const SXml&) = delete;
    SXml& operator=(const SXml&) = delete;

    // Parses the first element of the text (up to its first NUL) into this element; anything after
    // it is ignored. False when it is not well formed; the element's contents are then unspecified.
    bool Parse(std::string_view document);

    // Throws std::out_of_range "SXml::operator[] out of range." for an index outside the children.
    SXml& operator[](int index);
    const SXml& operator[](int index) const;
    int ChildCount() const { return static_cast<int>(children.size()); }

    // The first child whose name equals `name` after ASCII upper-casing; null when there is none.
    const SXml* ChildByName(std::string_view name) const;
    // Walks down by names separated by '\' or '/' (empty pieces skipped); this element for no pieces.
    const SXml* Find(std::string_view path) const;
    // The found element's text read as atoi reads it, or `defaultValue` when nothing is found.
    int GetInt(std::string_view path, int defaultValue) const;
    std::string GetString(std::string_view path, std::string_view defaultValue) const;

    std::string name;
    std::string text;                              // references decoded
    std::map<std::string, std::string> attributes; // values as written, not decoded
    std::vector<std::unique_ptr<SXml>> children;   // in document order
    SXml* parent = nullptr;
};

// Replaces '"', '\'', '<', '>' and '&' by "&#N;" with the byte's value, so the text reads back as it was.
std::string XmlEscape(std::string_view text);
