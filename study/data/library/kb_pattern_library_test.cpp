/*
 * Tests board patterns and the libraries that hold them. For CKbPattern they cover the edge class,
 * the seven symmetry transforms, deep copying and shape equality. For CKbPatternLibrary they cover
 * indexing by class and size, adding symmetric variants, and loading from and saving to a SQLite
 * database built from the schema. In-memory tests build patterns with MakePattern and read the
 * per-kind annotation records from the extension array, whose index is the kind number listed in
 * Kinds. Database tests share a fixture that creates a fresh GoKB.mdb in a test folder, and
 * FillTable seeds a kind's table with two rows that load and several that are dropped. The
 * start-up test fills the global libraries and clears them at its end so later tests find them
 * empty.
 */
#include "study/data/library/kb_pattern_library.h"

#include "platform/child_process.h"
#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// A pattern with the given text; its class computed unless one is given.
std::unique_ptr<CKbPattern> MakePattern(int id, int xsize, int ysize, std::string text, int type = -2)
{
    auto pattern = std::make_unique<CKbPattern>();
    pattern->ID = id;
    pattern->xsize = static_cast<std::int16_t>(xsize);
    pattern->ysize = static_cast<std::int16_t>(ysize);
    pattern->pattern = std::move(text);
    // -2 means "compute the class", because -1 is a real ComputeType result meaning the text fits
    // no class; any other value, even one out of range, is stored as given so tests can build
    // patterns that should be refused.
    pattern->type = static_cast<std::int16_t>(type == -2 ? pattern->ComputeType() : type);
    return pattern;
}

// Lists the IDs in index order, which is the order the library keeps after a load or after adding
// variants.
std::vector<std::int32_t> Ids(const CKbPatternLibrary& library)
{
    std::vector<std::int32_t> ids;
    for (int i = 0; i < library.GetCount(); ++i)
        ids.push_back(library.GetAt(i)->ID);
    return ids;
}

// The cases fit a rule that reads only the middle cell of each side, at column xsize/2 and row
// ysize/2. A '-' there marks that side, and the class is 3 * row + column, where row is 0 for a
// marked top, 2 for a marked bottom and 1 otherwise, and column is 0 for left, 2 for right and 1
// otherwise. Example for the 2x3 ".-....": the top middle is index 1 '-', while left 2, right 3
// and bottom 5 are '.', so row 0, column 1, class 1.
TEST(KbPatternTest, ComputeTypeFromTheEdgeMarks)
{
    struct Case {
        int xsize, ysize;
        const char* text;
        int type;
    };
    const Case cases[] = {
        {3, 3,
         "---"
         "-.."
         "-..",
         0},
        {3, 3,
         "---"
         "..."
         "...",
         1},
        {3, 3,
         "---"
         "..-"
         "..-",
         2},
        {3, 3,
         "-.."
         "-.."
         "-..",
         3},
        {3, 3,
         "..."
         "..."
         "...",
         4},
        {3, 3,
         "..-"
         "..-"
         "..-",
         5},
        {3, 3,
         "-.."
         "-.."
         "---",
         6},
        {3, 3,
         "..."
         "..."
         "---",
         7},
        {3, 3,
         "..-"
         "..-"
         "---",
         8},
        {3, 3,
         ".-."
         "..."
         ".-.",
         -1}, // top and bottom
        {3, 3,
         "..."
         "-.-"
         "...",
         -1}, // left and right
        {0, 3, "", -1},
        {3, 0, "...", -1},
        {3, 3, "........", -1},  // one short
        {3, 3, "..........", 4}, // a longer text is read as far as the sizes go
        {4, 2, "----....", 1},   // marks at indexes 2 (top), 6 (bottom), 4 and 7 (row 1)
        {2, 3,
         ".-"
         ".."
         "..",
         1},
    };
    for (const Case& c : cases) {
        CKbPattern pattern;
        pattern.xsize = static_cast<std::int16_t>(c.xsize);
        pattern.ysize = static_cast<std::int16_t>(c.ysize);
        pattern.pattern = c.text;
        EXPECT_EQ(pattern.ComputeType(), c.type) << c.xsize << "x" << c.ysize << " " << c.text;
    }
}

// "abcdef" as 2 x 3 (rows ab, cd, ef) with two annotations of kinds 0 and 11.
std::unique_ptr<CKbPattern> Letters2x3()
{
    // Each record sits at the extension index of its kind (0 eye, 11 good move). The six-character
    // eyepattern matches the 2x3 area and so moves with transforms, while the five-character
    // bugpattern does not.
    auto pattern = MakePattern(9, 2, 3, "abcdef", 4);
    auto eye = std::make_unique<CKbEyeInfo>();
    eye->eyepattern = "123456";
    eye->bugpattern = "12345";
    pattern->extension[0] = std::move(eye);
    auto move = std::make_unique<CKbGoodMoveInfo>();
    move->keypattern = "uvwxyz";
    move->score = 7;
    pattern->extension[11] = std::move(move);
    return pattern;
}

