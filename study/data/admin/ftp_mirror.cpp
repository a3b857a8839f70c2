/*
 * Lays out in a local folder the tree that the online update reads. It holds gzip copies of the
 * program folder's .dat and .ini files and of the publishable files below the data root's block
 * folder, every game file, go.mdb, the patches of the database's language, and finally
 * ftpindex.dat and ftpindex.ini. BuildFtpMirror first gathers the file list, then records each
 * file's size and CRC-32 in a CFtpIndex while writing its archive through GzipFile. A failure
 * before the index is saved returns through fail and leaves ftpindex.ini untouched, so the
 * previous version still stands. The index is saved first, then the ini with the raised version,
 * then both again into the root's FtpMirror folder.
 */
#include "study/data/admin/ftp_mirror.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "study/data/admin/admin_session.h"
#include "study/data/base/program_paths.h"
#include "study/data/library/database_patch.h"
#include "study/data/library/ftp_index.h"
#include "study/data/library/unzip_file.h"

namespace {

using Int = long long;

// The user's knowledge stores are theirs: never published.
bool IsUserStore(const std::string& name)
{
    // The comparison ignores case, so GFP2.DAT is kept back as well.
    const std::string lower = platform::AsciiLower(name);
    return lower == "gfp2.dat" || lower == "gfpknow.dat" || lower == "gpp.dat" || lower == "gppknow.dat";
}

bool EndsWith(const std::string& text, std::string_view tail)
{
    // Only the text's tail is lowered, so callers must pass the tail in lower case.
    return text.size() >= tail.size() && platform::AsciiLower(text.substr(text.size() - tail.size())) == tail;
}

// No database, log, program or leftover of a save among the published data.
bool IsPublishable(const std::string& path, const std::string& name)
{
    // Empty names and names starting with a dot are never published.
    if (name.empty() || name[0] == '.')
        return false;
    for (const std::string_view tail : {".mdb", ".log", ".exe", ".dll", ".so", ".sh", ".new", ".tmp"}) {
        if (EndsWith(name, tail))
            return false;
    }
    struct stat st {};
    // The file must exist, be a regular file and have no execute bit for anyone. An executable
    // data file is therefore left out, and so is a file that stat cannot read.
    return ::stat(platform::NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) == 0;
}

struct MirrorFile {
    std::string source; // on disk
    std::string name;   // relative to R, "\" between folders
};

// Every regular file below `folder`, its name relative to R as `prefix` + the path below.
void ListBlockFiles(const std::string& folder, const std::string& prefix, std::vector<MirrorFile>& files, int depth)
{
    // Folders deeper than 16 levels are skipped without any report.
    if (depth > 16)
        return;
    const auto items = platform::ReadFolder(folder);
    if (!items)
        return;
    std::vector<platform::FolderItem> sorted = *items;
    // Sorting by name keeps the order of files and index entries the same from run to run.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& item : sorted) {
        const std::string path = folder + item.name;
        // Links are skipped, whether they point to files or folders, so nothing outside the tree
        // is followed and no loop can form.
        if (platform::IsSymbolicLink(path))
            continue;
        if (item.status.isFolder)
            ListBlockFiles(path + "/", prefix + item.name + "\\", files, depth + 1);
        else if (IsPublishable(path, item.name))
            files.push_back({path, prefix + item.name});
    }
}

// Turns an index name into a path inside the mirror, for example "block\a.ini" becomes mirror +
// "block/a.ini".
std::string TreePath(const std::string& mirror, std::string name)
{
    ToForwardSlashes(name);
    return mirror + name;
}

std::string Count(long long n)
{
    return std::to_string(n);
}

} // namespace

