#pragma once
// The knowledge base's pattern tables (GoKB.mdb): thirteen tables of small board shapes, each a
// rectangle of xsize x ysize characters written row by row from the top ("-" is beyond the edge),
// with an orientation class 0..8 and the annotation texts of its table. Every table loads into one
// library that indexes its patterns by class and size.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "study/data/library/odbc_database.h"

inline constexpr int kKbKindCount = 13;
inline constexpr int kKbMaxPatternSize = 19;

// The annotation record of one table kind.
class CKbPatternInfo {
public:
    virtual ~CKbPatternInfo() = default;
    // Empties the texts and sets the number to 0.
    virtual void Clear() = 0;
    virtual std::unique_ptr<CKbPatternInfo> Copy() const = 0;
};

template <class Info>
class CKbPatternInfoOf : public CKbPatternInfo {
public:
    void Clear() override { static_cast<Info&>(*this) = Info(); }
    std::unique_ptr<CKbPatternInfo> Copy() const override
    {
        return std::make_unique<Info>(static_cast<const Info&>(*this));
    }
};

class CKbEyeInfo : public CKbPatternInfoOf<CKbEyeInfo> {
public:
    std::string eyepattern;
    std::string bugpattern;
};
class CKbTrueEyeInfo : public CKbPatternInfoOf<CKbTrueEyeInfo> {
public:
    std::string eyepattern;
    std::string bugpattern;
};
class CKbFalseEyeInfo : public CKbPatternInfoOf<CKbFalseEyeInfo> {
public:
    std::string eyepattern;
};
class CKbHalfEyeInfo : public CKbPatternInfoOf<CKbHalfEyeInfo> {
public:
    std::string eyepattern;
    std::string keypattern;
    std::string bugpattern;
};
class CKbHalfTrueEyeInfo : public CKbPatternInfoOf<CKbHalfTrueEyeInfo> {
public:
    std::string eyepattern;
    std::string keypattern;
    std::string bugpattern;
};
class CKbHalfLifeInfo : public CKbPatternInfoOf<CKbHalfLifeInfo> {
public:
    std::string keypattern;
    std::string bugpattern;
};
class CKbDeadInfo : public CKbPatternInfoOf<CKbDeadInfo> {
public:
    std::string deadpattern;
};
class CKbKoInfo : public CKbPatternInfoOf<CKbKoInfo> {
public:
    std::string kopattern;
};
class CKbConnectInfo : public CKbPatternInfoOf<CKbConnectInfo> {
public:
    std::string keypattern;
};
class CKbHalfConnectInfo : public CKbPatternInfoOf<CKbHalfConnectInfo> {
public:
    std::string keypattern;
};
class CKbGoodMoveInfo : public CKbPatternInfoOf<CKbGoodMoveInfo> {
public:
    std::string keypattern;
    std::int32_t score = 0;
};
class CKbLifeInfo : public CKbPatternInfoOf<CKbLifeInfo> {
public:
    std::string libertypattern;
    std::int32_t enemyreplace = 0;
};

// One annotation column: a text or a number of the kind's record.
struct KbPatternColumn {
    const char* name;
    std::string* (*text)(CKbPatternInfo&);
    std::int32_t* (*number)(CKbPatternInfo&);
};

// One row of the kind table: the table's name, its record and its annotation columns.
struct KbPatternKind {
    int kind;
    const char* table;
    std::unique_ptr<CKbPatternInfo> (*make)(); // null for kind 5, which has no record
    std::span<const KbPatternColumn> columns;
};

// The kinds 0..12 in order; null outside.
const KbPatternKind* FindKbPatternKind(int kind);
std::span<const KbPatternKind> KbPatternKinds();