const CKbEyeInfo& Eye(const CKbPattern& pattern)
{
    // A dynamic_cast to a reference throws std::bad_cast when the kind-0 record has another type,
    // which fails the test.
    return dynamic_cast<const CKbEyeInfo&>(*pattern.extension[0]);
}

const CKbGoodMoveInfo& GoodMove(const CKbPattern& pattern)
{
    return dynamic_cast<const CKbGoodMoveInfo&>(*pattern.extension[11]);
}

// Transform returns 1 and rearranges the pattern text and every annotation text of exactly xsize *
// ysize characters; a transposing transform also swaps xsize and ysize.
TEST(KbPatternTest, TransformMovesTextAndAnnotationsOfTheSameSize)
{
    struct Case {
        int symmetryType, xsize, ysize;
        const char* text;
        const char* eye;
        const char* move;
    };
    // These show 2 as transposition, 4 as a clockwise quarter turn and 0 as a left-right mirror.
    // For example, rows ab/cd/ef turned clockwise read each column from bottom to top, giving rows
    // eca and fdb.
    const Case cases[] = {
        {2, 3, 2, "acebdf", "135246", "uwyvxz"},
        {4, 3, 2, "ecafdb", "531642", "ywuzxv"},
        {0, 2, 3, "badcfe", "214365", "vuxwzy"},
    };
    for (const Case& c : cases) {
        auto pattern = Letters2x3();
        ASSERT_EQ(pattern->Transform(c.symmetryType), 1) << c.symmetryType;
        EXPECT_EQ(pattern->xsize, c.xsize) << c.symmetryType;
        EXPECT_EQ(pattern->ysize, c.ysize) << c.symmetryType;
        EXPECT_EQ(pattern->pattern, c.text) << c.symmetryType;
        EXPECT_EQ(Eye(*pattern).eyepattern, c.eye) << c.symmetryType;
        EXPECT_EQ(GoodMove(*pattern).keypattern, c.move) << c.symmetryType;
        // Texts of another size and the numbers stay.
        EXPECT_EQ(Eye(*pattern).bugpattern, "12345");
        EXPECT_EQ(GoodMove(*pattern).score, 7);
        EXPECT_EQ(pattern->ID, 9);
    }

    // The class follows the text.
    auto corner = MakePattern(1, 3, 3,
                              "---"
                              "-.."
                              "-..");
    ASSERT_EQ(corner->type, 0);
    // Transform 3 is a half turn: the top-left corner becomes the bottom-right one, and the class
    // is recomputed from 0 to 8.
    ASSERT_EQ(corner->Transform(3), 1);
    EXPECT_EQ(corner->pattern, "..-"
                               "..-"
                               "---");
    EXPECT_EQ(corner->type, 8);

    // A text that does not fill its sizes is refused.
    auto ragged = MakePattern(1, 3, 3, "XO......", 4);
    EXPECT_EQ(ragged->Transform(0), 0);
    EXPECT_EQ(ragged->pattern, "XO......");
    EXPECT_EQ(ragged->type, 4);
}

TEST(KbPatternTest, TransformSquareOnlyRefusesTranspositionsOfARectangle)
{
    // These four transforms swap width and height, so on a 2x3 shape the square-only form refuses
    // them and leaves text, sizes, class and annotations untouched.
    for (int t : {2, 4, 5, 6}) {
        auto pattern = Letters2x3();
        EXPECT_EQ(pattern->TransformSquareOnly(t), 0) << t;
        EXPECT_EQ(pattern->pattern, "abcdef") << t;
        EXPECT_EQ(pattern->xsize, 2);
        EXPECT_EQ(pattern->ysize, 3);
        EXPECT_EQ(pattern->type, 4);
        EXPECT_EQ(Eye(*pattern).eyepattern, "123456");
    }
    // The mirrors and the half turn keep the shape, so the square-only form must give exactly what
    // Transform gives.
    for (int t : {0, 1, 3}) {
        auto square = Letters2x3();
        auto plain = Letters2x3();
        EXPECT_EQ(square->TransformSquareOnly(t), 1) << t;
        plain->Transform(t);
        EXPECT_EQ(square->pattern, plain->pattern) << t;
        EXPECT_EQ(Eye(*square).eyepattern, Eye(*plain).eyepattern) << t;
    }
    // On a square a quarter turn is allowed: rows abc/def/ghi turned clockwise become gda/heb/ifc.
    auto square = MakePattern(1, 3, 3, "abcdefghi", 4);
    EXPECT_EQ(square->TransformSquareOnly(4), 1);
    EXPECT_EQ(square->pattern, "gdahebifc");
}

