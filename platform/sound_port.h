#pragma once
// How model code plays a sound file and reads the time without knowing the platform: the program
// installs a player (silent where the machine has no sound), tests install fakes.
#include <cstdint>
#include <functional>
#include <string>

class ISoundPort {
public:
    virtual ~ISoundPort() = default;
    // Starts the file playing and returns at once.
    virtual void PlaySoundFile(const std::wstring& path) = 0;
};

// The process-wide port; none at first, and then nothing is played. The installer keeps it alive
// until it sets another.
void SetSoundPort(ISoundPort* port);
ISoundPort* GetSoundPort();

// Milliseconds of a steady clock, wrapping at 2^32: compare two readings as an unsigned difference.
std::uint32_t TickCountMs();
// Replaces the clock (tests); an empty function restores the steady clock.
void SetTickSource(std::function<std::uint32_t()> source);
