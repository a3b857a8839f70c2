#include "viewer/model/record_arena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

// While its scope cuts objects from a chunk, the chunk counts them in `cut` (its own thread only)
// and `state` is 1 less twice the objects deleted since (any thread). Closing adds twice `cut`
// and takes the 1 away: from then on `state` is twice the live objects, and the chunk is freed
// when it reaches 0. A deletion while the chunk is open never sees 2 before it, as `state` is odd.
struct Chunk {
    explicit Chunk(std::size_t bytes) : capacity(bytes - sizeof(Chunk)) {}

    void ReleaseObject() noexcept
    {
        if (state.fetch_sub(2, std::memory_order_acq_rel) == 2)
            ::operator delete(this);
    }
    void Close() noexcept
    {
        const std::int64_t added = 2 * cut - 1;
        if (state.fetch_add(added, std::memory_order_acq_rel) + added == 0)
            ::operator delete(this);
    }

    std::atomic<std::int64_t> state{1};
    std::int64_t cut = 0;
    std::size_t used = 0;
    std::size_t capacity;
};

namespace {

// Every object starts after a word naming its chunk (null for a heap block), so sizes and
// alignments stay those of 8-byte words.
constexpr std::size_t kHeader = sizeof(Chunk*);
// A read's chunks grow from small (a short record wastes little) to large (a long one needs few).
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kLargestChunkBytes = 256 * 1024;
// Objects above this take a heap block: a chunk is for the many small ones.
constexpr std::size_t kLargest = 1024;

thread_local Chunk* current = nullptr;
thread_local std::size_t nextChunkBytes = kFirstChunkBytes;
thread_local int scopes = 0;

unsigned char* Payload(Chunk* chunk)
{
    return reinterpret_cast<unsigned char*>(chunk) + sizeof(Chunk);
}

Chunk* NewChunk()
{
    const std::size_t bytes = nextChunkBytes;
    nextChunkBytes = std::min(2 * nextChunkBytes, kLargestChunkBytes);
    return new (::operator new(bytes)) Chunk(bytes);
}

} // namespace

namespace record_arena {

void* Allocate(std::size_t size)
{
    const std::size_t total = (size + kHeader + 7) & ~std::size_t{7};
    if (scopes == 0 || total > kLargest) {
        auto* block = static_cast<unsigned char*>(::operator new(total));
        *reinterpret_cast<Chunk**>(block) = nullptr;
        return block + kHeader;
    }
    if (!current || current->used + total > current->capacity) {
        Chunk* fresh = NewChunk();
        if (current)
            current->Close();
        current = fresh;
    }
    unsigned char* block = Payload(current) + current->used;
    current->used += total;
    ++current->cut;
    *reinterpret_cast<Chunk**>(block) = current;
    return block + kHeader;
}

void Free(void* object) noexcept
{
    if (!object)
        return;
    unsigned char* block = static_cast<unsigned char*>(object) - kHeader;
    Chunk* chunk = *reinterpret_cast<Chunk**>(block);
    if (chunk)
        chunk->ReleaseObject();
    else
        ::operator delete(block);
}

} // namespace record_arena

RecordArenaScope::RecordArenaScope() : saved(current), savedChunkBytes(nextChunkBytes)
{
    // A scope starts chunks of its own, so the objects of one read lie together.
    current = nullptr;
    nextChunkBytes = kFirstChunkBytes;
    ++scopes;
}

RecordArenaScope::~RecordArenaScope()
{
    if (current)
        current->Close();
    current = saved;
    nextChunkBytes = savedChunkBytes;
    --scopes;
}
