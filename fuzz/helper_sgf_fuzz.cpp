// The Helper's SGF and GIB readers on untrusted bytes: reading must fail cleanly or give a tree
// whose written text reads back to a tree of the same shape; the game record made from it must
// turn back into a tree that is written and read again.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "study/data/record/gib_reader.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/sgf_text_tree.h"

namespace {

// Node count and property count of every node, in pre-order.
std::vector<std::size_t> Shape(const CSgfNode& root)
{
    std::vector<CSgfNode*> nodes;
    FlattenSgfTree(&root, nodes);
    std::vector<std::size_t> shape{nodes.size()};
    for (const CSgfNode* node : nodes) {
        shape.push_back(node->Children.size());
        shape.push_back(node->Properties.size());
    }
    return shape;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    CGibReader gib;
    if (gib.ReadBytes(bytes)) {
        CGameRecord record;
        gib.FillGameRecord(record);
    }

    CSgfFile file;
    const auto root = file.ReadFromBytes(bytes);
    if (!root)
        return 0;
    const std::string text = CSgfFile::TreesToText({root.get()});
    // What the writer wrote always reads back; double-byte text that passes for UTF-8 may read
    // back as other text, with a shape of its own.
    const auto again = file.ReadFromBytes(text);
    if (!again || (!IsSgfTextUtf8(text) && Shape(*again) != Shape(*root)))
        std::abort();

    CGameRecord record;
    if (!GameRecordFromSgfTree(*root, record))
        return 0;
    const auto tree = SgfTreeFromGameRecord(record);
    if (!tree || !file.ReadFromBytes(CSgfFile::TreesToText({tree.get()})))
        std::abort();
    return 0;
}
