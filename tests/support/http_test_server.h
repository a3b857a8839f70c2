#pragma once
// For tests: the loopback HTTP server of http_test_server.py on 127.0.0.1 and a free port. It serves
// a folder tree, records every request and answers scripted paths with a status, a slow body, a
// stall, a redirect or a cut connection. Tests that use it carry a CTest time-out.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace test_support {

// How the server answers one path; fields left empty take the server's defaults (the file under
// the root, status 200, or 404 when there is no such file).
struct HttpRule {
    std::optional<int> status;
    std::optional<std::string> location; // with status 302 unless another is given
    std::optional<std::string> body;     // bytes sent instead of the file
    std::optional<long long> length;     // a body of this many bytes of "x"
    std::optional<long long> chunk;      // bytes sent at a time ...
    std::optional<long long> intervalMs; // ... with this pause after each
    std::optional<long long> cutAfter;   // the connection closes after this many body bytes
    bool stall = false;                  // reads the request and sends nothing
    bool noLength = false;               // no Content-Length: the body ends with the connection
};

class HttpTestServer {
public:
    HttpTestServer() = default;
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;
    ~HttpTestServer()
    {
        child_.CloseInput();
        if (!child_.Wait(std::chrono::seconds(5)))
            child_.Terminate();
    }

    // Serves `root`. False when python3 is missing or the server does not come up.
    bool Start(const std::string& root)
    {
        const std::string python = platform::FindExecutable("python3");
        const std::string script = (std::filesystem::path(__FILE__).parent_path() / "http_test_server.py").string();
        if (python.empty() || !child_.Start({python, script, root}))
            return false;
        const std::optional<std::string> line = ReadLine();
        if (!line || line->rfind("port ", 0) != 0)
            return false;
        port_ = std::stoi(line->substr(5));
        return port_ > 0;
    }

    int Port() const { return port_; }
    // "http://127.0.0.1:port" followed by `path` (which starts with "/").
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    bool SetRule(const std::string& path, const HttpRule& rule)
    {
        std::string command = "{\"cmd\": \"rule\", \"path\": " + Quoted(path);
        auto number = [&](const char* name, const auto& value) {
            if (value)
                command += std::string(", \"") + name + "\": " + std::to_string(*value);
        };
        auto text = [&](const char* name, const std::optional<std::string>& value) {
            if (value)
                command += std::string(", \"") + name + "\": " + Quoted(*value);
        };
        number("status", rule.status);
        text("location", rule.location);
        text("body", rule.body);
        number("length", rule.length);
        number("chunk", rule.chunk);
        number("interval_ms", rule.intervalMs);
        number("cut_after", rule.cutAfter);
        if (rule.stall)
            command += ", \"stall\": true";
        if (rule.noLength)
            command += ", \"no_length\": true";
        return Command(command + "}") == "ok";
    }

    // Every request so far as "METHOD /path", in arrival order.
    std::vector<std::string> Requests()
    {
        const std::optional<std::string> list = Command("{\"cmd\": \"requests\"}");
        std::vector<std::string> requests;
        if (!list)
            return requests;
        // A JSON list of strings; the request line's bytes come as latin-1, so "\u00XX" is one byte.
        std::string current;
        bool inside = false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const char c = (*list)[i];
            if (!inside) {
                inside = c == '"';
                continue;
            }
            if (c == '\\' && i + 5 < list->size() && (*list)[i + 1] == 'u') {
                current += static_cast<char>(std::stoi(list->substr(i + 2, 4), nullptr, 16));
                i += 5;
            } else if (c == '\\' && i + 1 < list->size()) {
                current += (*list)[++i];
            } else if (c == '"') {
                requests.push_back(current);
                current.clear();
                inside = false;
            } else {
                current += c;
            }
        }
        return requests;
    }

    // Forgets the rules and the requests.
    bool Clear() { return Command("{\"cmd\": \"clear\"}") == "ok"; }

private:
    std::optional<std::string> Command(const std::string& line)
    {
        if (!child_.Write(line + "\n"))
            return std::nullopt;
        return ReadLine();
    }

    std::optional<std::string> ReadLine()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            const auto chunk =
                child_.Read(platform::ChildProcess::Stream::Output, 65536, std::chrono::milliseconds(200));
            if (!chunk)
                return std::nullopt;
            pending_ += *chunk;
        }
    }

    // A JSON string of bytes, each byte above 0x7E or below 0x20 as \u00XX (the server reads them as latin-1).
    static std::string Quoted(const std::string& text)
    {
        std::string out = "\"";
        for (unsigned char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c > 0x7E) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out + "\"";
    }

    platform::ChildProcess child_;
    std::string pending_;
    int port_ = 0;
};

} // namespace test_support
