/*
 * Checks CTextToInt against a table of inputs: blank skipping, a single sign, stopping at the
 * first non-digit, and saturation at both int limits.
 */
#include "study/data/library/c_text_int.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(CTextToIntTest, ReadsLikeTheCLibraryAndSaturates)
{
    struct Case {
        const char* text;
        int value;
    };
    // "+-3" gives 0 because only one sign is accepted. "3.9" and "1,5" stop at the first
    // non-digit. The values one past INT_MAX and INT_MIN, and the 23-digit ones, clamp to the
    // limit on their side.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {" 12abc", 12},
        {"\t\n\v\f\r -7", -7},
        {"+42", 42},
        {"007", 7},
        {"3.9", 3},
        {"1,5", 1},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"65540", 65540},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTextToInt(c.text), c.value) << c.text;
}

} // namespace
