#pragma once
// The pieces of the room's file commands that need no room (CRoomCore's own are in room_core.h,
// defined in room_files.cpp): record file kinds, reading a record file by its kind, the language
// step after a read, and the game-file download's address and temporary file.
#include <cstdint>
#include <string>

class CGameRecord;
class CGbDictionary;

// Our own texts, in the three string tables.
inline constexpr std::uint32_t kIdsCannotReadRecord = 61450; // %s: the file
inline constexpr std::uint32_t kIdsCannotSaveAs = 61451;     // %s: the chosen name
inline constexpr std::uint32_t kIdsSaveFailed = 61452;       // %s: the file
inline constexpr std::uint32_t kIdsGameFileMissing = 61453;  // %d: the game id

enum RecordFileKindValue : int { RecordFileUnknown = 0, RecordFileSgf = 1, RecordFileGib = 2, RecordFileSgg = 3 };

// By the extension, without regard to case.
int RecordFileKind(const std::string& path);
// Reads an SGF, GIB or SGG file into the record; SGF and GIB take `encoding` as their language.
// False for any other name and for a file that cannot be read.
bool ReadRecordFile(const std::string& path, int encoding, CGameRecord& record);
// BIG5 texts into GB for the GB interface; GB texts through the dictionary for the English and
// BIG5 interfaces. LangType then names the code page the texts are in.
void ConvertRecordForInterface(CGameRecord& record, int uiLanguage, const CGbDictionary& dictionary);

// "<base>/<id / 1000>/<id as 8 digits>.sgg.zip"; a base without its final "/" gets one.
std::string GameFileAddress(const std::string& base, int id);
// "<data root>temp/<id as 8 digits>.sgg.zip".
std::string GameFileDownloadPath(int id);
