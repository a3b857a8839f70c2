/*
 * Holds the knowledge base's pattern tables in memory. A kind table maps each of the thirteen
 * kinds to its table name, a factory for its annotation record, and its annotation columns as
 * accessor functions; Load, Save and Transform all work through these accessors without knowing
 * the record types. CKbPatternLibrary owns its patterns in load order and indexes them in buckets
 * by class and size, each bucket keeping its indexes and a map from text to first index. Load
 * fills a library from a table, AddSymmetricVariants grows it with CSymmetry-transformed copies
 * under fresh IDs, and Save writes it back inside a savepoint.
 */
#include "study/data/library/kb_pattern_library.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/text_toolkit.h"
#include "study/data/record/symmetry.h"

CDatabase theKnowledgeDatabase;
std::array<CKbPatternLibrary, kKbKindCount> theKbPatternLibraries;

namespace {

// The text accessor casts the base record down to Info and returns the chosen string member. The
// cast holds only for a record built by the same kind's make, and each row of kKinds pairs the
// two.
template <class Info, std::string Info::*Member>
constexpr KbPatternColumn TextColumn(const char* name)
{
    return {name, [](CKbPatternInfo& info) { return &(static_cast<Info&>(info).*Member); }, nullptr};
}

// The same for an int32 member, with the text accessor left null; Load and Save pick the branch by
// which accessor is set.
template <class Info, std::int32_t Info::*Member>
constexpr KbPatternColumn NumberColumn(const char* name)
{
    return {name, nullptr, [](CKbPatternInfo& info) { return &(static_cast<Info&>(info).*Member); }};
}

template <class Info>
std::unique_ptr<CKbPatternInfo> Make()
{
    return std::make_unique<Info>();
}

constexpr KbPatternColumn kEyeColumns[] = {
    TextColumn<CKbEyeInfo, &CKbEyeInfo::eyepattern>("eyepattern"),
    TextColumn<CKbEyeInfo, &CKbEyeInfo::bugpattern>("bugpattern"),
};
constexpr KbPatternColumn kTrueEyeColumns[] = {
    TextColumn<CKbTrueEyeInfo, &CKbTrueEyeInfo::eyepattern>("eyepattern"),
    TextColumn<CKbTrueEyeInfo, &CKbTrueEyeInfo::bugpattern>("bugpattern"),
};
constexpr KbPatternColumn kFalseEyeColumns[] = {
    TextColumn<CKbFalseEyeInfo, &CKbFalseEyeInfo::eyepattern>("eyepattern"),
};
constexpr KbPatternColumn kHalfEyeColumns[] = {
    TextColumn<CKbHalfEyeInfo, &CKbHalfEyeInfo::eyepattern>("eyepattern"),
    TextColumn<CKbHalfEyeInfo, &CKbHalfEyeInfo::keypattern>("keypattern"),
    TextColumn<CKbHalfEyeInfo, &CKbHalfEyeInfo::bugpattern>("bugpattern"),
};
constexpr KbPatternColumn kHalfTrueEyeColumns[] = {
    TextColumn<CKbHalfTrueEyeInfo, &CKbHalfTrueEyeInfo::eyepattern>("eyepattern"),
    TextColumn<CKbHalfTrueEyeInfo, &CKbHalfTrueEyeInfo::keypattern>("keypattern"),
    TextColumn<CKbHalfTrueEyeInfo, &CKbHalfTrueEyeInfo::bugpattern>("bugpattern"),
};
constexpr KbPatternColumn kHalfLifeColumns[] = {
    TextColumn<CKbHalfLifeInfo, &CKbHalfLifeInfo::keypattern>("keypattern"),
    TextColumn<CKbHalfLifeInfo, &CKbHalfLifeInfo::bugpattern>("bugpattern"),
};
constexpr KbPatternColumn kDeadColumns[] = {
    TextColumn<CKbDeadInfo, &CKbDeadInfo::deadpattern>("deadpattern"),
};
constexpr KbPatternColumn kKoColumns[] = {
    TextColumn<CKbKoInfo, &CKbKoInfo::kopattern>("kopattern"),
};
constexpr KbPatternColumn kConnectColumns[] = {
    TextColumn<CKbConnectInfo, &CKbConnectInfo::keypattern>("keypattern"),
};
constexpr KbPatternColumn kHalfConnectColumns[] = {
    TextColumn<CKbHalfConnectInfo, &CKbHalfConnectInfo::keypattern>("keypattern"),
};
constexpr KbPatternColumn kGoodMoveColumns[] = {
    TextColumn<CKbGoodMoveInfo, &CKbGoodMoveInfo::keypattern>("keypattern"),
    NumberColumn<CKbGoodMoveInfo, &CKbGoodMoveInfo::score>("score"),
};
constexpr KbPatternColumn kLifeColumns[] = {
    TextColumn<CKbLifeInfo, &CKbLifeInfo::libertypattern>("libertypattern"),
    NumberColumn<CKbLifeInfo, &CKbLifeInfo::enemyreplace>("enemyreplace"),
};

// Each kind sits at its own index, so kKinds[kind].kind == kind, which FindKbPatternKind and
// LoadKnowledgePatterns rely on. Kind 5 has no factory and no columns, so its rows load without an
// annotation record.
const KbPatternKind kKinds[kKbKindCount] = {
    {0, "Pattern_Eye", &Make<CKbEyeInfo>, kEyeColumns},
    {1, "Pattern_TrueEye", &Make<CKbTrueEyeInfo>, kTrueEyeColumns},
    {2, "Pattern_FalseEye", &Make<CKbFalseEyeInfo>, kFalseEyeColumns},
    {3, "Pattern_HalfEye", &Make<CKbHalfEyeInfo>, kHalfEyeColumns},
    {4, "Pattern_HalfTrueEye", &Make<CKbHalfTrueEyeInfo>, kHalfTrueEyeColumns},
    {5, "Pattern_Life", nullptr, {}},
    {6, "Pattern_HalfLife", &Make<CKbHalfLifeInfo>, kHalfLifeColumns},
    {7, "Pattern_Dead", &Make<CKbDeadInfo>, kDeadColumns},
    {8, "Pattern_Ko", &Make<CKbKoInfo>, kKoColumns},
    {9, "Pattern_Connect", &Make<CKbConnectInfo>, kConnectColumns},
    {10, "Pattern_HalfConnect", &Make<CKbHalfConnectInfo>, kHalfConnectColumns},
    {11, "Pattern_GoodMove", &Make<CKbGoodMoveInfo>, kGoodMoveColumns},
    {12, "Life", &Make<CKbLifeInfo>, kLifeColumns},
};

constexpr int kLifeKind = 12;
// Classes 0..8, one per cell of ComputeType's 3x3 grid of edge positions.
constexpr int kTypeCount = 9;
// One slot per size from 0 through kKbMaxPatternSize, so a size indexes directly; slot 0 stays
// unused.
constexpr int kSizeCells = kKbMaxPatternSize + 1;

bool IsEdge(char c)
{
    return c == '-';
}

// Table names only ever come from the kind table; anything else never reaches a statement.
bool IsPlainTableName(std::string_view name)
{
    // The name must be non-empty and made only of letters, digits and underscores, because it is
    // pasted into SQL text. Quotes, spaces or semicolons are refused before any statement runs.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return platform::IsAsciiLetter(c) || platform::IsDigit(c) || c == '_';
    });
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

