#pragma once
// For tests: checks run in a forked child, so that privileges and limits changed there stay there.
// Root ignores file permissions, so a check that a write is refused runs as nobody (65534) there.
#include <functional>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace test_support {

// Runs `check` in a forked child: 1 when it returned true, 0 when false, its own exit code when
// it left with _exit, -1 when the child could not run or ended otherwise.
inline int RunInChild(const std::function<bool()>& check)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(check() ? 1 : 0);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// What `check` gives when run by an ordinary user: directly when this process is not root, else
// in a child that has become nobody. Nothing when root cannot give up its rights here (a reason
// to skip); a child that fails otherwise fails the test.
inline std::optional<bool> RunAsOrdinaryUser(const std::function<bool()>& check)
{
    if (::geteuid() != 0)
        return check();
    constexpr int kCannotDropRoot = 77;
    const int result = RunInChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(kCannotDropRoot);
        return check();
    });
    if (result == kCannotDropRoot)
        return std::nullopt;
    EXPECT_TRUE(result == 0 || result == 1) << "the check's child ended with " << result;
    return result == 1;
}

} // namespace test_support
