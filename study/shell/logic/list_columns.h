#pragma once
// The columns of the Helper's report lists: a title in the interface language, width, alignment
// and the row field (kind) each column shows, and the order of the columns on screen.
#include <string>
#include <vector>

// List-column formats as the platform's list control numbers them.
inline constexpr int kColumnLeft = 0;
inline constexpr int kColumnRight = 1;

struct ListColumn {
    // Without an alternative title the column keeps the title's first character.
    void Set(std::wstring title, int width, int alignment, int kind, std::wstring alternative = {});

    std::wstring title;
    std::wstring alternativeTitle;
    int width = 0;
    int alignment = kColumnLeft;
    int kind = 0;
};

class CListColumnSet {
public:
    explicit CListColumnSet(int n = 0) { Reset(n); }
    virtual ~CListColumnSet() = default;

    // n columns, all used, shown in their own order; n of 0 or less leaves none.
    void Reset(int n);
    virtual void Clear();

    int GetCount() const { return used; }
    ListColumn& operator[](int i) { return columns[static_cast<std::size_t>(i)]; }
    const ListColumn& operator[](int i) const { return columns[static_cast<std::size_t>(i)]; }
    // Screen position i shows column DisplayOrder()[i].
    const std::vector<int>& DisplayOrder() const { return displayOrder; }
    // The row field a sort by this column compares: its kind, or the index itself when it names no
    // used column.
    int SortKey(int column) const;

private:
    std::vector<ListColumn> columns;
    int used = 0;
    std::vector<int> displayOrder;
};

// The four lists' columns in an interface language (0 English, 1 GB, 2 BIG5; others as GB).
void BuildGameInfoColumns(CListColumnSet& set, int language);
void BuildPlayerColumns(CListColumnSet& set, int language);
void BuildGameColumns(CListColumnSet& set, int language);
void BuildSceneColumns(CListColumnSet& set, int language);