std::string Quoted(std::string text)
{
    // Escapes the quotes inside the text and wraps it in single quotes to form a SQL literal.
    SqlEscapeQuotes(text);
    return "'" + text + "'";
}

} // namespace

const KbPatternKind* FindKbPatternKind(int kind)
{
    return InRange(kind, 0, kKbKindCount - 1) ? &kKinds[kind] : nullptr;
}

std::span<const KbPatternKind> KbPatternKinds()
{
    return kKinds;
}

// Reads the middle character of the top and bottom rows and the first and last characters of the
// middle row; '-' marks that side as beyond the edge. The row is 0 for a top edge, 2 for a bottom
// edge and 1 otherwise; the column works the same way, and the class is row*3+col. For example,
// 3x3 "---......" has '-' at index 1 and '.' at indexes 7, 3 and 5, so row 0, column 1, class 1.
int CKbPattern::ComputeType() const
{
    // A zero size or a text too short for the rectangle gives -1 before any index is read.
    if (xsize <= 0 || ysize <= 0 || pattern.size() < static_cast<std::size_t>(xsize) * ysize)
        return -1;
    const bool top = IsEdge(pattern[xsize / 2]);
    const bool bottom = IsEdge(pattern[xsize * (ysize - 1) + xsize / 2]);
    const int middleRow = (ysize / 2) * xsize;
    const bool left = IsEdge(pattern[middleRow]);
    const bool right = IsEdge(pattern[middleRow + xsize - 1]);
    // Edges on two opposite sides fit no single class.
    if ((top && bottom) || (left && right))
        return -1;
    const int row = top ? 0 : bottom ? 2 : 1;
    const int col = left ? 0 : right ? 2 : 1;
    return row * 3 + col;
}