TEST(KbPatternTest, InverseTransformsGiveEveryFixtureBack)
{
    struct Fixture {
        int xsize, ysize;
        const char* text;
        const char* eye;
    };
    const Fixture fixtures[] = {{3, 3, "abcdefghi", "123456789"}, {4, 2, "abcdefgh", "12345678"}};
    // Each pair undoes itself: 4 and 5 are opposite quarter turns, and the other five are their
    // own inverse.
    const std::pair<int, int> inverses[] = {{4, 5}, {5, 4}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {6, 6}};
    for (const Fixture& f : fixtures) {
        for (const auto& [first, second] : inverses) {
            auto pattern = MakePattern(1, f.xsize, f.ysize, f.text, 4);
            auto eye = std::make_unique<CKbEyeInfo>();
            eye->eyepattern = f.eye;
            pattern->extension[0] = std::move(eye);

            ASSERT_EQ(pattern->Transform(first), 1);
            // All letters are distinct, so a transform that left the text unchanged would act as
            // the identity on that shape.
            EXPECT_NE(pattern->pattern, f.text) << f.text << " " << first; // no transform is the identity
            ASSERT_EQ(pattern->Transform(second), 1);
            EXPECT_EQ(pattern->pattern, f.text) << f.text << " " << first << "," << second;
            EXPECT_EQ(Eye(*pattern).eyepattern, f.eye) << f.text << " " << first << "," << second;
            EXPECT_EQ(pattern->xsize, f.xsize);
            EXPECT_EQ(pattern->ysize, f.ysize);
        }
    }
}

TEST(KbPatternTest, AssignCopiesDeeplyAndEqualsComparesShapeOnly)
{
    auto original = Letters2x3();
    CKbPattern copy;
    // Assign returns 1 and copies ID, shape, text and records.
    ASSERT_EQ(copy.Assign(*original), 1);
    EXPECT_EQ(copy.ID, 9);
    EXPECT_EQ(copy.Equals(*original), 1);
    ASSERT_NE(copy.extension[0], nullptr);
    // A different record object shows the copy is deep, not shared.
    EXPECT_NE(copy.extension[0].get(), original->extension[0].get());
    // A kind that the original had no record for stays empty in the copy.
    EXPECT_EQ(copy.extension[5], nullptr);

    dynamic_cast<CKbEyeInfo&>(*copy.extension[0]).eyepattern = "changed";
    // Clear on a good-move record resets keypattern to empty and score to 0, and the original's
    // record keeps its values.
    copy.extension[11]->Clear();
    EXPECT_EQ(Eye(*original).eyepattern, "123456");
    EXPECT_EQ(GoodMove(*original).score, 7);
    EXPECT_EQ(GoodMove(copy).score, 0);
    EXPECT_EQ(GoodMove(copy).keypattern, "");

    copy.ID = 100;
    // Equals looks at class, sizes and text only.
    EXPECT_EQ(copy.Equals(*original), 1); // IDs and annotations do not count
    copy.type = 5;
    EXPECT_EQ(copy.Equals(*original), 0);
    copy.type = original->type;
    copy.pattern[0] = 'z';
    EXPECT_EQ(copy.Equals(*original), 0);

    // Assigning an empty pattern drops the annotations.
    CKbPattern empty;
    // A default pattern has ID -1 and no records, and Assign copies that state too.
    copy.Assign(empty);
    EXPECT_EQ(copy.ID, -1);
    EXPECT_EQ(copy.extension[0], nullptr);
}

TEST(KbPatternLibraryTest, AddPatternIndexesByClassAndSize)
{
    CKbPatternLibrary library;
    // A new library has kind -1 until Load sets one.
    EXPECT_EQ(library.GetKind(), -1);
    EXPECT_EQ(library.AddPattern(nullptr), 0);
    struct Refused {
        int type, xsize, ysize;
    };
    // Classes outside 0..8 and sizes outside 1..19 are refused: each call returns 0 and stores
    // nothing, while 19x19 is accepted below.
    for (const Refused& r : {Refused{-1, 3, 3}, Refused{9, 3, 3}, Refused{4, 0, 3}, Refused{4, 20, 3}, Refused{4, 3, 0},
                             Refused{4, 3, 20}}) {
        EXPECT_EQ(library.AddPattern(MakePattern(1, r.xsize, r.ysize, "", r.type)), 0)
            << r.type << " " << r.xsize << "x" << r.ysize;
    }
    EXPECT_EQ(library.GetCount(), 0);

    ASSERT_EQ(library.AddPattern(MakePattern(5, 3, 3, "XO.......")), 1);
    ASSERT_EQ(library.AddPattern(MakePattern(6, 3, 2, "X.....")), 1);
    // An equal pattern is not refused; it gets its own index in the same bucket.
    ASSERT_EQ(library.AddPattern(MakePattern(7, 3, 3, "XO.......")), 1); // equal to the first
    ASSERT_EQ(library.AddPattern(MakePattern(8, 19, 19, std::string(361, '.'))), 1);

    // FindBucket keys on class, xsize and ysize only, so any text of that shape finds the bucket.
    const CKbPatternBucket* bucket = library.FindBucket(*MakePattern(0, 3, 3, "........."));
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(bucket->type, 4);
    EXPECT_EQ(bucket->xsize, 3);
    EXPECT_EQ(bucket->ysize, 3);
    // Indexes 0 and 2 are the two 3x3 class-4 patterns in insertion order; index 1 is in the 3x2
    // bucket.
    EXPECT_EQ(bucket->indexes, (std::vector<int>{0, 2}));
    EXPECT_EQ(library.FindBucket(*MakePattern(0, 2, 3, "......")), nullptr);
    EXPECT_EQ(library.FindBucket(*MakePattern(0, 3, 3, ".........", 9)), nullptr);

    // FindEqual returns the first matching index (0 rather than 2 for the duplicate), and -1 when
    // text, class or sizes differ.
    EXPECT_EQ(library.FindEqual(*MakePattern(0, 3, 3, "XO.......")), 0);
    EXPECT_EQ(library.FindEqual(*MakePattern(0, 3, 2, "X.....")), 1);
    EXPECT_EQ(library.FindEqual(*MakePattern(0, 19, 19, std::string(361, '.'))), 3);
    EXPECT_EQ(library.FindEqual(*MakePattern(0, 3, 3, "OX.......")), -1);
    EXPECT_EQ(library.FindEqual(*MakePattern(0, 3, 3, "XO.......", 5)), -1); // another class
    EXPECT_EQ(library.FindEqual(*MakePattern(0, 2, 3, "X.....")), -1);       // other sizes

    // Clear drops the buckets as well as the patterns.
    library.Clear();
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(library.FindBucket(*MakePattern(0, 3, 3, ".........")), nullptr);
    EXPECT_EQ(library.FindEqual(*MakePattern(0, 3, 3, "XO.......")), -1);
}

