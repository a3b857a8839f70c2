#pragma once
// The re-entrant lock that guards data shared between threads.
#include <mutex>

// One thread may enter it again while it holds it: the room's event handling queues more events
// under the same lock.
class CLock {
public:
    void Enter() { section.lock(); }
    void Leave() { section.unlock(); }

private:
    std::recursive_mutex section;
};