class CKbPattern {
public:
    // Class 0..8 from the four middle marks of the edges, or -1.
    int ComputeType() const;
    // Moves every character (and every annotation text of xsize x ysize characters) by a CSymmetry
    // type; a transposing type swaps the sizes. 0, unchanged, when the text does not fill the sizes.
    int Transform(int symmetryType);
    // The same, refusing a transposing type unless the pattern is square.
    int TransformSquareOnly(int symmetryType);
    // Class, sizes and text; the ID and the annotations are not compared.
    int Equals(const CKbPattern& other) const;
    // Everything, with deep copies of the annotation records.
    int Assign(const CKbPattern& other);

    std::int32_t ID = -1;
    std::string pattern;
    std::int16_t type = -1;
    std::int16_t xsize = 0;
    std::int16_t ysize = 0;
    // The annotation record by table kind; only the library's kind is set (kind 5 has none).
    std::array<std::unique_ptr<CKbPatternInfo>, kKbKindCount> extension;
};

using CKbPatternArray = std::vector<std::unique_ptr<CKbPattern>>;

// Deletes every pattern.
void FreeKbPatterns(CKbPatternArray& patterns);
// The largest ID, or -1 when the array is empty.
std::int32_t MaxKbPatternId(const CKbPatternArray& patterns);

// The patterns of one class and size, by their index in the library, in the order they were added.
class CKbPatternBucket {
public:
    std::int16_t type = -1;
    std::int16_t xsize = 0;
    std::int16_t ysize = 0;
    std::vector<int> indexes;

private:
    friend class CKbPatternLibrary;
    // The first index of every text. The texts belong to the library's patterns, which never change
    // once they are added.
    std::unordered_map<std::string_view, int> firstByText_;
};

class CKbPatternLibrary {
public:
    CKbPatternLibrary();
    virtual ~CKbPatternLibrary();
    CKbPatternLibrary(const CKbPatternLibrary&) = delete;
    CKbPatternLibrary& operator=(const CKbPatternLibrary&) = delete;

    // Deletes every pattern and bucket; the kind stays.
    virtual void Clear();
    // Reads a table of the given kind: 1, or 0 when the query fails or gives no row.
    virtual int Load(CDatabase& db, int kind, const std::string& table);
    // Replaces the rows of a table by the library's patterns in one transaction: 1, or 0 with the
    // table as it was.
    virtual int Save(CDatabase& db, const std::string& table);
    // Adds every new variant under the square-only transforms: 1 when any was added.
    virtual int AddSymmetricVariantsSquare();
    // Adds every new variant under the seven transforms, the added ones visited too: 1 when any was
    // added. New variants take the IDs after the largest.
    virtual int AddSymmetricVariants();

    // Takes the pattern and indexes it: 0 (and the pattern deleted) for a null pattern, a class
    // outside 0..8 or a size outside 1..19.
    int AddPattern(std::unique_ptr<CKbPattern> pattern);
    // The bucket of the pattern's class and sizes; null when there is none or they are out of range.
    const CKbPatternBucket* FindBucket(const CKbPattern& pattern) const;
    // The index of the first equal pattern of its bucket, or -1.
    int FindEqual(const CKbPattern& pattern) const;

    // The table kind 0..12 of the last load; -1 before.
    int GetKind() const { return kind_; }
    int GetCount() const { return static_cast<int>(patterns_.size()); }
    const CKbPattern* GetAt(int index) const;

private:
    int AddVariants(int (CKbPattern::*transform)(int));
    static std::size_t Cell(int type, int ysize, int xsize);

    CKbPatternArray patterns_;
    std::vector<std::unique_ptr<CKbPatternBucket>> index_;
    int kind_ = -1;
    // What MaxKbPatternId gives for the patterns, kept as they are added.
    std::int32_t maxId_ = -1;
};

// The connection to GoKB.mdb.
extern CDatabase theKnowledgeDatabase;
// One library per kind, in kind order.
extern std::array<CKbPatternLibrary, kKbKindCount> theKbPatternLibraries;

// Start-up: loads the thirteen tables from theKnowledgeDatabase into theKbPatternLibraries, then
// adds the symmetric variants of the "Life" table.
void LoadKnowledgePatterns();