TEST(KbPatternLibraryTest, FreeAndMaxId)
{
    CKbPatternArray patterns;
    // An empty array gives -1; otherwise the largest ID is returned, even when it is negative, as
    // -7 shows.
    EXPECT_EQ(MaxKbPatternId(patterns), -1);
    patterns.push_back(MakePattern(-7, 1, 1, "."));
    EXPECT_EQ(MaxKbPatternId(patterns), -7);
    patterns.push_back(MakePattern(41, 1, 1, "."));
    patterns.push_back(MakePattern(3, 1, 1, "."));
    EXPECT_EQ(MaxKbPatternId(patterns), 41);
    // FreeKbPatterns releases the patterns and leaves the array empty.
    FreeKbPatterns(patterns);
    EXPECT_TRUE(patterns.empty());
}

struct Variant {
    std::int32_t id;
    const char* text;
    int type, xsize, ysize;
};

// A failed count ASSERT returns from this helper only; the calling test goes on but is marked
// failed.
void ExpectPatterns(const CKbPatternLibrary& library, const std::vector<Variant>& expected)
{
    ASSERT_EQ(library.GetCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CKbPattern& p = *library.GetAt(static_cast<int>(i));
        EXPECT_EQ(p.ID, expected[i].id) << i;
        EXPECT_EQ(p.pattern, expected[i].text) << i;
        EXPECT_EQ(p.type, expected[i].type) << i;
        EXPECT_EQ(p.xsize, expected[i].xsize) << i;
        EXPECT_EQ(p.ysize, expected[i].ysize) << i;
    }
}

