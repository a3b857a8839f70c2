/*
 * Tests the text helpers with table cases. The bounded copy is checked against a sentinel-filled
 * buffer, pointer-array clearing is checked through counted destructors, and file reading is
 * checked through a temporary folder.
 */
#include "study/data/base/text_utils.h"

#include <gtest/gtest.h>

#include "study/data/base/test_folder.h"

namespace {

TEST(TextUtilsTest, CopyTextBounded)
{
    struct Case {
        const char* text;
        std::size_t size;
        int result;
        const char* stored;
    };
    // The cases cover an exact fit, truncation by one byte, an empty text in a one-byte buffer,
    // and a buffer with room only for the terminator.
    for (const Case& c :
         {Case{"abc", 4, 4, "abc"}, Case{"abc", 3, 0, "ab"}, Case{"", 1, 1, ""}, Case{"abc", 1, 0, ""}}) {
        char buffer[8];
        // Pre-filling with 'x' makes any byte written beyond size visible at buffer[c.size], and
        // makes an unterminated result fail the string comparison.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        EXPECT_EQ(CopyTextBounded(buffer, c.size, c.text), c.result) << c.text << " in " << c.size;
        EXPECT_STREQ(buffer, c.stored);
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
    }
    EXPECT_EQ(CopyTextBounded(nullptr, 0, "abc"), 0);
}

TEST(TextUtilsTest, SmallHelpers)
{
    EXPECT_EQ(HasHighBitChar("plain English"), 0);
    EXPECT_EQ(HasHighBitChar(""), 0);
    EXPECT_EQ(HasHighBitChar("go \xB0\xA1"), 1);
    EXPECT_EQ(IndexOfInt({4, 5, 4}, 4), 0);
    EXPECT_EQ(IndexOfInt({4, 5, 4}, 5), 1);
    EXPECT_EQ(IndexOfInt({}, 5), -1);
}

struct Counted {
    explicit Counted(int& deaths) : deaths(deaths) {}
    virtual ~Counted() { ++deaths; }
    int& deaths;
};
struct Derived : Counted {
    using Counted::Counted;
};

TEST(TextUtilsTest, ClearObjectPtrArrayDeletesEveryElement)
{
    int deaths = 0;
    // The nullptr entry checks that deleting null is harmless. Derived checks that deletion goes
    // through the virtual destructor, so exactly two deaths are counted.
    std::vector<Counted*> objects{new Counted(deaths), nullptr, new Derived(deaths)};
    ClearObjectPtrArray(objects);
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(objects.empty());
}

TEST(TextUtilsTest, ReadTextFile)
{
    TestFolder folder;
    // The explicit length keeps the CR, LF and embedded NUL bytes that a C-string constructor
    // would cut off. The comparison then proves the file is read byte for byte.
    const std::string bytes("SELECT *\r\nFROM GoFile\0x", 24);
    std::string text;
    ASSERT_EQ(ReadTextFile(folder.Put("q.sql", bytes), text), 1);
    EXPECT_EQ(text, bytes);
    text = "old";
    EXPECT_EQ(ReadTextFile(folder / "missing.sql", text), 0);
}

} // namespace
