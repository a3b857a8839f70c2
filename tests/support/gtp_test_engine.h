#pragma once
// For tests: GNU Go (or any GTP engine) on pipes, asked one command at a time or several at once.
// Answers end with an empty line; the engine's warnings arrive on its error stream.
#include <chrono>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace test_support {

// The installed GNU Go, found on PATH or in /usr/games; empty when there is none.
inline std::string GnuGoPath()
{
    return platform::FindExecutable("gnugo");
}

// The words of an answer as a set, for comparing vertex lists such as list_stones gives.
inline std::set<std::string> WordSet(const std::string& text)
{
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

class GtpTestEngine {
public:
    GtpTestEngine() = default;
    GtpTestEngine(const GtpTestEngine&) = delete;
    GtpTestEngine& operator=(const GtpTestEngine&) = delete;
    ~GtpTestEngine()
    {
        child_.Write("quit\n");
        child_.CloseInput();
        if (!child_.Wait(std::chrono::seconds(5)))
            child_.Terminate();
    }

    // Starts `program --mode gtp` followed by `options`.
    bool Start(const std::string& program, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> argv = {program, "--mode", "gtp"};
        argv.insert(argv.end(), options.begin(), options.end());
        return child_.Start(argv);
    }

    // Sends command lines as they stand (each ending in "\n"); false when the engine is gone.
    bool Send(const std::string& lines) { return child_.Write(lines); }

    // The next whole response ("= ..." or "? ...") without the empty line that ends it;
    // nothing when none arrives within 20 seconds or the engine has ended.
    std::optional<std::string> NextResponse()
    {
        for (;;) {
            const std::size_t end = pending_.find("\n\n");
            if (end != std::string::npos) {
                std::string response = pending_.substr(0, end);
                pending_.erase(0, end + 2);
                return response;
            }
            const auto chunk = child_.Read(platform::ChildProcess::Stream::Output, 65536, std::chrono::seconds(20));
            if (!chunk || chunk->empty())
                return std::nullopt;
            for (char c : *chunk)
                if (c != '\r')
                    pending_ += c;
        }
    }

    // One command's whole response; nothing when it cannot be sent or no answer comes.
    std::optional<std::string> Exchange(const std::string& command)
    {
        if (!Send(command + "\n"))
            return std::nullopt;
        return NextResponse();
    }

    // One command's answer without its "= "; nothing when the engine refuses it or does not answer.
    std::optional<std::string> Ask(const std::string& command) { return Success(Exchange(command)); }

    // Several commands sent together, so they cost one round trip; their answers as Ask gives them.
    std::vector<std::optional<std::string>> AskAll(const std::vector<std::string>& commands)
    {
        std::string lines;
        for (const std::string& command : commands)
            lines += command + "\n";
        const bool sent = Send(lines);
        std::vector<std::optional<std::string>> answers;
        for (std::size_t i = 0; i < commands.size(); ++i)
            answers.push_back(sent ? Success(NextResponse()) : std::nullopt);
        return answers;
    }

    // The next answer as one text for comparing: without its "= ", a refusal with its "?",
    // "?no answer" when none came.
    std::string NextText()
    {
        const std::optional<std::string> response = NextResponse();
        if (!response)
            return "?no answer";
        if (response->starts_with("= "))
            return response->substr(2);
        return *response == "=" ? "" : *response;
    }

    // One command's answer as NextText gives it; "?not sent" when the engine is gone.
    std::string AskText(const std::string& command) { return Send(command + "\n") ? NextText() : "?not sent"; }

    // What the engine wrote to its error stream since the last call.
    std::string TakeErrors()
    {
        std::string text;
        while (child_.BytesAvailable(platform::ChildProcess::Stream::Error) > 0) {
            const auto chunk =
                child_.Read(platform::ChildProcess::Stream::Error, 65536, std::chrono::milliseconds(100));
            if (!chunk || chunk->empty())
                break;
            text += *chunk;
        }
        return text;
    }

private:
    static std::optional<std::string> Success(const std::optional<std::string>& response)
    {
        if (!response || !response->starts_with("="))
            return std::nullopt;
        return response->size() > 2 ? response->substr(2) : std::string();
    }

    platform::ChildProcess child_;
    std::string pending_;
};

} // namespace test_support
