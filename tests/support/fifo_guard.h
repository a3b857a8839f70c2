#pragma once
// For tests: a reader handed a FIFO must come back at once, never wait for a writer. When it
// does not, the FIFO is opened for writing and closed, so the waiting reader sees its end and
// the test fails instead of hanging.
#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace test_support {

inline bool MakeFifo(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs `read` on a thread; true when it returned within `limit` without a writer on `fifo`.
template <class Read>
bool ReturnsWithoutAWriter(const std::string& fifo, Read read,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
{
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    for (int i = 0; i < 100 && done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++i) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    done.wait();
    return false;
}

} // namespace test_support