TEST(KbPatternLibraryTest, SymmetricVariants)
{
    {
        // Seven new shapes, in transform order, numbered after the largest ID.
        CKbPatternLibrary library;
        library.AddPattern(MakePattern(41, 3, 3, "XO......."));
        EXPECT_EQ(library.AddSymmetricVariants(), 1);
        // X starts at index 0 and O at 1. Under transforms 0 to 6 they move to 2/1, 6/7, 0/3, 8/7,
        // 2/5, 6/3 and 8/5, which makes 1 a top-bottom flip and 6 a transposition across the other
        // diagonal.
        ExpectPatterns(library, {{41, "XO.......", 4, 3, 3},
                                 {42, ".OX......", 4, 3, 3},
                                 {43, "......XO.", 4, 3, 3},
                                 {44, "X..O.....", 4, 3, 3},
                                 {45, ".......OX", 4, 3, 3},
                                 {46, "..X..O...", 4, 3, 3},
                                 {47, "...O..X..", 4, 3, 3},
                                 {48, ".....O..X", 4, 3, 3}});
        // Every transform of every pattern now gives a shape already present, so nothing is added
        // and 0 is returned.
        EXPECT_EQ(library.AddSymmetricVariants(), 0);
        EXPECT_EQ(library.GetCount(), 8);
    }
    {
        CKbPatternLibrary library;
        library.AddPattern(MakePattern(1, 3, 3, "........."));
        // An all-blank square is the same under every transform, so nothing is added.
        EXPECT_EQ(library.AddSymmetricVariants(), 0);
        EXPECT_EQ(library.GetCount(), 1);
    }
    {
        CKbPatternLibrary library;
        library.AddPattern(MakePattern(3, 3, 3,
                                       "---"
                                       "-.."
                                       "-.."));
        // The corner is its own transpose, so repeated shapes are skipped and only three are
        // added. Their classes are recomputed to 2, 6 and 8, and their IDs run 4, 5, 6 without
        // gaps.
        EXPECT_EQ(library.AddSymmetricVariants(), 1);
        ExpectPatterns(library, {{3,
                                  "---"
                                  "-.."
                                  "-..",
                                  0, 3, 3},
                                 {4,
                                  "---"
                                  "..-"
                                  "..-",
                                  2, 3, 3},
                                 {5,
                                  "-.."
                                  "-.."
                                  "---",
                                  6, 3, 3},
                                 {6,
                                  "..-"
                                  "..-"
                                  "---",
                                  8, 3, 3}});
    }
    {
        CKbPatternLibrary library;
        library.AddPattern(MakePattern(1, 2, 3, "......"));
        // The shape-keeping transforms leave the blank 2x3 text as it is, and the four transposing
        // ones all give the same 3x2 blank, so exactly one pattern is added.
        EXPECT_EQ(library.AddSymmetricVariants(), 1);
        ExpectPatterns(library, {{1, "......", 4, 2, 3}, {2, "......", 4, 3, 2}});
    }
    {
        // Every orientation of the first shape has edges on opposite sides: none is added, and the
        // IDs of the second shape's variants follow on without a gap.
        CKbPatternLibrary library;
        library.AddPattern(MakePattern(1, 3, 3,
                                       ".-."
                                       "..."
                                       ".-.",
                                       4));
        library.AddPattern(MakePattern(2, 3, 3, "XO......."));
        EXPECT_EQ(library.AddSymmetricVariants(), 1);
        EXPECT_EQ(Ids(library), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The first pattern keeps the class 4 it was given, although its text computes to -1.
        EXPECT_EQ(library.GetAt(0)->pattern, ".-."
                                             "..."
                                             ".-.");
    }
    {
        // The largest ID counts, not the last one.
        CKbPatternLibrary library;
        library.AddPattern(MakePattern(41, 3, 3, "XO......."));
        library.AddPattern(MakePattern(7, 3, 3, "........."));
        library.AddSymmetricVariants();
        // The blank 7 adds nothing, so the seven variants of 41 are numbered 42 to 48 and placed
        // after both originals.
        EXPECT_EQ(Ids(library), (std::vector<std::int32_t>{41, 7, 42, 43, 44, 45, 46, 47, 48}));
    }
    {
        // Square-only transforms leave out the transpositions of a rectangle.
        CKbPatternLibrary library;
        library.AddPattern(MakePattern(1, 2, 3, "XO...."));
        // Only transforms 0, 1 and 3 are applied to the 2x3 shape, giving the mirror, the flip and
        // the half turn.
        EXPECT_EQ(library.AddSymmetricVariantsSquare(), 1);
        ExpectPatterns(
            library, {{1, "XO....", 4, 2, 3}, {2, "OX....", 4, 2, 3}, {3, "....XO", 4, 2, 3}, {4, "....OX", 4, 2, 3}});
        EXPECT_EQ(library.AddSymmetricVariantsSquare(), 0);
    }
}

// The annotation fields of one kind's record as texts, "<none>" without a record.
using Fields = std::function<std::vector<std::string>(const CKbPattern&)>;

// These overloads turn each annotation member, text or 32-bit number, into text, so the fields of
// any record compare as string vectors.
std::string AsText(const std::string& text)
{
    return text;
}
std::string AsText(std::int32_t number)
{
    return std::to_string(number);
}

template <class Info, class... Members>
Fields FieldsOf(int kind, Members... members)
{
    // The lambda captures the kind and the member pointers by value, and lists the members in the
    // order they were passed.
    return [=](const CKbPattern& pattern) -> std::vector<std::string> {
        const auto* info = dynamic_cast<const Info*>(pattern.extension[static_cast<std::size_t>(kind)].get());
        if (!info)
            return {"<none>"};
        return {AsText(info->*members)...};
    };
}

struct KindCase {
    int kind;
    std::string table;
    std::vector<std::string> textColumns;
    std::string numberColumn;
    Fields fields;
};

std::vector<KindCase> Kinds()
{
    // One entry per kind 0 to 12, with its table, text columns, optional number column and reader.
    // The kind-5 reader returns an empty list whatever the pattern holds, matching its empty
    // column list.
    return {
        {0,
         "Pattern_Eye",
         {"eyepattern", "bugpattern"},
         "",
         FieldsOf<CKbEyeInfo>(0, &CKbEyeInfo::eyepattern, &CKbEyeInfo::bugpattern)},
        {1,
         "Pattern_TrueEye",
         {"eyepattern", "bugpattern"},
         "",
         FieldsOf<CKbTrueEyeInfo>(1, &CKbTrueEyeInfo::eyepattern, &CKbTrueEyeInfo::bugpattern)},
        {2, "Pattern_FalseEye", {"eyepattern"}, "", FieldsOf<CKbFalseEyeInfo>(2, &CKbFalseEyeInfo::eyepattern)},
        {3,
         "Pattern_HalfEye",
         {"eyepattern", "keypattern", "bugpattern"},
         "",
         FieldsOf<CKbHalfEyeInfo>(3, &CKbHalfEyeInfo::eyepattern, &CKbHalfEyeInfo::keypattern,
                                  &CKbHalfEyeInfo::bugpattern)},
        {4,
         "Pattern_HalfTrueEye",
         {"eyepattern", "keypattern", "bugpattern"},
         "",
         FieldsOf<CKbHalfTrueEyeInfo>(4, &CKbHalfTrueEyeInfo::eyepattern, &CKbHalfTrueEyeInfo::keypattern,
                                      &CKbHalfTrueEyeInfo::bugpattern)},
        {5, "Pattern_Life", {}, "", [](const CKbPattern&) { return std::vector<std::string>(); }},
        {6,
         "Pattern_HalfLife",
         {"keypattern", "bugpattern"},
         "",
         FieldsOf<CKbHalfLifeInfo>(6, &CKbHalfLifeInfo::keypattern, &CKbHalfLifeInfo::bugpattern)},
        {7, "Pattern_Dead", {"deadpattern"}, "", FieldsOf<CKbDeadInfo>(7, &CKbDeadInfo::deadpattern)},
        {8, "Pattern_Ko", {"kopattern"}, "", FieldsOf<CKbKoInfo>(8, &CKbKoInfo::kopattern)},
        {9, "Pattern_Connect", {"keypattern"}, "", FieldsOf<CKbConnectInfo>(9, &CKbConnectInfo::keypattern)},
        {10,
         "Pattern_HalfConnect",
         {"keypattern"},
         "",
         FieldsOf<CKbHalfConnectInfo>(10, &CKbHalfConnectInfo::keypattern)},
        {11,
         "Pattern_GoodMove",
         {"keypattern"},
         "score",
         FieldsOf<CKbGoodMoveInfo>(11, &CKbGoodMoveInfo::keypattern, &CKbGoodMoveInfo::score)},
        {12,
         "Life",
         {"libertypattern"},
         "enemyreplace",
         FieldsOf<CKbLifeInfo>(12, &CKbLifeInfo::libertypattern, &CKbLifeInfo::enemyreplace)},
    };
}

// A GoKB.mdb from the shipped schema, opened.
class KbPatternDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log goes into the test folder; the database is built by running the schema file and
        // then opened on db, which every test here uses.
        theLogFile.SetPath(folder / "log.txt");
        path = folder / "GoKB.mdb";
        ASSERT_TRUE(CreateDatabaseFromSchema(path, "gokb_mdb.sql"));
        ASSERT_EQ(MdbOpen(path, db), 1) << db.GetLastError();
    }
    // An empty path detaches the shared log, so later tests do not write into this folder.
    void TearDown() override { theLogFile.SetPath(std::string()); }

    // The rows every kind's table gets, inserted out of order. ID 20 keeps its annotations (quotes in
    // them, " 12abc" as its number); ID 5 has a corner's text under class 4; the others are dropped.
    void FillTable(const KindCase& k)
    {
        // Each text column gets the value "<column>'s", with the quote doubled for SQL, and a
        // number column gets ' 12abc'.
        std::string columns;
        std::string values;
        for (const std::string& column : k.textColumns) {
            columns += ", " + column;
            values += ", '" + column + "''s'";
        }
        if (!k.numberColumn.empty()) {
            columns += ", " + k.numberColumn;
            values += ", ' 12abc'";
        }
        const std::string insert = "INSERT INTO " + k.table + " (ID, pattern, type, xsize, ysize) VALUES ";
        // Rows go in as 13, -1, 20, 11, 12, 5, 14, 15, 16, so the load has to sort them. 13 has
        // xsize 20, and 15 and 16 have a zero size. 11 has class 9, while class 65540 and xsize
        // 65537 would become 4 and 1 if cut to 16 bits, so they test range checks made before
        // narrowing. -1 is an ID the load drops. Row 20's text is X,O'....., and row 5's text is
        // joined by SQL concatenation.
        ASSERT_TRUE(RunSqlite(path, insert + "(13, '.........', 4, 20, 3), (-1, '.........', 4, 3, 3);" +
                                        "INSERT INTO " + k.table + " (ID, pattern, type, xsize, ysize" + columns +
                                        ") VALUES (20, 'X,O''.....', 4, 3, 3" + values + ");" + insert +
                                        "(11, '.........', 9, 3, 3), (12, '.........', 65540, 3, 3),"
                                        "(5, '---' || '-..' || '-..', 4, 3, 3), (14, '.........', 4, 65537, 3),"
                                        "(15, '.........', 4, 0, 3), (16, '.........', 4, 3, 0);"));
    }

    TestFolder folder;
    std::string path;
    CDatabase db;
};

