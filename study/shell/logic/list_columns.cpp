/*
 * Fills the column sets of the four report lists from fixed tables that hold each column's title
 * in three languages, its width and its alignment. Build resets a set to the table's length, which
 * gives every column the identity display order, then sets column i with kind i, so the row field
 * a column shows is its table position. SortKey later maps a clicked column back to that kind.
 */
#include "study/shell/logic/list_columns.h"

#include <utility>

namespace {

struct ColumnText {
    const wchar_t* english;
    const wchar_t* gb;
    const wchar_t* big5;
    int width;
    int alignment;
};

const wchar_t* InLanguage(const ColumnText& text, int language)
{
    // Only 0 and 2 pick the English and BIG5 titles; 1 and any other value fall back to GB.
    switch (language) {
    case 0: return text.english;
    case 2: return text.big5;
    default: return text.gb;
    }
}

// Column i shows the row field of kind i.
template <std::size_t N>
void Build(CListColumnSet& set, const ColumnText (&table)[N], int language)
{
    // The table length fixes the column count, so a new table row adds a column with the next
    // kind.
    set.Reset(static_cast<int>(N));
    for (std::size_t i = 0; i < N; ++i)
        set[static_cast<int>(i)].Set(InLanguage(table[i], language), table[i].width, table[i].alignment,
                                     static_cast<int>(i));
}

constexpr ColumnText kGameInfoColumns[] = {
    {L"Type", L"类别", L"類別", 100, kColumnRight},
    {L"Data", L"说明", L"說明", 200, kColumnLeft},
};

constexpr ColumnText kPlayerColumns[] = {
    {L"ID", L"ID", L"ID", 50, kColumnRight},        {L"Name", L"姓名", L"姓名", 100, kColumnRight},
    {L"Sex", L"性别", L"性別", 100, kColumnRight},  {L"Area", L"地区", L"地區", 100, kColumnRight},
    {L"Rank", L"等级", L"等級", 100, kColumnRight}, {L"Birthday", L"生日", L"生日", 100, kColumnRight},
};

constexpr ColumnText kGameColumns[] = {
    {L"ID", L"ID", L"ID", 50, kColumnRight},          {L"Event", L"赛事", L"賽事", 200, kColumnRight},
    {L"Exposit", L"注解", L"注解", 50, kColumnRight}, {L"Date", L"日期", L"日期", 100, kColumnRight},
    {L"Black", L"黑方", L"黑方", 100, kColumnRight},  {L"BlackRank", L"黑方等级", L"黑方等級", 100, kColumnRight},
    {L"White", L"白方", L"白方", 100, kColumnRight},  {L"WhiteRank", L"白方等级", L"白方等級", 100, kColumnRight},
    {L"Result", L"结果", L"結果", 100, kColumnRight},
};

constexpr ColumnText kSceneColumns[] = {
    {L"ID", L"ID", L"ID", 50, kColumnRight},
    {L"Event", L"赛事", L"賽事", 100, kColumnRight},
    {L"Date", L"日期", L"日期", 100, kColumnRight},
    {L"Black", L"黑方", L"黑方", 100, kColumnRight},
    {L"BlackRank", L"黑方等级", L"黑方等級", 100, kColumnRight},
    {L"White", L"白方", L"白方", 100, kColumnRight},
    {L"WhiteRank", L"白方等级", L"白方等級", 100, kColumnRight},
    {L"Result", L"结果", L"結果", 100, kColumnRight},
    {L"SceneID", L"场景ID", L"場景ID", 100, kColumnRight},
};

} // namespace

void ListColumn::Set(std::wstring newTitle, int newWidth, int newAlignment, int newKind, std::wstring alternative)
{
    title = std::move(newTitle);
    // This tests the member title, already moved in; an empty title gives an empty alternative as
    // well.
    alternativeTitle = alternative.empty() ? title.substr(0, 1) : std::move(alternative);
    width = newWidth;
    alignment = newAlignment;
    kind = newKind;
}

void CListColumnSet::Reset(int n)
{
    // Clearing first means a set rebuilt with fewer columns keeps none of the old ones.
    Clear();
    if (n <= 0)
        return;
    columns.resize(static_cast<std::size_t>(n));
    used = n;
    displayOrder.resize(static_cast<std::size_t>(n));
    // Identity order: screen position i shows column i until something reorders it.
    for (int i = 0; i < n; ++i)
        displayOrder[static_cast<std::size_t>(i)] = i;
}

void CListColumnSet::Clear()
{
    columns.clear();
    used = 0;
    displayOrder.clear();
}

int CListColumnSet::SortKey(int column) const
{
    // Out of range includes negatives: -1, the game list's starting sort column, maps to -1.
    return column >= 0 && column < used ? (*this)[column].kind : column;
}

void BuildGameInfoColumns(CListColumnSet& set, int language)
{
    Build(set, kGameInfoColumns, language);
}

void BuildPlayerColumns(CListColumnSet& set, int language)
{
    Build(set, kPlayerColumns, language);
}

void BuildGameColumns(CListColumnSet& set, int language)
{
    Build(set, kGameColumns, language);
}

void BuildSceneColumns(CListColumnSet& set, int language)
{
    Build(set, kSceneColumns, language);
}
