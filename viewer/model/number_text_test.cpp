/*
 * Checks that CAtoi, CAtof, FormatInt and FormatFixed match the C library in the "C" locale,
 * including saturation and rounding. It also checks that they, and SGF parsing, keep a decimal
 * point while the process runs under a comma locale.
 */
#include "viewer/model/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/comma_locale.h"
#include "viewer/model/record_tree.h"

namespace {

TEST(CNumbers, AtoiReadsTheLongestPrefix)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},
        {"x", 0},
        {"19", 19},
        {"  \t\n42abc", 42},
        {"+7", 7},
        {"-13:4", -13},
        {"+-5", 0},
        {"- 5", 0},
        {"0009", 9},
        {"12.9", 12},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"000000000000000000000000001", 1},
        {"\xD9\xA3", 0},
    };
    // Values past the int range saturate to INT_MAX or INT_MIN instead of wrapping, and bytes
    // outside ASCII are not digits.
    for (const auto& c : cases)
        EXPECT_EQ(CAtoi(c.text), c.value) << c.text;
}

TEST(CNumbers, AtofReadsTheLongestDecimalPrefix)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},
        {"abc", 0.0},
        {"6.5", 6.5},
        {" -0.5x", -0.5},
        {"+2", 2.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"2.5E-1", 0.25},
        {"6,5", 6.0},
        {".", 0.0},
        {"-", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x10", 0.0},
        {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX},
        {"1e-999", 0.0},
        {"0.000000001e-400", 0.0},
        {"123456789e400", DBL_MAX},
    };
    // "6,5" reads 6 because only a point separates decimals. "inf" and "nan" read 0 because a
    // number must start with a digit or a point.
    for (const auto& c : cases)
        EXPECT_EQ(CAtof(c.text), c.value) << c.text;
}

TEST(CNumbers, FormatLikePrintfInTheCLocale)
{
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatFixed(6.5, 1), "6.5");
    EXPECT_EQ(FormatFixed(5, 1), "5.0");
    EXPECT_EQ(FormatFixed(0.25, 1), "0.2"); // exact halves round to even, as printf does
    EXPECT_EQ(FormatFixed(0.35, 1), "0.3"); // 0.35 is slightly below in binary
    EXPECT_EQ(FormatFixed(-0.04, 1), "-0.0");
    EXPECT_EQ(FormatFixed(2.5, 0), "2");
    // 309 integer digits, the point and one decimal make 311 characters.
    EXPECT_EQ(FormatFixed(DBL_MAX, 1).size(), 311u);
}

// Puts the process under a German locale (decimal comma) for one test.
class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the locale the test is skipped with the reason Missing gives. With it, the
        // checks below confirm that the C library really uses a comma.
        if (!locale_.Missing().empty())
            GTEST_SKIP() << locale_.Missing();
        ASSERT_TRUE(locale_.Active());
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }

private:
    test_support::CommaLocale locale_;
};

TEST_F(GermanLocale, RecordNumbersIgnoreTheLocale)
{
    EXPECT_EQ(std::atof("6.5"), 6.0) << "the locale is in effect for the C library";
    EXPECT_EQ(CAtof("6.5"), 6.5);
    EXPECT_EQ(CAtof("6,5"), 6.0);
    EXPECT_EQ(FormatFixed(6.5, 1), "6.5");

    GameTree tree;
    // KM and BL are read as reals and MN as a whole number. The reals show one decimal after a
    // point, so 5 shows 5.0 and 1e2 shows 100.0.
    ASSERT_TRUE(tree.ParseSgf("(;KM[6.5]KM[5]BL[1e2]MN[12])", false));
    const Node& root = *tree.nodes.at(0);
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(static_cast<RealValue*>(root[0]->value.get())->real, 6.5);
    EXPECT_EQ(root[0]->GetDisplayText(), L"6.5");
    EXPECT_EQ(root[1]->GetDisplayText(), L"5.0");
    EXPECT_EQ(root[2]->GetDisplayText(), L"100.0");
    EXPECT_EQ(root[3]->GetDisplayText(), L"12");
}

} // namespace