TEST_F(KbPatternDatabaseTest, LoadEveryKind)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.table);
        FillTable(k);
        CKbPatternLibrary library;
        // Load returns 1 and sets the kind.
        ASSERT_EQ(library.Load(db, k.kind, k.table), 1) << db.GetLastError();
        EXPECT_EQ(library.GetKind(), k.kind);
        // Only 5 and 20 load, sorted by ID although 20 was inserted first.
        ASSERT_EQ(Ids(library), (std::vector<std::int32_t>{5, 20}));

        const CKbPattern& corner = *library.GetAt(0);
        EXPECT_EQ(corner.pattern, "----..-..");
        EXPECT_EQ(corner.type, 4); // as stored, not recomputed
        const CKbPatternBucket* bucket = library.FindBucket(corner);
        ASSERT_NE(bucket, nullptr);
        EXPECT_EQ(bucket->type, 4);
        EXPECT_EQ(bucket->indexes, (std::vector<int>{0, 1}));
        // Lookups follow the stored class, so a class-0 copy of the same text finds nothing.
        EXPECT_EQ(library.FindEqual(*MakePattern(0, 3, 3, "----..-..", 0)), -1);

        const CKbPattern& annotated = *library.GetAt(1);
        // The comma in the stored text reads as '.', and the quote is kept.
        EXPECT_EQ(annotated.pattern, "X.O'.....");
        EXPECT_EQ(annotated.xsize, 3);
        EXPECT_EQ(annotated.ysize, 3);
        std::vector<std::string> expected;
        for (const std::string& column : k.textColumns)
            expected.push_back(column + "'s");
        if (!k.numberColumn.empty())
            expected.push_back("12");
        EXPECT_EQ(k.fields(annotated), expected);
        // Defaults of the schema for the row that named no annotation column.
        std::vector<std::string> defaults(k.textColumns.size());
        if (!k.numberColumn.empty())
            defaults.push_back("0");
        // Row 5 named no annotation column, so its record holds the schema defaults: an empty text
        // for each column and 0 for the number.
        EXPECT_EQ(k.fields(corner), defaults);
        // Only the library's kind has a record.
        for (int other = 0; other < kKbKindCount; ++other) {
            // A kind-5 load creates no record at all, so for that kind every slot is checked
            // empty, its own included.
            if (other != k.kind || k.kind == 5) {
                EXPECT_EQ(annotated.extension[static_cast<std::size_t>(other)], nullptr) << other;
            }
        }
    }
}

