/*
 * Turns the library's player and game rows into list contents: each list class copies its rows,
 * keeps a display order of row indices, and answers cell texts and sort values by column kind.
 * Sorting reads each row's value once into compact entries whose first 16 text bytes, or signed
 * number, are packed as unsigned keys, so most comparisons never reach the row; ties fall to the
 * row ID. Library texts are GB bytes, shown as GB or converted and read as BIG5, while
 * game-information values use their record's own code page.
 */
#include "study/shell/logic/list_rows.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/codepage.h"
#include "platform/text_format.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/settings_files.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/chinese_converter.h"

namespace {

constexpr int kBig5CodePage = 950;
const std::wstring kNoText = L"--";

// A fixed text field of a player record, up to its zero.
std::string_view Field(const char* text, std::size_t size)
{
    // strnlen stops at size, so a field filled to its end with no zero still yields size bytes.
    return {text, strnlen(text, size)};
}

std::string_view PlayerText(const PlayerRecord& player, int kind)
{
    switch (kind) {
    case 1: return Field(player.Name, sizeof player.Name);
    case 2: return Field(player.Sex, sizeof player.Sex);
    case 3: return Field(player.Nation, sizeof player.Nation);
    case 4: return Field(player.Rank, sizeof player.Rank);
    case 5: return Field(player.Birthday, sizeof player.Birthday);
    default: return {};
    }
}

// The texts of a game row's columns 3 to 8 (and of a scene row's 2 to 7, shifted by one).
const std::string* GameText(const CGoFileRow& row, int kind)
{
    switch (kind) {
    case 3: return &row.GameDate;
    case 4: return &row.Black;
    case 5: return &row.BlackRank;
    case 6: return &row.White;
    case 7: return &row.WhiteRank;
    case 8: return &row.Result;
    default: return nullptr;
    }
}

const std::string* SceneText(const CGoFileRow& row, int kind)
{
    // Scene columns 2 to 7 hold the same fields as game columns 3 to 8: kind 2 asks GameText for
    // 3, the game date.
    return kind == 1 ? &row.Event : kind >= 2 && kind <= 7 ? GameText(row, kind + 1) : nullptr;
}

std::wstring Number(long long value)
{
    return platform::FormatWide(L"%d", {value});
}

const wchar_t* ExpositText(int expositType, int language)
{
    static const wchar_t* const kTexts[3][3] = {
        {L"None", L"无", L"無"},
        {L"Yes", L"注", L"注"},
        {L"Detail", L"详注", L"詳注"},
    };
    // Types other than 2 and 3 show as no commentary; unlike the column titles, a language other
    // than 1 or 2 gets English here.
    const int level = expositType == 2 ? 1 : expositType == 3 ? 2 : 0;
    const int column = language == 1 ? 1 : language == 2 ? 2 : 0;
    return kTexts[level][column];
}

// A value of the game information in the code page of its record.
std::wstring InfoText(const std::string& text, int langType)
{
    // LangType 2 marks a BIG5 record; any other value reads as GB.
    return platform::BytesToWide(text, langType == 2 ? kBig5CodePage : kGbCodePage);
}

} // namespace

ListDisplay CurrentListDisplay()
{
    return {UiLanguage, theOemIsBig5 == 1 || UiLanguage == kUiTraditionalChinese};
}

std::wstring ShowLibraryText(std::string_view gb, bool big5)
{
    if (!big5)
        return platform::BytesToWide(gb, kGbCodePage);
    std::string converted;
    // The converted bytes are BIG5, so they must be read as code page 950 rather than GB.
    GbToBig5(gb, converted);
    return platform::BytesToWide(converted, kBig5CodePage);
}

int CompareNumbers(long long a, long long b)
{
    // Each comparison is 0 or 1, so the difference is -1, 0 or 1 whatever the magnitudes.
    return (a > b) - (a < b);
}

int CompareBytes(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    // Skips memcmp for an empty prefix, where a view's data pointer may be null.
    if (n > 0) {
        if (const int c = std::memcmp(a.data(), b.data(), n); c != 0)
            return c < 0 ? -1 : 1;
    }
    // Equal up to the shorter length: the shorter text comes first, e.g. "ab" before "abc".
    return CompareNumbers(static_cast<long long>(a.size()), static_cast<long long>(b.size()));
}

COLORREF ListRowBackground(int position)
{
    // Position 0 is white, 1 grey, 2 white; the colour follows the screen position, not the row.
    return position % 2 != 0 ? RGB(240, 240, 240) : RGB(255, 255, 255);
}

// ---------------------------------------------------------------------------------------------
// CSortableRows

int CSortableRows::RowAt(int position) const
{
    return position >= 0 && position < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(position)] : -1;
}