// Builds the position map once, with target[i] as the place character i moves to. It then applies
// the map to the pattern and to every annotation text of exactly xsize*ysize characters, so
// board-shaped annotations turn with the board; texts of other lengths stay as they are.
int CKbPattern::Transform(int symmetryType)
{
    if (xsize <= 0 || ysize <= 0)
        return 0;
    const std::size_t count = static_cast<std::size_t>(xsize) * ysize;
    if (pattern.size() != count)
        return 0;
    CSymmetry symmetry(xsize, ysize);
    symmetry.SetType(symmetryType);
    std::vector<int> target(count);
    for (std::size_t i = 0; i < count; ++i)
        target[i] = symmetry.TransformPos(static_cast<int>(i));
    const auto moved = [&](const std::string& text) {
        std::string out(count, '\0');
        for (std::size_t i = 0; i < count; ++i)
            out[static_cast<std::size_t>(target[i])] = text[i];
        return out;
    };
    pattern = moved(pattern);
    for (int kind = 0; kind < kKbKindCount; ++kind) {
        if (!extension[kind])
            continue;
        for (const KbPatternColumn& column : kKinds[kind].columns) {
            if (!column.text)
                continue;
            std::string& text = *column.text(*extension[kind]);
            if (text.size() == count)
                text = moved(text);
        }
    }
    // The sizes swap only after the texts have moved, because the map was built for the old sizes.
    // The class is then recomputed, since the edge marks may now lie on other sides.
    if (symmetry.transpose)
        std::swap(xsize, ysize);
    type = static_cast<std::int16_t>(ComputeType());
    return 1;
}

int CKbPattern::TransformSquareOnly(int symmetryType)
{
    // This CSymmetry is built only to read transpose for the type, before any change is made.
    CSymmetry symmetry;
    symmetry.SetType(symmetryType);
    if (symmetry.transpose && xsize != ysize)
        return 0;
    return Transform(symmetryType);
}

int CKbPattern::Equals(const CKbPattern& other) const
{
    return type == other.type && xsize == other.xsize && ysize == other.ysize && pattern == other.pattern;
}

int CKbPattern::Assign(const CKbPattern& other)
{
    // Returns early on self-assignment. Otherwise each extension slot is replaced by a fresh Copy,
    // or null, which releases what this pattern held.
    if (this == &other)
        return 1;
    ID = other.ID;
    pattern = other.pattern;
    type = other.type;
    xsize = other.xsize;
    ysize = other.ysize;
    for (int kind = 0; kind < kKbKindCount; ++kind)
        extension[kind] = other.extension[kind] ? other.extension[kind]->Copy() : nullptr;
    return 1;
}

void FreeKbPatterns(CKbPatternArray& patterns)
{
    patterns.clear();
    patterns.shrink_to_fit();
}

std::int32_t MaxKbPatternId(const CKbPatternArray& patterns)
{
    std::int32_t largest = -1;
    bool any = false;
    for (const auto& pattern : patterns) {
        // Null entries are skipped. The any flag makes the first non-null ID count even when it is
        // below -1; an array with nothing in it gives -1.
        if (pattern && (!any || pattern->ID > largest)) {
            largest = pattern->ID;
            any = true;
        }
    }
    return largest;
}

// One bucket slot for every class and every size pair: 9 * 20 * 20 = 3600 slots, each empty until
// AddPattern fills it.
CKbPatternLibrary::CKbPatternLibrary() : index_(static_cast<std::size_t>(kTypeCount) * kSizeCells * kSizeCells) {}

CKbPatternLibrary::~CKbPatternLibrary() = default;

std::size_t CKbPatternLibrary::Cell(int type, int ysize, int xsize)
{
    // Row-major over class, then ysize, then xsize. For example, class 2, ysize 3, xsize 5 is
    // (2*20+3)*20+5 = 865.
    return (static_cast<std::size_t>(type) * kSizeCells + static_cast<std::size_t>(ysize)) * kSizeCells +
           static_cast<std::size_t>(xsize);
}

void CKbPatternLibrary::Clear()
{
    // The buckets go before the patterns so that no map of string_view keys outlives the texts it
    // points into.
    for (auto& bucket : index_)
        bucket.reset();
    FreeKbPatterns(patterns_);
    maxId_ = -1;
}

const CKbPattern* CKbPatternLibrary::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? patterns_[static_cast<std::size_t>(index)].get() : nullptr;
}

