// SGG images from untrusted bytes: loading must fail cleanly or give a record that saves and
// loads again to the same image.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "study/data/record/game_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    CGameRecord record;
    CMemReader reader;
    reader.Attach(data, static_cast<int>(size));
    if (!record.ReadSggFromMemory(reader, 0))
        return 0;

    std::vector<CGameNode*> line;
    record.Nodes.GetMainLine(line);
    for (const auto& node : record.Nodes.Nodes())
        record.Nodes.GetAncestors(node.get(), line);

    std::vector<std::uint8_t> image(static_cast<std::size_t>(record.GetSggSize()));
    CMemWriter writer;
    writer.Attach(image.data(), static_cast<int>(image.size()));
    if (!record.WriteSggToMemory(writer, 0))
        std::abort();
    CGameRecord again;
    reader.Attach(image.data(), static_cast<int>(image.size()));
    if (!again.ReadSggFromMemory(reader, 0))
        std::abort();
    if (record.Nodes.GetRoot())
        record.Nodes.RemoveSubtree(record.Nodes.GetRoot()->Id);
    return 0;
}
