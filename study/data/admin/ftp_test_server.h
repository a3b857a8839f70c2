#pragma once
// For tests: the loopback FTP server of testdata/ftp_server.py (Debian's pyftpdlib), one user with
// the given password and home; ended by its pid with the object.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace admin_test {

inline constexpr const char* kUser = "maintainer";

class FtpServer {
public:
    FtpServer(const std::string& home, const std::string& password, int stopAfterFiles = 0)
    {
        // Debian's interpreter: the server module is Debian's package.
        std::vector<std::string> argv{
            "/usr/bin/python3", (std::filesystem::path(__FILE__).parent_path() / "testdata" / "ftp_server.py").string(),
            home, kUser, password};
        if (stopAfterFiles > 0)
            argv.push_back(std::to_string(stopAfterFiles));
        if (!child.Start(argv))
            return;
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            const auto bytes = child.Read(platform::ChildProcess::Stream::Output, 64, std::chrono::milliseconds(200));
            if (!bytes)
                break;
            line += *bytes;
        }
        port = std::atoi(line.c_str());
        if (port <= 0) {
            // Why the server did not start, for the failure message.
            while (const auto bytes =
                       child.Read(platform::ChildProcess::Stream::Error, 4096, std::chrono::milliseconds(500))) {
                if (bytes->empty())
                    break;
                error += *bytes;
            }
        }
    }
    ~FtpServer() { child.Terminate(); }
    int Port() const { return port; }
    const std::string& Error() const { return error; }

private:
    std::string error;
    platform::ChildProcess child;
    int port = 0;
};

} // namespace admin_test
