#pragma once
// The Helper's log: "log.txt" in the program folder, one stamped line per event, emptied once it
// has grown past 5,120,000 bytes. Any thread may write it.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "study/data/base/lock.h"

class CLogFile {
public:
    CLogFile() = default; // the program folder's "log.txt", taken when the first line is written
    explicit CLogFile(std::string path) : path(std::move(path)) {}
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;
    ~CLogFile();

    // "yyyy-mm-dd hh:mm:ss(tick), message\r\n"; a line that cannot be written is lost. Always 1.
    int WriteLine(std::string_view message);
    // 0 when the file cannot be opened.
    int AppendText(std::string_view text);
    void CloseFile();
    void SetPath(std::string newPath);
    std::string Path();

private:
    CLock lock;
    std::string path;
    long maximumSize = 5120000;
    int keepOpen = 0; // 0: closed after every line
    std::FILE* file = nullptr;
};

extern CLogFile theLogFile;

// Formats at most 2047 bytes of message and writes it as one line. Always 1.
int LogPrintf(CLogFile& log, const char* format, ...) __attribute__((format(printf, 2, 3)));