int CKbPatternLibrary::AddPattern(std::unique_ptr<CKbPattern> pattern)
{
    if (!pattern || !InRange(pattern->type, 0, kTypeCount - 1) || !InRange(pattern->xsize, 1, kKbMaxPatternSize) ||
        !InRange(pattern->ysize, 1, kKbMaxPatternSize))
        return 0;
    auto& bucket = index_[Cell(pattern->type, pattern->ysize, pattern->xsize)];
    if (!bucket) {
        bucket = std::make_unique<CKbPatternBucket>();
        bucket->type = pattern->type;
        bucket->xsize = pattern->xsize;
        bucket->ysize = pattern->ysize;
    }
    const int index = GetCount();
    // maxId_ takes the ID as it is when the library was empty, otherwise the larger of the two,
    // which keeps it equal to MaxKbPatternId(patterns_).
    maxId_ = patterns_.empty() ? pattern->ID : std::max(maxId_, pattern->ID);
    bucket->indexes.push_back(index);
    // emplace keeps an existing entry, so a repeated text still maps to the first index. The key
    // views the pattern's own string, which stays in place because only the unique_ptr is moved
    // below.
    bucket->firstByText_.emplace(pattern->pattern, index);
    patterns_.push_back(std::move(pattern));
    return 1;
}

const CKbPatternBucket* CKbPatternLibrary::FindBucket(const CKbPattern& pattern) const
{
    if (!InRange(pattern.type, 0, kTypeCount - 1) || !InRange(pattern.xsize, 1, kKbMaxPatternSize) ||
        !InRange(pattern.ysize, 1, kKbMaxPatternSize))
        return nullptr;
    return index_[Cell(pattern.type, pattern.ysize, pattern.xsize)].get();
}

int CKbPatternLibrary::FindEqual(const CKbPattern& pattern) const
{
    const CKbPatternBucket* bucket = FindBucket(pattern);
    if (!bucket)
        return -1;
    // Only the text is looked up, because the bucket already fixes class and sizes; this agrees
    // with Equals without comparing patterns one by one.
    const auto found = bucket->firstByText_.find(pattern.pattern);
    return found == bucket->firstByText_.end() ? -1 : found->second;
}

int CKbPatternLibrary::AddVariants(int (CKbPattern::*transform)(int))
{
    bool added = false;
    // The array grows during the pass; the variants it gains are visited too.
    for (std::size_t i = 0; i < patterns_.size(); ++i) {
        // Every pattern, including those added earlier in the pass, is tried under types 0..6. A
        // copy that fails its transform, or whose text already exists in its bucket, is dropped.
        for (int symmetryType = 0; symmetryType <= 6; ++symmetryType) {
            auto copy = std::make_unique<CKbPattern>();
            copy->Assign(*patterns_[i]);
            if (!((*copy).*transform)(symmetryType) || FindEqual(*copy) != -1)
                continue;
            // No ID is left after the largest int: the variant is not added.
            if (maxId_ == INT32_MAX)
                continue;
            // maxId_ tracks the largest ID added so far, so maxId_ + 1 belongs to no pattern yet.
            copy->ID = maxId_ + 1;
            if (AddPattern(std::move(copy)))
                added = true;
        }
    }
    return added ? 1 : 0;
}

int CKbPatternLibrary::AddSymmetricVariantsSquare()
{
    return AddVariants(&CKbPattern::TransformSquareOnly);
}

int CKbPatternLibrary::AddSymmetricVariants()
{
    return AddVariants(&CKbPattern::Transform);
}

