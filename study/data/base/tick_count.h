#pragma once
// Milliseconds on a monotonic clock, truncated to 32 bits: wraps after about 49.7 days, so callers
// compare differences, never absolute values.
#include <chrono>
#include <cstdint>

inline std::uint32_t GetTickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
