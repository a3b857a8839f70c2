#pragma once
// For tests: runs work in a child process and reports whether it succeeded and the child's peak
// resident memory (getrusage), so a test can hold a reader to a memory bound without the rest of
// the test binary counting. Work that builds large inputs runs in a child too, so the parent's
// heap stays small for the children that come after it.
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct ChildRun {
    bool succeeded = false; // the work returned true
    long peakKilobytes = 0;
};

// Nothing when the child could not be started or did not end normally.
inline std::optional<ChildRun> MeasureInChild(const std::function<bool()>& work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        const bool ok = work();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const long peak = usage.ru_maxrss;
        const bool written = ::write(pipeEnds[1], &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak);
        ::_exit(written ? (ok ? 0 : 1) : 2);
    }
    ::close(pipeEnds[1]);
    long peak = 0;
    const bool read = ::read(pipeEnds[0], &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak);
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1 || !read)
        return std::nullopt;
    return ChildRun{WEXITSTATUS(status) == 0, peak};
}

} // namespace test_support
