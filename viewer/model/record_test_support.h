#pragma once
// Test helpers for the record formats: fixtures built byte by byte, records built by hand, and a
// compact text form of a record that does not go through the SGF writer.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "viewer/model/record_tree.h"

namespace record_test {

// Sets RecordCodePage for one test and puts the old one back.
class CodePageScope {
public:
    explicit CodePageScope(int codePage) : saved_(RecordCodePage) { RecordCodePage = codePage; }
    ~CodePageScope() { RecordCodePage = saved_; }
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;

private:
    int saved_;
};

// A binary fixture, field by field.
struct Bytes {
    std::string data;

    Bytes& U8(int value)
    {
        data += static_cast<char>(value & 0xFF);
        return *this;
    }
    Bytes& BE16(int value) { return U8(value >> 8).U8(value); }
    Bytes& LE16(int value) { return U8(value).U8(value >> 8); }
    Bytes& LE32(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<int>(value >> (8 * i)));
        return *this;
    }
    Bytes& Zeros(std::size_t count)
    {
        data.append(count, '\0');
        return *this;
    }
    Bytes& Raw(std::string_view text)
    {
        data += text;
        return *this;
    }
    // A text in a field of `width` bytes, NUL-padded (not terminated when it fills the field).
    Bytes& Fixed(std::string_view text, std::size_t width)
    {
        std::string field(text.substr(0, width));
        field.resize(width, '\0');
        data += field;
        return *this;
    }
};

inline std::string Narrow(const std::wstring& text)
{
    return platform::WideToBytes(text, 65001);
}

inline std::string Number(double value)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

inline std::string PointText(const PointValue& point)
{
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

// "ID=value": points as x,y (a pass is -1,-1), SZ as columns:rows, labels as x,y:text, the raw
// values of an unknown property joined by '|'.
inline std::string Describe(const Property& property)
{
    std::string out = property.GetId() + "=";
    const PropValue* value = property.value.get();
    if (property.row == PROP_SZ) {
        if (auto* size = dynamic_cast<const PointValue*>(value))
            out += std::to_string(size->x) + ":" + std::to_string(size->y);
    } else if (auto* label = dynamic_cast<const PointTextValue*>(value)) {
        out += PointText(*label) + ":" + Narrow(label->text);
    } else if (auto* point = dynamic_cast<const PointValue*>(value)) {
        out += PointText(*point);
    } else if (auto* text = dynamic_cast<const TextValue*>(value)) {
        out += Narrow(text->text);
    } else if (auto* real = dynamic_cast<const RealValue*>(value)) {
        out += Number(real->real);
        if (real->text)
            out += " as " + Narrow(*real->text);
    } else if (auto* number = dynamic_cast<const NumberValue*>(value)) {
        out += std::to_string(number->number);
    } else if (auto* unknown = dynamic_cast<const UnknownValue*>(value)) {
        for (std::size_t i = 0; i < unknown->values.size(); ++i)
            out += (i ? "|" : "") + Narrow(unknown->values[i]);
    }
    return out;
}

// The properties of a node in stored order, separated by blanks.
inline std::string Describe(const Node& node)
{
    std::string out;
    for (const auto& property : node)
        out += (out.empty() ? "" : " ") + Describe(*property);
    return out;
}

// One entry per node of the tree's own sequence.
inline std::vector<std::string> DescribeSequence(const GameTree& tree)
{
    std::vector<std::string> out;
    for (const auto& node : tree.nodes)
        out.push_back(Describe(*node));
    return out;
}

// The whole record: "(" nodes separated by "; " then the children ")". Checks the back pointers
// on the way, since a tree with a wrong one is not the same tree.
inline std::string DescribeTree(const GameTree& root)
{
    std::string out;
    std::vector<std::pair<const GameTree*, std::size_t>> open{{&root, 0}};
    auto enter = [&out](const GameTree& tree) {
        out += "(";
        for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
            out += (i ? "; " : "") + Describe(*tree.nodes[i]);
            if (tree.nodes[i]->tree != &tree)
                out += " <wrong tree>";
        }
    };
    enter(root);
    while (!open.empty()) {
        auto& [tree, next] = open.back();
        if (next < tree->children.size()) {
            const GameTree& child = *tree->children[next++];
            if (child.parent != tree)
                out += "<wrong parent>";
            enter(child);
            open.emplace_back(&child, 0);
        } else {
            out += ")";
            open.pop_back();
        }
    }
    return out;
}

// ---- building records by hand ----

inline Node& AddNode(GameTree& tree)
{
    tree.InsertNode(std::make_unique<Node>(&tree));
    return *tree.nodes.back();
}

inline GameTree& AddChild(GameTree& tree)
{
    auto child = std::make_unique<GameTree>();
    child->parent = &tree;
    tree.children.push_back(std::move(child));
    return *tree.children.back();
}

template <class Value>
Value& AddValue(Node& node, int row)
{
    auto property = std::make_unique<Property>(row);
    auto* value = dynamic_cast<Value*>(property->value.get());
    node.AddProperty(std::move(property));
    return *value;
}

inline void AddPoint(Node& node, int row, int x, int y)
{
    auto& point = AddValue<PointValue>(node, row);
    point.x = x;
    point.y = y;
}

inline void AddSize(Node& node, int columns, int rows)
{
    AddPoint(node, PROP_SZ, columns, rows);
}
inline void AddReal(Node& node, int row, double value)
{
    AddValue<RealValue>(node, row).real = value;
}
inline void AddNumber(Node& node, int row, int value)
{
    AddValue<NumberValue>(node, row).number = value;
}
inline void AddText(Node& node, int row, std::wstring text)
{
    AddValue<TextValue>(node, row).text = std::move(text);
}

inline void AddLabel(Node& node, int x, int y, std::wstring text)
{
    auto& label = AddValue<PointTextValue>(node, PROP_LB);
    label.x = x;
    label.y = y;
    label.text = std::move(text);
}

inline void AddUnknown(Node& node, std::string id, std::vector<std::wstring> values)
{
    auto& unknown = AddValue<UnknownValue>(node, PROP_UNKNOWN);
    unknown.id = std::move(id);
    unknown.values = std::move(values);
}

// ---- files ----

inline std::filesystem::path TestDataFolder()
{
    return std::filesystem::path(__FILE__).parent_path() / "testdata";
}

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

// A fresh folder for one test, removed afterwards; names in it are paths.
class TempFolder : public test_support::TempFolder {
public:
    TempFolder() : test_support::TempFolder("valdrin_record") {}
    std::filesystem::path operator/(std::string_view name) const { return Path() / name; }
};

inline std::wstring WidePath(const std::filesystem::path& path)
{
    return path.wstring();
}

} // namespace record_test