TEST_F(KbPatternDatabaseTest, EmptyMissingAndOddTables)
{
    CKbPatternLibrary library;
    ASSERT_TRUE(RunSqlite(path, "INSERT INTO Pattern_Ko (ID, pattern, type, xsize, ysize) VALUES (1, 'X', 4, 1, 1);"));
    ASSERT_EQ(library.Load(db, 8, "Pattern_Ko"), 1);
    ASSERT_EQ(library.GetCount(), 1);

    // An empty table makes Load return 0, yet it takes the new kind and clears the Ko row loaded
    // before.
    EXPECT_EQ(library.Load(db, 3, "Pattern_HalfEye"), 0);
    EXPECT_EQ(library.GetKind(), 3);
    EXPECT_EQ(library.GetCount(), 0);

    ASSERT_EQ(library.Load(db, 8, "Pattern_Ko"), 1);
    // A missing table behaves the same: result 0, new kind, no patterns.
    EXPECT_EQ(library.Load(db, 7, "NoSuchTable"), 0);
    EXPECT_EQ(library.GetKind(), 7);
    EXPECT_EQ(library.GetCount(), 0);

    // A name that is not a plain table name never reaches a statement.
    EXPECT_EQ(library.Load(db, 8, "Pattern_Ko; DROP TABLE eye"), 0);
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM sqlite_master WHERE name = 'eye'"), "1");

    // NULL reads as empty text and as 0.
    ASSERT_TRUE(RunSqlite(path,
                          "CREATE TABLE Loose (ID, pattern, type, xsize, ysize, libertypattern, enemyreplace);"
                          "INSERT INTO Loose VALUES (2, NULL, 4, 1, 1, NULL, NULL), (NULL, 'X', 4, 1, 1, 'a', 3);"));
    ASSERT_EQ(library.Load(db, 12, "Loose"), 1);
    // A NULL ID reads as 0 and sorts ahead of 2.
    EXPECT_EQ(Ids(library), (std::vector<std::int32_t>{0, 2}));
    const auto& loose = dynamic_cast<const CKbLifeInfo&>(*library.GetAt(1)->extension[12]);
    EXPECT_EQ(library.GetAt(1)->pattern, "");
    EXPECT_EQ(loose.libertypattern, "");
    EXPECT_EQ(loose.enemyreplace, 0);
}

TEST_F(KbPatternDatabaseTest, StartUpLoadsThirteenTablesAndTheLifeVariants)
{
    // Rows in the tables of even kinds only; each row's ID names its kind.
    std::string rows;
    for (const KindCase& k : Kinds()) {
        // Odd kinds get no rows, so their libraries must come out empty, and the ID 100 + kind
        // shows which table each library read.
        if (k.kind % 2 == 0)
            rows += "INSERT INTO " + k.table + " (ID, pattern, type, xsize, ysize) VALUES (" +
                    std::to_string(100 + k.kind) + ", 'XO.......', 4, 3, 3);";
    }
    ASSERT_TRUE(RunSqlite(path, rows));
    ASSERT_EQ(MdbOpen(path, theKnowledgeDatabase), 1);
    // LoadKnowledgePatterns reads through the global theKnowledgeDatabase, which is why that is
    // opened here, and fills theKbPatternLibraries indexed by kind.
    LoadKnowledgePatterns();
    theKnowledgeDatabase.Close();

    for (const KindCase& k : Kinds()) {
        const CKbPatternLibrary& library = theKbPatternLibraries[static_cast<std::size_t>(k.kind)];
        EXPECT_EQ(library.GetKind(), k.kind);
        if (k.kind == 12) {
            // Only kind 12 gets variants: its row 112 plus seven shapes numbered 113 to 119.
            EXPECT_EQ(Ids(library), (std::vector<std::int32_t>{112, 113, 114, 115, 116, 117, 118, 119}));
        } else if (k.kind % 2 == 0) {
            EXPECT_EQ(Ids(library), (std::vector<std::int32_t>{100 + k.kind})) << k.table;
        } else {
            EXPECT_EQ(library.GetCount(), 0) << k.table;
        }
    }
    // The libraries are global, so they are emptied for the tests that follow.
    for (CKbPatternLibrary& library : theKbPatternLibraries)
        library.Clear();
}

