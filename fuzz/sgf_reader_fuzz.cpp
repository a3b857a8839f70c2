// SGF reader on arbitrary bytes. The first byte picks the double-byte flag (bit 0) and the record
// code page (bits 1-2: 936, 932, 65001, 1252); the rest is the record. The parsed tree must keep its
// invariants, copy to an equal tree and be destroyed cleanly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "viewer/model/sgf_reader.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Back pointers, at least one node per variation, a value in every property; returns the node count.
std::size_t CheckTree(const GameTree& root)
{
    Check(root.parent == nullptr);
    std::size_t nodes = 0;
    std::vector<const GameTree*> stack{&root};
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        Check(!tree->nodes.empty());
        for (const auto& node : tree->nodes) {
            Check(node && node->tree == tree);
            for (const auto& property : *node) {
                Check(property && property->value);
                Check(property->row >= 0 && property->row < kPropertyRows);
                Check(property->row != PROP_UNKNOWN || !property->GetId().empty());
                (void)property->GetDisplayText();
            }
            ++nodes;
        }
        for (const auto& child : tree->children) {
            Check(child && child->parent == tree);
            stack.push_back(child.get());
        }
    }
    return nodes;
}

bool LooksLikeUtf16(std::string_view text)
{
    if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
        return true;
    std::size_t open = text.find('(');
    return open != std::string_view::npos &&
           ((open + 1 < text.size() && text[open + 1] == '\0') || (open > 0 && text[open - 1] == '\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const int kPages[] = {936, 932, 65001, 1252};
    RecordCodePage = kPages[(data[0] >> 1) & 3];
    const bool dbcs = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    auto tree = std::make_unique<GameTree>();
    const bool read = tree->ParseSgf(text, dbcs);
    Check(read == (text.find('(') != std::string_view::npos && !LooksLikeUtf16(text)));
    if (!read) {
        Check(tree->nodes.empty() && tree->children.empty());
        return 0;
    }
    tree->EnsureNodes();
    const std::size_t nodes = CheckTree(*tree);

    GameTree copy;
    copy.CopyFrom(*tree);
    Check(CheckTree(copy) == nodes);
    Check(copy.Size() == tree->Size());
    tree.reset();
    copy.FilterProperties("C LB", false);
    Check(CheckTree(copy) >= 1);
    return 0;
}
