#pragma once
// Memory for the objects of record trees (nodes, properties, values, variations). While a
// RecordArenaScope lives on a thread, the record objects that thread creates are cut from large
// chunks instead of one heap block each; a chunk is given back once every object cut from it has
// been deleted, whichever tree the object has moved to by then. Outside a scope the heap serves.
#include <cstddef>

namespace record_arena {

void* Allocate(std::size_t size);
void Free(void* object) noexcept;

} // namespace record_arena

class RecordArenaScope {
public:
    RecordArenaScope();
    ~RecordArenaScope();
    RecordArenaScope(const RecordArenaScope&) = delete;
    RecordArenaScope& operator=(const RecordArenaScope&) = delete;

private:
    struct Chunk* saved;
    std::size_t savedChunkBytes;
};

// The allocation functions of the record classes.
#define RECORD_ARENA_ALLOCATION                                                                                        \
    static void* operator new(std::size_t size)                                                                        \
    {                                                                                                                  \
        return record_arena::Allocate(size);                                                                           \
    }                                                                                                                  \
    static void operator delete(void* object) noexcept                                                                 \
    {                                                                                                                  \
        record_arena::Free(object);                                                                                    \
    }
