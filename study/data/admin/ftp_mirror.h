#pragma once
// The FTP mirror job: lays out, in a local folder, the server tree the online update reads, so that
// the upload job only copies it. Paths inside the tree use "/", names in ftpindex.dat "\".
//   ftpindex.ini          [Option] version, one above the previous tree's
//   ftpindex.dat          every data file of P (*.dat, *.ini, without the user's four knowledge
//                         stores) and of R + "block\", named relative to R, with size and CRC-32
//   <Name>.zip            each of those files, gzip-compressed
//   GoFile/<n>/<id>.sgg.zip   every game of the library (n = ID / 1000, id as %08d)
//   bin/go.mdb.zip        the whole database
//   Patch/<folder>/GoMDBHisPatch.INI and Patch/GoMDB/patch<n>_GoMDB.dat.zip
// The index and ftpindex.ini are also saved into R + "FtpMirror\", so the maintainer's own data
// counts as current.
#include <string>

class CAdminSession;
struct AdminProgress;

// [ADMIN] MirrorFolder of helper.ini, with a trailing separator; R + "upload\" when not set.
std::string MirrorFolderSetting(const CAdminSession& session);

// gzip-compresses a file into `target` through a temporary file renamed into place. 0 on failure,
// else 1 with the size of the result.
int GzipFile(const std::string& source, const std::string& target, long long& zipSize);

bool BuildFtpMirror(CAdminSession& session, const std::string& mirrorFolder, AdminProgress* progress,
                    std::string& summary);