TEST_F(KbPatternDatabaseTest, SaveThenLoadGivesTheSamePatterns)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.table);
        FillTable(k);
        CKbPatternLibrary library;
        ASSERT_EQ(library.Load(db, k.kind, k.table), 1);
        // Of the fixture rows, only 5 and 20 load; their variants bring the count above two.
        ASSERT_EQ(library.AddSymmetricVariants(), 1);
        ASSERT_GT(library.GetCount(), 2);
        ASSERT_EQ(library.Save(db, k.table), 1) << db.GetLastError();
        // The count matches the library, so Save replaced the table and the dropped fixture rows
        // are gone.
        EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM " + k.table), std::to_string(library.GetCount()));

        CKbPatternLibrary again;
        ASSERT_EQ(again.Load(db, k.kind, k.table), 1);
        ASSERT_EQ(again.GetCount(), library.GetCount());
        // Variant IDs are larger than the originals', so reloading sorted by ID gives the same
        // order, and index i compares the same pattern.
        for (int i = 0; i < library.GetCount(); ++i) {
            const CKbPattern& saved = *library.GetAt(i);
            const CKbPattern& loaded = *again.GetAt(i);
            EXPECT_EQ(loaded.ID, saved.ID) << i;
            EXPECT_EQ(loaded.Equals(saved), 1) << i << " " << saved.pattern;
            EXPECT_EQ(k.fields(loaded), k.fields(saved)) << i;
        }
    }
}

// The whole database as the sqlite3 shell dumps it.
std::string Dump(const std::string& path)
{
    // Each failure returns a marker in angle brackets; the caller checks that the first dump holds
    // an INSERT, so two equal markers cannot pass as equal dumps.
    const std::string shell = platform::FindExecutable("sqlite3");
    if (shell.empty())
        return "<no sqlite3>";
    platform::ChildProcess child;
    if (!child.Start({shell, path, ".dump"}))
        return "<not started>";
    std::string out;
    // Reads standard output in chunks of at most 65536 bytes, waiting up to 20 seconds for each.
    // The loop ends when Read yields no chunk, and an empty chunk is taken as a timeout.
    while (auto chunk = child.Read(platform::ChildProcess::Stream::Output, 65536, std::chrono::seconds(20))) {
        if (chunk->empty())
            return "<timed out>";
        out += *chunk;
    }
    // Only an exit status of 0 returns the collected text.
    return child.Wait(std::chrono::seconds(20)) == 0 ? out : "<failed>";
}

TEST_F(KbPatternDatabaseTest, FailedSaveLeavesTheDatabaseAsItWas)
{
    // Index 8 is the Ko kind.
    const KindCase ko = Kinds()[8];
    FillTable(ko);
    // The trigger aborts any insert once the table holds two rows, and FillTable already put nine
    // rows there, so Save cannot write all of the library's rows.
    ASSERT_TRUE(RunSqlite(path, "CREATE TRIGGER RefuseThird BEFORE INSERT ON Pattern_Ko "
                                "WHEN (SELECT count(*) FROM Pattern_Ko) >= 2 "
                                "BEGIN SELECT RAISE(ABORT, 'third insert refused'); END;"));
    CKbPatternLibrary library;
    ASSERT_EQ(library.Load(db, 8, "Pattern_Ko"), 1);
    ASSERT_EQ(library.AddSymmetricVariants(), 1);

    const std::string before = Dump(path);
    // Shows that the first dump is real text rather than a marker, so the later equality means
    // something.
    ASSERT_NE(before.find("INSERT INTO Pattern_Ko"), std::string::npos) << before;
    EXPECT_EQ(library.Save(db, "Pattern_Ko"), 0);
    EXPECT_NE(db.GetLastError().find("third insert refused"), std::string::npos) << db.GetLastError();
    // Identical dumps show that none of the failed save's changes remained: they were undone
    // together.
    EXPECT_EQ(Dump(path), before);

    // The connection is left usable, outside any transaction.
    ASSERT_EQ(SqlExecute(db, "INSERT INTO Pattern_Eye (ID, pattern, type, xsize, ysize) VALUES (1, 'X', 4, 1, 1)"), 1);
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM Pattern_Eye"), "1");

    db.Close();
    // Save on a closed connection returns 0.
    EXPECT_EQ(library.Save(db, "Pattern_Ko"), 0);
}

} // namespace
