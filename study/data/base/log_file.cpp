/*
 * Writes stamped lines to a log file that any thread may use, with theLogFile as the shared
 * instance. LogPrintf formats a message and passes it to WriteLine, which adds the stamp and line
 * end and hands the line to AppendText. AppendText opens the file on demand, empties it once it is
 * past maximumSize, writes, and closes it again while keepOpen is 0. Every method takes the same
 * recursive lock, so nested calls such as AppendText calling Path do not block.
 */
#include "study/data/base/log_file.h"

#include <algorithm>
#include <cstdarg>
#include <ctime>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/tick_count.h"

CLogFile theLogFile;

namespace {

constexpr std::size_t kMessageBuffer = 2048;
constexpr std::size_t kLineBuffer = 3072;

} // namespace

CLogFile::~CLogFile()
{
    CloseFile();
}

void CLogFile::SetPath(std::string newPath)
{
    // Closing first makes the next write open the file at the new path.
    lock.Enter();
    CloseFile();
    path = std::move(newPath);
    lock.Leave();
}

std::string CLogFile::Path()
{
    lock.Enter();
    if (path.empty()) {
        GetProgramDir(path);
        path += "log.txt";
    }
    std::string result = path;
    lock.Leave();
    return result;
}

int CLogFile::WriteLine(std::string_view message)
{
    std::tm local{};
    char stamp[64];
    // The lock is held from the stamp through the write, so lines from different threads never
    // mix.
    lock.Enter();
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    const int stampLength =
        std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d(%d), ", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(GetTickCount()));
    std::string line(stamp, static_cast<std::size_t>(stampLength > 0 ? stampLength : 0));
    // The line keeps its end even when the message has to be cut.
    const std::size_t room = kLineBuffer - 1 - 2 - line.size();
    line.append(message.substr(0, room));
    line += "\r\n";
    AppendText(line);
    lock.Leave();
    return 1;
}

int CLogFile::AppendText(std::string_view text)
{
    lock.Enter();
    const std::string target = Path();
    int result = 0;
    if (!file)
        file = std::fopen(platform::NativePath(target).c_str(), "ab");
    if (file) {
        struct stat info {};
        // Only a size strictly above the limit empties the file. Reopening with "wb" truncates it,
        // and the new line becomes its first. If fstat fails, the file is kept as it is.
        if (fstat(fileno(file), &info) == 0 && info.st_size > maximumSize) {
            std::fclose(file);
            file = std::fopen(platform::NativePath(target).c_str(), "wb");
        }
    }
    if (file) {
        std::fwrite(text.data(), 1, text.size(), file);
        if (keepOpen == 0)
            CloseFile();
        result = 1;
    }
    lock.Leave();
    return result;
}

void CLogFile::CloseFile()
{
    lock.Enter();
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    lock.Leave();
}

int LogPrintf(CLogFile& log, const char* format, ...)
{
    char message[kMessageBuffer];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length the message needs, so the cut to sizeof message - 1 keeps
    // only the 2,047 bytes that were stored.
    const int length = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // A formatting error writes nothing but still returns 1.
    if (length < 0)
        return 1;
    log.WriteLine(std::string_view(message, std::min(static_cast<std::size_t>(length), sizeof message - 1)));
    return 1;
}