int CKbPatternLibrary::Load(CDatabase& db, int kind, const std::string& table)
{
    // Clear and the new kind come before the name check, so a refused name still leaves an empty
    // library of the new kind.
    Clear();
    kind_ = kind;
    if (!IsPlainTableName(table))
        return 0;
    CRecordset rs(&db);
    if (!SqlOpenRecordset(rs, SqlFormat("SELECT * FROM %s ORDER BY ID", {table})))
        return 0;
    const KbPatternKind* kindInfo = FindKbPatternKind(kind);
    // Column positions are looked up once by name. The annotation positions are kept in the order
    // of the kind's columns, so infoColumns[c] matches columns[c].
    const int idColumn = rs.GetFieldIndex("ID");
    const int patternColumn = rs.GetFieldIndex("pattern");
    const int typeColumn = rs.GetFieldIndex("type");
    const int xsizeColumn = rs.GetFieldIndex("xsize");
    const int ysizeColumn = rs.GetFieldIndex("ysize");
    std::vector<int> infoColumns;
    if (kindInfo) {
        for (const KbPatternColumn& column : kindInfo->columns)
            infoColumns.push_back(rs.GetFieldIndex(column.name));
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const int id = platform::ReadInt(rs.FieldText(idColumn));
        // A row with a negative ID is skipped.
        if (id < 0)
            continue;
        // The ranges are checked before the numbers are narrowed to 16 bits.
        const int type = platform::ReadInt(rs.FieldText(typeColumn));
        const int xsize = platform::ReadInt(rs.FieldText(xsizeColumn));
        const int ysize = platform::ReadInt(rs.FieldText(ysizeColumn));
        if (!InRange(type, 0, kTypeCount - 1) || !InRange(xsize, 1, kKbMaxPatternSize) ||
            !InRange(ysize, 1, kKbMaxPatternSize))
            continue;
        auto pattern = std::make_unique<CKbPattern>();
        pattern->ID = id;
        pattern->pattern = rs.FieldText(patternColumn);
        // Commas in the stored text are read as dots.
        std::replace(pattern->pattern.begin(), pattern->pattern.end(), ',', '.');
        pattern->type = static_cast<std::int16_t>(type);
        pattern->xsize = static_cast<std::int16_t>(xsize);
        pattern->ysize = static_cast<std::int16_t>(ysize);
        // Kind 5, and any kind outside 0..12, leave the extension empty.
        if (kindInfo && kindInfo->make) {
            std::unique_ptr<CKbPatternInfo> info = kindInfo->make();
            for (std::size_t c = 0; c < infoColumns.size(); ++c) {
                const KbPatternColumn& column = kindInfo->columns[c];
                std::string value = rs.FieldText(infoColumns[c]);
                if (column.text)
                    *column.text(*info) = std::move(value);
                else
                    *column.number(*info) = platform::ReadInt(value);
            }
            pattern->extension[kind] = std::move(info);
        }
        // Every range AddPattern checks was already checked above, so each row that gets here is
        // indexed.
        AddPattern(std::move(pattern));
    }
    rs.Close();
    return 1;
}

int CKbPatternLibrary::Save(CDatabase& db, const std::string& table)
{
    // Both refusals return before the database is touched.
    if (!IsPlainTableName(table) || !db.IsOpen())
        return 0;
    const KbPatternKind* kindInfo = FindKbPatternKind(kind_);
    std::string columns = "ID, pattern, type, xsize, ysize";
    if (kindInfo) {
        for (const KbPatternColumn& column : kindInfo->columns)
            columns += std::string(", ") + column.name;
    }
    // A savepoint also nests inside a transaction a caller may have begun.
    if (!SqlExecute(db, "SAVEPOINT KbPatternSave"))
        return 0;
    // Every row is deleted and then one INSERT is made per pattern, in library order. The loop
    // stops at the first failed statement, leaving ok false.
    bool ok = SqlExecute(db, SqlFormat("DELETE * FROM %s", {table})) != 0;
    for (std::size_t i = 0; ok && i < patterns_.size(); ++i) {
        const CKbPattern& pattern = *patterns_[i];
        std::string values = SqlFormat("%d, %s, %d, %d, %d",
                                       {static_cast<long long>(pattern.ID), Quoted(pattern.pattern),
                                        static_cast<long long>(pattern.type), static_cast<long long>(pattern.xsize),
                                        static_cast<long long>(pattern.ysize)});
        if (kindInfo) {
            CKbPatternInfo* info = pattern.extension[kind_].get();
            for (const KbPatternColumn& column : kindInfo->columns) {
                if (column.text)
                    values += ", " + Quoted(info ? *column.text(*info) : std::string());
                else
                    values += SqlFormat(", %d", {static_cast<long long>(info ? *column.number(*info) : 0)});
            }
        }
        ok = SqlExecute(db, "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")") != 0;
    }
    if (ok && SqlExecute(db, "RELEASE KbPatternSave"))
        return 1;
    // The caller sees why the table was kept, not how the savepoint ended.
    std::string why = db.GetLastError();
    // Rolling back to the savepoint undoes the delete and the inserts. Releasing it afterwards
    // drops the savepoint itself, so a later Save can open one with the same name.
    SqlExecute(db, "ROLLBACK TO KbPatternSave");
    SqlExecute(db, "RELEASE KbPatternSave");
    db.SetLastError(std::move(why));
    return 0;
}

void LoadKnowledgePatterns()
{
    // Each library is filled from the table named in its kind's row.
    for (const KbPatternKind& kind : kKinds)
        theKbPatternLibraries[static_cast<std::size_t>(kind.kind)].Load(theKnowledgeDatabase, kind.kind, kind.table);
    // Only the Life library (kind 12) gains symmetric variants, and they take IDs after the loaded
    // ones.
    theKbPatternLibraries[kLifeKind].AddSymmetricVariants();
}
