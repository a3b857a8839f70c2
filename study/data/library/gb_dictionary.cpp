/*
 * Keeps GB-keyed translation entries in a vector of owned entries, in the order they were added,
 * plus a hash index from GB text to the position of the latest entry with that text. Load and
 * AddEntry both add through Append. FindEntry goes through the index, so an entry shadowed by a
 * later one with the same GB text stays counted but is never found. Translate picks a translator
 * by mode: English uses entries only, while the two BIG5 directions prefer an entry's text and
 * otherwise convert.
 */
#include "study/data/library/gb_dictionary.h"

#include <string_view>
#include <utility>

#include "study/data/library/chinese_converter.h"
#include "study/data/library/odbc_database.h"

namespace {

// The dictionary's own text where it has one, else the character-by-character conversion.
bool DictionaryOrConverted(const CGbDictEntry* entry, std::string_view text, std::string& out,
                           int (*convert)(std::string_view, std::string&))
{
    // The result is built in a local so that `text`, which may be the very string `out` names, is
    // read whole before `out` is overwritten.
    std::string result;
    // An entry with an empty other text counts as no entry, and the conversion runs instead.
    if (entry != nullptr && !entry->OtherText.empty()) {
        result = entry->OtherText;
    } else {
        convert(text, result);
    }
    out = std::move(result);
    return !out.empty();
}

} // namespace

void CGbDictionary::Clear()
{
    mode_ = ModeNone;
    entries_.clear();
    index_.clear();
}

int CGbDictionary::Load(CDatabase& db, int mode)
{
    Clear();
    // The mode is set before the query, so a failed or skipped load still leaves the dictionary in
    // the requested mode with no entries.
    mode_ = mode;
    const char* query = nullptr;
    if (mode == ModeEnglish) {
        query = "SELECT ID, GB_TEXT, English_Text FROM GB2Other ORDER BY ID ASC";
    } else if (mode == ModeBig5) {
        query = "SELECT ID, GB_TEXT, Big5_Text FROM GB2Other ORDER BY ID ASC ";
    } else {
        return 0;
    }
    CRecordset rs(&db);
    if (SqlOpenRecordset(rs, query) == 0) {
        return 0;
    }
    index_.reserve(1000);
    SqlForEachRow(
        rs,
        [this](CRecordset& r, void*) {
            CGbDictEntry entry;
            entry.ID = SqlTextToInt(r.FieldText(0));
            entry.GbText = r.FieldText(1);
            entry.OtherText = r.FieldText(2);
            // Rows without a translation for this mode are dropped; with the test table, English
            // mode keeps IDs 0, 1 and 3 and skips 2.
            if (!entry.OtherText.empty()) {
                Append(entry);
            }
            return 1;
        },
        nullptr);
    return 1;
}

void CGbDictionary::Append(const CGbDictEntry& entry)
{
    entries_.push_back(std::make_unique<CGbDictEntry>(entry));
    // A repeated GB text moves the index to the newer entry; the older one stays in entries_ and
    // is reachable only through GetAt.
    index_[entry.GbText] = static_cast<int>(entries_.size()) - 1;
}

const CGbDictEntry* CGbDictionary::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? entries_[static_cast<std::size_t>(index)].get() : nullptr;
}

int CGbDictionary::IndexOf(const std::string& gbText) const
{
    const auto it = index_.find(gbText);
    return it == index_.end() ? -1 : it->second;
}

CGbDictEntry* CGbDictionary::FindEntry(const std::string& gbText)
{
    const int i = IndexOf(gbText);
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].get();
}

const CGbDictEntry* CGbDictionary::FindEntry(const std::string& gbText) const
{
    const int i = IndexOf(gbText);
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].get();
}

bool CGbDictionary::Translate(const std::string& text, std::string& out) const
{
    switch (mode_) {
    case ModeEnglish: return TranslateToEnglish(text, out);
    case ModeBig5: return TranslateToBig5(text, out);
    case ModeBig5ToGb: return TranslateBig5ToGb(text, out);
    default: return false;
    }
}

bool CGbDictionary::TranslateInPlace(std::string& text) const
{
    return Translate(text, text);
}

bool CGbDictionary::TranslateGb(std::string& text) const
{
    // Big5ToGb is refused here because its input is not GB text.
    if (mode_ != ModeEnglish && mode_ != ModeBig5) {
        return false;
    }
    return Translate(text, text);
}

bool CGbDictionary::TranslateToEnglish(const std::string& text, std::string& out) const
{
    if (mode_ != ModeEnglish) {
        return false;
    }
    if (text.empty()) {
        out.clear();
        return false;
    }
    const CGbDictEntry* entry = FindEntry(text);
    // When there is no entry, `out` is left untouched, so an in-place call keeps the original text
    // and returns false.
    if (entry != nullptr && !entry->OtherText.empty()) {
        out = entry->OtherText;
    }
    return entry != nullptr && !out.empty();
}

bool CGbDictionary::TranslateToBig5(const std::string& text, std::string& out) const
{
    if (mode_ != ModeBig5) {
        return false;
    }
    if (text.empty()) {
        out.clear();
        return false;
    }
    return DictionaryOrConverted(FindEntry(text), text, out, ::GbToBig5);
}

bool CGbDictionary::TranslateBig5ToGb(const std::string& text, std::string& out) const
{
    if (mode_ != ModeBig5ToGb) {
        return false;
    }
    if (text.empty()) {
        out.clear();
        return false;
    }
    return DictionaryOrConverted(FindEntry(text), text, out, ::Big5ToGb);
}

int CGbDictionary::AddEntry(CGbDictEntry& entry)
{
    if (entry.GbText.empty()) {
        return 0;
    }
    // An existing GB text is updated in the entry the index points to, and no entry is added.
    if (CGbDictEntry* existing = FindEntry(entry.GbText)) {
        existing->OtherText = entry.OtherText;
        entry.ID = existing->ID;
        return 1;
    }
    entry.ID = NextId();
    Append(entry);
    return 1;
}

std::int32_t CGbDictionary::NextId() const
{
    // The result is one past the last entry's ID, not the largest ID: rows loaded with IDs 0, 1
    // and 3 give 4. Unsigned arithmetic makes the top int32 value wrap instead of overflowing.
    return entries_.empty() ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(entries_.back()->ID) + 1u);
}

int CGbDictionary::OutputKind() const
{
    switch (mode_) {
    // Both GB modes translate from GB text, which is code 1.
    case ModeEnglish:
    case ModeBig5: return 1;
    case ModeBig5ToGb: return 2;
    default: return -1;
    }
}
