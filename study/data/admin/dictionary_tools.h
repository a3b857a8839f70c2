#pragma once
// The dictionary tool: new double-byte texts of the library into dic.mdb, and the English and
// BIG5 copies of the library (go_english.mdb, go_big5.mdb in P) through that dictionary.
#include <string>

class CAdminSession;
struct AdminProgress;

// Every distinct text with a double-byte character among the nine texts of every GoFile row and
// the name, nation, rank and birthday of every player, that GB2Other of P's dic.mdb lacks, is
// inserted with the next ID. False when a row could not be inserted (counted in the summary).
bool UpdateDictionary(CAdminSession& session, AdminProgress* progress, std::string& summary);
// Writes every GoFile and Player row, its texts translated into English (big5 false) or BIG5, into
// P's go_english.mdb or go_big5.mdb. False when a database does not open ("open other db error!",
// "open dic db error!") or when a row could not be written (counted in the summary).
bool WriteTranslatedLibrary(CAdminSession& session, bool big5, AdminProgress* progress, std::string& summary);

// Copies a double-byte text into a fixed field of `size` bytes with its zero, cutting only between
// characters.
void CopyTextCut(char* field, std::size_t size, const std::string& text);