void CSortableRows::ResetOrder()
{
    // Sizes the order to the current row count and makes display order equal storage order,
    // dropping any sort.
    order.resize(static_cast<std::size_t>(RowCount()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
}

int CSortableRows::CompareRows(int a, int b, int key) const
{
    const SortValue x = ValueOf(a, key);
    const SortValue y = ValueOf(b, key);
    const int c = x.isText ? CompareBytes(x.text, y.text) : CompareNumbers(x.number, y.number);
    // Ties go to the ID, so rows with the same value still get a repeatable order.
    return c != 0 ? c : CompareNumbers(x.id, y.id);
}

namespace {

// A row's sort value where the sort can reach it without touching the row: the number, or the
// text's first 16 bytes as two big-endian numbers (their order is the bytes' order).
struct SortEntry {
    std::uint64_t high;
    std::uint64_t low;
    long long id;
    std::uint32_t length; // of the text; past 16 bytes the row decides
    int row;
};

std::uint64_t BigEndian(std::string_view bytes)
{
    std::uint64_t value = 0;
    // Shorter input is padded with zero bytes: {0x41, 0x42} gives 0x4142000000000000.
    for (std::size_t i = 0; i < 8; ++i)
        value = value << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    return value;
}

SortEntry EntryOf(const SortValue& value, int row)
{
    if (!value.isText)
        return {static_cast<std::uint64_t>(value.number) ^ (std::uint64_t{1} << 63), 0, value.id, 0, row};
    const std::string_view text = value.text;
    // low holds bytes 8 to 15; a text of 8 bytes or fewer leaves it 0.
    return {BigEndian(text), BigEndian(text.size() > 8 ? text.substr(8) : std::string_view()), value.id,
            static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX)), row};
}

} // namespace

void CSortableRows::Sort()
{
    if (!CanSort())
        return;
    // The key is the sorted column's kind, so a table column leads straight to its row field.
    const int key = columns.SortKey(sortColumn);
    // Each row's value is read once; most comparisons then stay inside the entries.
    std::vector<SortEntry> entries;
    entries.reserve(order.size());
    for (const int row : order)
        entries.push_back(EntryOf(ValueOf(row, key), row));
    auto compare = [this, key](const SortEntry& a, const SortEntry& b) {
        if (a.high != b.high)
            return a.high < b.high ? -1 : 1;
        if (a.low != b.low)
            return a.low < b.low ? -1 : 1;
        // The first 16 bytes match and one text is longer than 16: only the full texts can decide,
        // so both rows are read again.
        if (a.length > 16 || b.length > 16)
            return CompareRows(a.row, b.row, key);
        // Both texts fit in 16 bytes and match after zero padding: the shorter sorts first, as
        // CompareBytes would have it.
        if (a.length != b.length)
            return a.length < b.length ? -1 : 1;
        return CompareNumbers(a.id, b.id);
    };
    const bool descending = Descending();
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        const int c = compare(a, b);
        // Descending flips the three-way result inside the predicate, which keeps std::sort's
        // strict weak ordering.
        return descending ? c > 0 : c < 0;
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].row;
}

void CSortableRows::ColumnClick(int column)
{
    // The direction flips on every click, also when the column changes, and from kSortNone the
    // first click gives ascending.
    direction = direction == kSortAscending ? kSortDescending : kSortAscending;
    if (column == sortColumn) {
        // Reversing replaces a fresh sort; it matches sorting the other way while the rows are
        // unchanged and no two rows share both value and ID.
        std::reverse(order.begin(), order.end());
        return;
    }
    sortColumn = column;
    Sort();
}

// ---------------------------------------------------------------------------------------------
// Players

CPlayerRows::CPlayerRows(ListDisplay shown) : CSortableRows(kSortAscending, 0)
{
    display = shown;
    // The column titles follow the language given here, fixed at construction.
    BuildPlayerColumns(columns, display.language);
}

int CPlayerRows::SetRows(const std::vector<PlayerRecord>& players)
{
    rows = players;
    ResetOrder();
    return RowCount();
}

SortValue CPlayerRows::ValueOf(int row, int key) const
{
    const PlayerRecord& player = Row(row);
    if (key >= 1 && key <= 5)
        return {true, PlayerText(player, key), 0, player.ID};
    return {false, {}, player.ID, player.ID};
}

std::wstring CPlayerRows::CellText(int position, int column) const
{
    const int row = RowAt(position);
    if (row < 0 || column < 0 || column >= columns.GetCount())
        return kNoText;
    const int kind = columns[column].kind;
    if (kind == 0)
        return Number(Row(row).ID);
    if (kind >= 1 && kind <= 5)
        return ShowLibraryText(PlayerText(Row(row), kind), display.big5);
    return kNoText;
}

// ---------------------------------------------------------------------------------------------
// GoFile rows

int CGoFileRows::SetRows(const CGoFileRowList& source)
{
    CopyGoFileRowList(rows, source);
    // Any sort is dropped: the order returns to storage order and Sort is not called.
    ResetOrder();
    return RowCount();
}

void CGoFileRows::TakeRowsInDisplayOrder(CGoFileRowList& target)
{
    auto held = rows.TakeRows();
    target.Clear();
    // Order() still holds the indices of the taken rows, so each row lands in target at its
    // display position.
    for (const int row : Order())
        target.Add(std::move(held[static_cast<std::size_t>(row)]));
    // Runs after the loop, which needs the old order; it then fits the order to the rows the list
    // still holds.
    ResetOrder();
}

