// The administrator tools without their windows, on one Helper tree:
//   helper-admin [--root R] <tool> [arguments]
// R is the data root (P = R + "bin/"); without --root, P is this program's folder. Each tool
// prints a one-line summary with counts and exits 0, or names what failed and exits 1 (2 for a
// wrong command line). Ctrl+C stops a tool as the window's stop button does.
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "platform/file_system.h"
#include "study/data/admin/admin_session.h"
#include "study/data/admin/dictionary_tools.h"
#include "study/data/admin/ftp_mirror.h"
#include "study/data/admin/ftp_upload.h"
#include "study/data/admin/library_tools.h"
#include "study/data/admin/position_tools.h"
#include "study/data/base/log_file.h"

namespace {

// Shared with the running tool through progress.run in main. 1 means keep going, and the stop
// handler sets it to 0.
std::atomic<int> runFlag{1};

// Installed for SIGINT and SIGTERM. It only stores 0, so the running tool can notice the request
// and stop on its own.
extern "C" void OnStopSignal(int)
{
    runFlag = 0;
}

const char* const kUsage = "usage: helper-admin [--root <data root>] <tool> [arguments]\n"
                           "tools:\n"
                           "  import <file>... --apptype <0-3>   add SGF, GIB or SGG records to the library\n"
                           "  gfp-index | gfp-stat | glp-index | glp-stat   rebuild one position library file\n"
                           "  gfpknow-index | gfp-know           compact GFP2.dat | copy GFPKnow.dat afresh\n"
                           "  compact-gfp | compact-glp          compact GFP.dat | GLP.dat\n"
                           "  fix-gofiles                        bring game files in line with their rows\n"
                           "  gfp-statanly | glp-statanly        fill GFPStatAnly | GLPStatAnly\n"
                           "  create-pkg                         pack every game into the game packages\n"
                           "  check-exposit                      bring ExpositType in line with the comments\n"
                           "  dic-update                         add the library's new texts to dic.mdb\n"
                           "  english-db | big5-db               write go_english.mdb | go_big5.mdb\n"
                           "  patch <n>                          build database patch n\n"
                           "  mirror                             lay out the update server's tree\n"
                           "  upload                             send that tree to the FTP server\n";

// Prints the problem, when one is given, and the tool list to stderr. Returns 2, the exit code for
// a wrong command line.
int Usage(const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(stderr, "helper-admin: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// Accepts only a whole decimal int: "3" gives true, while "", "3x" and values out of int range
// give false.
bool ParseInt(const std::string& text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

using Tool = std::function<bool(CAdminSession&, const std::vector<std::string>&, AdminProgress&, std::string&)>;

// Tools without arguments reject the first extra one by name, for example "unexpected argument
// foo".
bool NoArguments(const std::vector<std::string>& args, std::string& summary)
{
    if (args.empty())
        return true;
    summary = "unexpected argument " + args.front();
    return false;
}

// Adapts a function without an argument list to the Tool signature. Because of &&, f never runs
// when arguments were given.
template <class F>
Tool Plain(F f)
{
    return [f](CAdminSession& s, const std::vector<std::string>& args, AdminProgress& p, std::string& summary) {
        return NoArguments(args, summary) && f(s, p, summary);
    };
}

// Wraps the rebuild of one position-library file as a tool that takes no arguments.
Tool LibraryFile(CPositionLibraryBuilder::LibraryFile file)
{
    return Plain([file](CAdminSession& s, AdminProgress& p, std::string& summary) {
        return RebuildLibraryFile(s, file, &p, summary);
    });
}

// Maps each tool name on the command line to its Tool.
std::map<std::string, Tool> Tools()
{
    using File = CPositionLibraryBuilder::LibraryFile;
    std::map<std::string, Tool> tools;
    tools["import"] = [](CAdminSession& s, const std::vector<std::string>& args, AdminProgress& p,
                         std::string& summary) {
        std::vector<std::string> files;
        int appType = -1;
        // --apptype takes the next argument, and the loop skips past it. Every other argument is a
        // record file, so files and the option can come in any order. A repeated --apptype keeps
        // the last value.
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--apptype") {
                if (i + 1 >= args.size() || !ParseInt(args[i + 1], appType)) {
                    summary = "import: --apptype needs a number 0 to 3";
                    return false;
                }
                ++i;
            } else {
                files.push_back(args[i]);
            }
        }
        // appType stays -1 without --apptype, so a missing option fails here just as a value
        // outside 0..3 does.
        if (files.empty() || appType < 0 || appType > 3) {
            summary = "import: give the record files and --apptype 0 to 3";
            return false;
        }
        std::vector<std::string> failed;
        // The list of failed files is not reported further; the summary is all the user sees.
        return ImportRecords(s, files, appType, &p, failed, summary);
    };
    tools["gfp-index"] = LibraryFile(File::Gfp);
    tools["gfp-stat"] = LibraryFile(File::GfpStat);
    tools["glp-index"] = LibraryFile(File::Glp);
    tools["glp-stat"] = LibraryFile(File::GlpStat);
    // Compacts GFP2.dat the way compact-gfp and compact-glp treat their files, with the progress
    // unused.
    tools["gfpknow-index"] = Plain([](CAdminSession& s, AdminProgress&, std::string& summary) {
        return CompactPositionFile(s, "GFP2.dat", summary);
    });
    tools["gfp-know"] = Plain(
        [](CAdminSession& s, AdminProgress& p, std::string& summary) { return RebuildKnowledgeStore(s, &p, summary); });
    tools["compact-gfp"] = Plain([](CAdminSession& s, AdminProgress&, std::string& summary) {
        return CompactPositionFile(s, "GFP.dat", summary);
    });
    tools["compact-glp"] = Plain([](CAdminSession& s, AdminProgress&, std::string& summary) {
        return CompactPositionFile(s, "GLP.dat", summary);
    });
    tools["fix-gofiles"] =
        Plain([](CAdminSession& s, AdminProgress& p, std::string& summary) { return FixGameFiles(s, &p, summary); });
    tools["gfp-statanly"] = Plain(
        [](CAdminSession& s, AdminProgress& p, std::string& summary) { return FillStatAnly(s, false, &p, summary); });
    tools["glp-statanly"] = Plain(
        [](CAdminSession& s, AdminProgress& p, std::string& summary) { return FillStatAnly(s, true, &p, summary); });
    tools["create-pkg"] = Plain([](CAdminSession& s, AdminProgress& p, std::string& summary) {
        // The unread game numbers are collected but not reported.
        std::vector<int> unread;
        return CreateGamePackages(s, &p, unread, summary);
    });
    tools["check-exposit"] = Plain(
        [](CAdminSession& s, AdminProgress& p, std::string& summary) { return CheckCommentaryLevels(s, &p, summary); });
    tools["dic-update"] = Plain(
        [](CAdminSession& s, AdminProgress& p, std::string& summary) { return UpdateDictionary(s, &p, summary); });
    tools["english-db"] = Plain([](CAdminSession& s, AdminProgress& p, std::string& summary) {
        return WriteTranslatedLibrary(s, false, &p, summary);
    });
    tools["big5-db"] = Plain([](CAdminSession& s, AdminProgress& p, std::string& summary) {
        return WriteTranslatedLibrary(s, true, &p, summary);
    });
    // Takes exactly one non-negative patch number; a second argument or "-1" is refused.
    tools["patch"] = [](CAdminSession& s, const std::vector<std::string>& args, AdminProgress&, std::string& summary) {
        int n = -1;
        if (args.size() != 1 || !ParseInt(args[0], n) || n < 0) {
            summary = "patch: give the patch number";
            return false;
        }
        return BuildDatabasePatch(s, n, summary);
    };
    tools["mirror"] = Plain([](CAdminSession& s, AdminProgress& p, std::string& summary) {
        return BuildFtpMirror(s, MirrorFolderSetting(s), &p, summary);
    });
    tools["upload"] = Plain([](CAdminSession& s, AdminProgress& p, std::string& summary) {
        UploadSettings settings;
        std::string error;
        // The settings are read before anything is sent, so a bad configuration fails without
        // contacting the server.
        if (!ReadUploadSettings(s, settings, error)) {
            summary = "upload: " + error + "; nothing was sent";
            return false;
        }
        // The log goes in the program folder, which main points at the data root's bin/ when
        // --root is given.
        CLogFile log(s.ProgramFolder() + "log.txt");
        return UploadMirror(MirrorFolderSetting(s), settings, &p, &log, summary);
    });
    return tools;
}

} // namespace

int main(int argc, char** argv)
{
    // Holds the arguments without the program name; --root is recognised only as the first of
    // them.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string program = platform::ProgramFolder();
    if (!args.empty() && args.front() == "--root") {
        if (args.size() < 2)
            return Usage("--root needs a folder");
        std::string root = args[1];
        // A trailing "/" is added so that root + "bin/" forms a path.
        if (!root.empty() && root.back() != '/')
            root += '/';
        if (!platform::FolderExists(root)) {
            std::fprintf(stderr, "helper-admin: the data root %s is not a folder\n", root.c_str());
            return 1;
        }
        program = root + "bin/";
        // Drops --root and its folder so the tool name comes first.
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return Usage("no tool given");
    // The tool is chosen before anything is opened, so a wrong name exits 2 without touching the
    // data.
    const auto tools = Tools();
    const auto tool = tools.find(args.front());
    if (tool == tools.end())
        return Usage("unknown tool " + args.front());
    args.erase(args.begin());

    // The tools' own lookups (log, OpenCC tables) go to the tree's program folder.
    platform::OverrideProgramFolder(program);
    // The handlers go in before the session opens, so Ctrl+C during a long tool clears runFlag
    // instead of ending the process at once.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // curl is set up once for the whole process, before any tool can use it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CAdminSession session;
    std::string error;
    // A session that cannot be opened exits 1, like a failed tool.
    if (!session.Open(program, error)) {
        std::fprintf(stderr, "helper-admin: %s\n", error.c_str());
        return 1;
    }
    AdminProgress progress;
    progress.run = &runFlag;
    std::string summary;
    const bool ok = tool->second(session, args, progress, summary);
    // The session is closed before the summary is printed, whether the tool succeeded or not.
    session.Close();
    // The summary goes to stdout on success and to stderr on failure, matching exit code 0 or 1.
    std::fprintf(ok ? stdout : stderr, "%s\n", summary.c_str());
    return ok ? 0 : 1;
}
