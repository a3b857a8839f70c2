// Any SGF text, read with or without the double-byte rule in one of several code pages, writes
// as SGF that reads back and writes again to the same bytes.
#include "fuzz/record_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    RecordCodePage = record_fuzz::PickCodePage(data[0]);
    bool dbcs = (data[0] & 0x80) != 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    GameTree tree;
    tree.ParseText(RECORD_SGF, bytes, dbcs);
    record_fuzz::CheckTree(tree);
    record_fuzz::CheckSgfRoundTrip(tree);
    return 0;
}