std::string MirrorFolderSetting(const CAdminSession& session)
{
    std::string folder = session.AdminSetting("MirrorFolder", "");
    if (folder.empty())
        folder = session.DataRoot() + "upload/";
    // The empty case was replaced above, so folder.back() always has a character to read.
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

// Compresses at level 6 in 64 KiB chunks into target + ".new". On any failure the temporary file
// is deleted and an existing target is left as it was.
int GzipFile(const std::string& source, const std::string& target, long long& zipSize)
{
    zipSize = 0;
    std::FILE* in = std::fopen(platform::NativePath(source).c_str(), "rb");
    if (!in)
        return 0;
    const std::string temp = target + ".new";
    gzFile out = gzopen(platform::NativePath(temp).c_str(), "wb6");
    if (!out) {
        std::fclose(in);
        return 0;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0 && gzwrite(out, buffer.data(), static_cast<unsigned>(n)) != static_cast<int>(n)) {
            ok = false;
            break;
        }
        // A short read ends the loop. ferror then tells the end of the file apart from a read
        // error.
        if (n < buffer.size()) {
            ok = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    // gzclose always runs, and its result counts too, so a failed final flush fails the call even
    // when every write succeeded.
    ok = gzclose(out) == Z_OK && ok;
    if (!ok || !platform::RenameFile(temp, target)) {
        platform::DeleteFile(temp);
        return 0;
    }
    // The size is read from the renamed archive, so it is the compressed size on disk.
    zipSize = static_cast<long long>(platform::FileSize(target).value_or(0));
    return 1;
}

bool BuildFtpMirror(CAdminSession& session, const std::string& mirrorFolder, AdminProgress* progress,
                    std::string& summary)
{
    const std::string& program = session.ProgramFolder();
    const std::string& root = session.DataRoot();
    std::string mirror = mirrorFolder;
    if (mirror.empty() || (mirror.back() != '/' && mirror.back() != '\\'))
        mirror += '/';
    if (!platform::CreateFolders(mirror)) {
        summary = "mirror: " + mirror + " cannot be made";
        return false;
    }
    auto fail = [&](const std::string& why) {
        summary = "mirror: " + why + "; ftpindex.ini is left as it was";
        return false;
    };

    // P's name below R, as the index names its files.
    std::string programName = program.substr(root.size());
    while (!programName.empty() && (programName.back() == '/' || programName.back() == '\\'))
        programName.pop_back();
    std::vector<MirrorFile> files;
    for (const auto& entry : platform::ListFolder(program)) {
        if (entry.isFolder || IsUserStore(entry.name))
            continue;
        // Only files directly in the program folder are taken here; its subfolders are not
        // searched.
        if ((EndsWith(entry.name, ".dat") || EndsWith(entry.name, ".ini")) && entry.name[0] != '.')
            files.push_back({program + entry.name, programName + "\\" + entry.name});
    }
    ListBlockFiles(root + "block/", "block\\", files, 0);

    std::vector<int> ids;
    SqlSelectIntList(session.Database(), "SELECT ID FROM GoFile ORDER BY ID", ids);
    // The extra step covers go.mdb, the patches and the index, and SetProgress(total, total)
    // completes it at the end.
    const int total = static_cast<int>(files.size() + ids.size()) + 1;
    int done = 0;

    CFtpIndex index;
    for (const MirrorFile& file : files) {
        if (StopRequested(progress))
            return fail("stopped");
        SetProgress(progress, done++, total);
        CFtpIndexEntry entry;
        entry.Name = file.name;
        const auto size = platform::FileSize(file.source);
        long long zipSize = 0;
        // The index stores 32-bit sizes, so a file above 0x7fffffff bytes, an unknown size or a
        // CRC error stops the whole run.
        if (!size || *size > 0x7fffffffu || FileCrc32(file.source, entry.Crc) != 0)
            return fail(file.source + " cannot be read");
        const std::string target = TreePath(mirror, file.name) + ".zip";
        if (!CreateDirTree(target) || !GzipFile(file.source, target, zipSize))
            return fail(target + " cannot be written");
        entry.FileSize = static_cast<std::int32_t>(*size);
        entry.ZipSize = static_cast<std::int32_t>(zipSize);
        index.AddOrReplace(entry);
    }

    int games = 0;
    int missing = 0;
    for (const int id : ids) {
        if (StopRequested(progress))
            return fail("stopped");
        SetProgress(progress, done++, total);
        std::string path;
        session.Library().GameFilePath(id, path);
        // A game with no file is counted as missing and is not an error.
        if (id < 0 || !platform::FileExists(path)) {
            ++missing;
            continue;
        }
        // IDs are grouped a thousand to a folder. For example, ID 1234 gives
        // "GoFile/1/00001234.sgg.zip".
        const std::string target = mirror + SqlFormat("GoFile/%d/%08d.sgg.zip", {Int{id / 1000}, Int{id}});
        long long zipSize = 0;
        if (!CreateDirTree(target) || !GzipFile(path, target, zipSize))
            return fail(target + " cannot be written");
        ++games;
    }

    long long zipSize = 0;
    if (!CreateDirTree(mirror + "bin/go.mdb.zip") || !GzipFile(program + "go.mdb", mirror + "bin/go.mdb.zip", zipSize))
        return fail(mirror + "bin/go.mdb.zip cannot be written");

    // The patches of the database's own language; the update fetches archives from Patch/GoMDB/.
    const int language = ReadDatabaseLanguage(program);
    const std::string patchFolder = PatchFolder(root, language);
    int patches = 0;
    const std::string history = patchFolder + "GoMDBHisPatch.INI";
    // Without a history file, no patch archives are published at all.
    if (platform::FileExists(history)) {
        const std::string target = mirror + "Patch/" + DatabaseFolderName(language) + "/GoMDBHisPatch.INI";
        // The history file is read with a limit of 1 MiB and then copied unchanged.
        const auto bytes = platform::ReadWholeFile(history, 1 << 20);
        if (!bytes || !CreateDirTree(target) || !platform::WriteFileAtomically(target, *bytes))
            return fail(target + " cannot be written");
        for (const auto& entry : platform::ListFolder(patchFolder)) {
            // Only names ending in "_gomdb.dat" and starting with "patch", in any case, are taken,
            // such as patch0_GoMDB.dat.
            if (entry.isFolder || !EndsWith(entry.name, "_gomdb.dat") ||
                platform::AsciiLower(entry.name).rfind("patch", 0) != 0)
                continue;
            // Archives always go under Patch/GoMDB, whatever the language folder of the history
            // file.
            const std::string archive = mirror + "Patch/GoMDB/" + entry.name + ".zip";
            if (!CreateDirTree(archive) || !GzipFile(patchFolder + entry.name, archive, zipSize))
                return fail(archive + " cannot be written");
            ++patches;
        }
    }

    // The index, then the version: a tree is complete once its ftpindex.ini names the new version.
    const int version = std::max(FtpIndexVersion(mirror + "ftpindex.ini"), 0) + 1;
    const std::string ini = "[Option]\r\nversion=" + Count(version) + "\r\n";
    // ftpindex.dat is written before ftpindex.ini, so the ini only names the new version once the
    // index beside it is in place.
    if (!index.Save(mirror + "ftpindex.dat"))
        return fail(mirror + "ftpindex.dat cannot be written");
    if (!platform::WriteFileAtomically(mirror + "ftpindex.ini", ini))
        return fail(mirror + "ftpindex.ini cannot be written");
    const std::string own = root + "FtpMirror/";
    // The mirror is already complete here, so this failure gets its own summary instead of the one
    // from fail.
    if (!platform::CreateFolders(own) || !index.Save(own + "ftpindex.dat") ||
        !platform::WriteFileAtomically(own + "ftpindex.ini", ini)) {
        summary = "mirror: the tree is complete, but " + own + " cannot be written";
        return false;
    }
    SetProgress(progress, total, total);
    summary = "mirror: version " + Count(version) + " in " + mirror + ": " + Count(index.CountEntries()) +
              " data files, " + Count(games) + " games (" + Count(missing) + " game files missing), " + Count(patches) +
              " patches, go.mdb";
    return true;
}
