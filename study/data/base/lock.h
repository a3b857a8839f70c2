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

// Holds a CLock from its construction to the end of its scope.
class CLockScope {
public:
    explicit CLockScope(CLock& lock) : lock(lock) { lock.Enter(); }
    ~CLockScope() { lock.Leave(); }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

private:
    CLock& lock;
};
