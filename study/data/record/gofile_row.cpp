/*
 * Serialises a GoFile row field by field through CBinWriter and CBinReader. It keeps rows in
 * CGoFileRowList, which is either a plain list indexed by position or a table sorted by ID. Read
 * must take the fields in exactly the order Write puts them, since the stream holds only values.
 * The table keeps its rows sorted, so GetAt and PlaceById can binary-search with IdLess. Its
 * storage follows the number of rows, while GetSize reports the size set by ResetSize.
 */
#include "study/data/record/gofile_row.h"

#include <algorithm>

#include "study/data/base/bin_stream.h"

namespace {

// Upper bound passed to ReadString for each text field of a row.
constexpr int kMaxRowText = 65535;

// A field that fails to read keeps its old value.
bool ReadText(CBinReader& reader, std::string& field)
{
    std::string text;
    if (!reader.ReadString(text, kMaxRowText))
        return false;
    field = std::move(text);
    return true;
}

bool ReadShortField(CBinReader& reader, std::int16_t& field)
{
    std::int16_t value = 0;
    if (!reader.ReadShort(value))
        return false;
    field = value;
    return true;
}

bool ReadIntField(CBinReader& reader, std::int32_t& field)
{
    std::int32_t value = 0;
    if (!reader.ReadInt(value))
        return false;
    field = value;
    return true;
}

bool IdLess(const std::unique_ptr<CGoFileRow>& row, int id)
{
    return row->ID < id;
}

} // namespace

int CGoFileRow::Write(CBinWriter& writer) const
{
    // The && chain stops at the first failed write, leaving later fields unwritten. This order
    // must stay in step with Read.
    const bool ok = writer.WriteInt(ID) && writer.WriteShort(LangType) && writer.WriteShort(AppType) &&
                    writer.WriteString(Event) && writer.WriteString(Name) && writer.WriteString(GameDate) &&
                    writer.WriteString(Site) && writer.WriteInt(GameMediaType) && writer.WriteString(Black) &&
                    writer.WriteString(BlackRank) && writer.WriteString(White) && writer.WriteString(WhiteRank) &&
                    writer.WriteString(Result) && writer.WriteShort(ResultType) && writer.WriteInt(TotalCount) &&
                    writer.WriteInt(LastBoardKey) && writer.WriteInt(ExpositType) && writer.WriteInt(CustomValue);
    return ok ? 1 : 0;
}

int CGoFileRow::Write(std::FILE* file) const
{
    // A null file gives 0 without touching the row.
    if (!file)
        return 0;
    CFileWriter writer;
    writer.Attach(file);
    return Write(writer);
}

int CGoFileRow::Read(CBinReader& reader)
{
    // Same field order as Write. Reading stops at the first failure, and the remaining fields keep
    // their values.
    const bool ok = ReadIntField(reader, ID) && ReadShortField(reader, LangType) && ReadShortField(reader, AppType) &&
                    ReadText(reader, Event) && ReadText(reader, Name) && ReadText(reader, GameDate) &&
                    ReadText(reader, Site) && ReadIntField(reader, GameMediaType) && ReadText(reader, Black) &&
                    ReadText(reader, BlackRank) && ReadText(reader, White) && ReadText(reader, WhiteRank) &&
                    ReadText(reader, Result) && ReadShortField(reader, ResultType) &&
                    ReadIntField(reader, TotalCount) && ReadIntField(reader, LastBoardKey) &&
                    ReadIntField(reader, ExpositType) && ReadIntField(reader, CustomValue);
    return ok ? 1 : 0;
}

int CGoFileRow::Read(std::FILE* file)
{
    if (!file)
        return 0;
    CFileReader reader;
    reader.Attach(file);
    return Read(reader);
}

// ---------------------------------------------------------------------------------------------

void CGoFileRowList::Clear()
{
    rows.clear();
    // shrink_to_fit also gives back the vector's storage, so a large table emptied by Clear keeps
    // no capacity.
    rows.shrink_to_fit();
    table = false;
    tableSize = 0;
}

CGoFileRow* CGoFileRowList::GetAt(int index) const
{
    // In a table, the valid range is 0 to tableSize-1, not the number of rows held.
    if (index < 0 || index >= GetSize())
        return nullptr;
    if (!table)
        return rows[static_cast<std::size_t>(index)].get();
    // Binary search needs the rows ascending by ID, which PlaceById keeps. Example: a table of
    // size 10 holding IDs 2 and 7. GetAt(7) finds the row, GetAt(3) gives null, GetSize is 10 and
    // GetCount is 2.
    const auto found = std::lower_bound(rows.begin(), rows.end(), index, IdLess);
    return found != rows.end() && (*found)->ID == index ? found->get() : nullptr;
}

int CGoFileRowList::GetSize() const
{
    return table ? tableSize : static_cast<int>(rows.size());
}

void CGoFileRowList::Add(std::unique_ptr<CGoFileRow> row)
{
    // A null row is dropped, so Rows never holds null entries.
    if (row)
        rows.push_back(std::move(row));
}

void CGoFileRowList::ResetSize(int n)
{
    Clear();
    if (n < 1)
        return;
    table = true;
    tableSize = n;
}

int CGoFileRowList::PlaceById(std::unique_ptr<CGoFileRow>& row)
{
    // On any of these failures the row stays with the caller. On success it is moved in, and the
    // caller's pointer is left null.
    if (!row || !table || row->ID < 0 || row->ID >= tableSize)
        return 0;
    // Rows usually arrive in ascending ID: appending is the common case.
    if (rows.empty() || rows.back()->ID < row->ID) {
        rows.push_back(std::move(row));
        return 1;
    }
    // Finds the first row whose ID is not below the new one. An equal ID is replaced, which
    // deletes the old row; otherwise the row is inserted there, keeping the order.
    const auto at = std::lower_bound(rows.begin(), rows.end(), row->ID, IdLess);
    if (at != rows.end() && (*at)->ID == row->ID)
        *at = std::move(row);
    else
        rows.insert(at, std::move(row));
    return 1;
}

std::vector<std::unique_ptr<CGoFileRow>> CGoFileRowList::TakeRows()
{
    std::vector<std::unique_ptr<CGoFileRow>> taken;
    // Swapping the rows out first lets Clear reset the table state without deleting the rows
    // handed back.
    taken.swap(rows);
    Clear();
    return taken;
}

void FreeGoFileRowList(CGoFileRowList& list)
{
    list.Clear();
}

void CopyGoFileRowList(CGoFileRowList& target, const CGoFileRowList& source)
{
    // Without this check, emptying the target would delete the very rows being copied.
    if (&target == &source)
        return;
    FreeGoFileRowList(target);
    // The copy is always a plain list. A table source gives its rows in ascending ID, and GetAt on
    // the copy then indexes positions, not IDs.
    for (const auto& row : source.Rows())
        target.Add(std::make_unique<CGoFileRow>(*row));
}

int MaxGoFileId(const CGoFileRowList& list)
{
    // Starts at -1, so an empty list gives -1. Rows of either kind are scanned, since Rows holds
    // no null entries.
    int largest = -1;
    for (const auto& row : list.Rows())
        largest = std::max(largest, static_cast<int>(row->ID));
    return largest;
}