std::vector<int> CGoFileRows::IdsInDisplayOrder() const
{
    std::vector<int> ids;
    ids.reserve(Order().size());
    for (const int row : Order())
        ids.push_back(Row(row).ID);
    return ids;
}

CGameRows::CGameRows(ListDisplay shown) : CGoFileRows(kSortNone, -1)
{
    display = shown;
    BuildGameColumns(columns, display.language);
}

SortValue CGameRows::ValueOf(int row, int key) const
{
    const CGoFileRow& game = Row(row);
    // Column 1 sorts by the event even where it shows the name.
    if (key == 1)
        return {true, game.Event, 0, game.ID};
    // Sorts by the commentary level as a number, while the cell shows its text.
    if (key == 2)
        return {false, {}, game.ExpositType, game.ID};
    if (const std::string* text = GameText(game, key))
        return {true, *text, 0, game.ID};
    return {false, {}, game.ID, game.ID};
}

std::wstring CGameRows::CellText(int position, int column) const
{
    const int row = RowAt(position);
    if (row < 0 || column < 0 || column >= columns.GetCount())
        return kNoText;
    const CGoFileRow& game = Row(row);
    const int kind = columns[column].kind;
    if (kind == 0)
        return Number(game.ID);
    if (kind == 1)
        return ShowLibraryText(game.Name.empty() ? game.Event : game.Name, display.big5);
    if (kind == 2)
        return ExpositText(game.ExpositType, display.language);
    if (const std::string* text = GameText(game, kind))
        return ShowLibraryText(*text, display.big5);
    return kNoText;
}

COLORREF CGameRows::TextColour(int position) const
{
    const int row = RowAt(position);
    // A position with no row counts as unmarked and gets black.
    const int mark = row < 0 ? 0 : Row(row).CustomValue;
    return mark == 1 ? RGB(0, 0, 255) : mark == 2 ? RGB(255, 0, 0) : RGB(0, 0, 0);
}

CSceneRows::CSceneRows(ListDisplay shown) : CGoFileRows(kSortAscending, 0)
{
    display = shown;
    BuildSceneColumns(columns, display.language);
}

SortValue CSceneRows::ValueOf(int row, int key) const
{
    const CGoFileRow& game = Row(row);
    // The scene column sorts by LastBoardKey as a number and shows it as one.
    if (key == 8)
        return {false, {}, game.LastBoardKey, game.ID};
    if (const std::string* text = SceneText(game, key))
        return {true, *text, 0, game.ID};
    return {false, {}, game.ID, game.ID};
}

std::wstring CSceneRows::CellText(int position, int column) const
{
    const int row = RowAt(position);
    if (row < 0 || column < 0 || column >= columns.GetCount())
        return kNoText;
    const CGoFileRow& game = Row(row);
    const int kind = columns[column].kind;
    if (kind == 0)
        return Number(game.ID);
    if (kind == 8)
        return Number(game.LastBoardKey);
    if (const std::string* text = SceneText(game, kind))
        return ShowLibraryText(*text, display.big5);
    return kNoText;
}

// ---------------------------------------------------------------------------------------------
// Game information

std::uint32_t KomiLabelId(int ruleType)
{
    switch (ruleType) {
    case 1: return 61318;
    case 2:
    case 3: return 61317;
    case 4: return 43;
    default: return 44;
    }
}

CGameInfoRows::CGameInfoRows(ListDisplay display)
{
    BuildGameInfoColumns(columns, display.language);
}

std::wstring CGameInfoRows::CellText(int row, int column) const
{
    // Rows here are fixed positions, not display positions; the information pane has no sort
    // order.
    if (row < 0 || row >= kRowCount || column < 0 || column >= columns.GetCount())
        return kNoText;
    const int kind = columns[column].kind;
    if (kind == 0) {
        static constexpr std::uint32_t kLabels[kRowCount] = {38, 39, 40, 41, 61312, 61313, 42, 0, 61320, 61274, 61276};
        // Row 7's label depends on the rule type, so its kLabels entry is not read.
        return HelperStrings().Get(row == 7 ? KomiLabelId(info.RuleType) : kLabels[row]);
    }
    if (kind != 1)
        return kNoText;
    switch (row) {
    case 0: return InfoText(info.Event, info.LangType);
    case 1: return InfoText(info.Name, info.LangType);
    case 2: return InfoText(info.GameDate, info.LangType);
    case 3: return InfoText(info.Site, info.LangType);
    case 4: return InfoText(info.Black, info.LangType);
    case 5: return InfoText(info.White, info.LangType);
    case 6: return InfoText(info.RuleText, info.LangType);
    // Komi shows two decimals, e.g. 6.5 as "6.50".
    case 7: return platform::FormatWide(L"%.2f", {info.Komi});
    case 8: return Number(info.Handicap);
    case 9: return InfoText(info.Result, info.LangType);
    // Row 10, the only row the range check leaves, shows the total count.
    default: return Number(info.TotalCount);
    }
}
