// UGF records from untrusted bytes: the reader stays inside the data, and what it builds is a whole
// tree that writes as SGF and reads back to the same bytes.
#include "fuzz/record_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return record_fuzz::FuzzFormat(RECORD_UGF, data, size);
}
