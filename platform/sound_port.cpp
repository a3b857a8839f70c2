/*
 * Keeps the process-wide sound port as an unowned pointer and a replaceable millisecond clock that
 * falls back to the steady clock.
 */
#include "platform/sound_port.h"

#include <chrono>
#include <utility>

namespace {

ISoundPort* g_soundPort = nullptr;

std::function<std::uint32_t()>& TickSource()
{
    static std::function<std::uint32_t()> source;
    return source;
}

} // namespace

void SetSoundPort(ISoundPort* port)
{
    g_soundPort = port;
}

ISoundPort* GetSoundPort()
{
    return g_soundPort;
}

std::uint32_t TickCountMs()
{
    if (const auto& source = TickSource())
        return source();
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps only the low 32 bits, so readings wrap as the header promises.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickSource(std::function<std::uint32_t()> source)
{
    TickSource() = std::move(source);
}
