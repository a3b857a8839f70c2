/*
 * Checks that the built-in table holds a non-empty text for every listed id, that two ids have
 * their exact texts and that the lang.ini message names its file. It also checks that both
 * language files translate every built-in id with matching conversions, and with CJK characters
 * only where the rules below allow.
 */
#include "study/data/app/helper_strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/cjk_text.h"

namespace {

std::string ResourcesFolder()
{
    // Resolves the resources folder three levels above this source file, so the language files are
    // read from the source tree and not from the build folder.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../resources").lexically_normal().string();
}

using test_support::HasCjk;

// Every id for which the Helper's texts are given, and the ids named without a text.
constexpr std::uint32_t kIdsOfTheParts[] = {
    1,     2,     3,     4,     5,     6,     7,     8,     9,     10,    11,    12,    13,    14,    15,    16,
    17,    18,    19,    20,    21,    22,    23,    24,    25,    26,    27,    28,    29,    30,    31,    32,
    33,    34,    35,    36,    37,    38,    39,    40,    41,    42,    43,    44,    45,    46,    47,    128,
    57344, 61207, 61208, 61209, 61210, 61211, 61212, 61213, 61214, 61215, 61216, 61217, 61218, 61219, 61220, 61221,
    61222, 61223, 61224, 61225, 61226, 61227, 61228, 61229, 61230, 61231, 61232, 61233, 61234, 61235, 61236, 61237,
    61238, 61239, 61240, 61241, 61242, 61243, 61244, 61245, 61246, 61247, 61248, 61249, 61250, 61251, 61252, 61253,
    61254, 61256, 61257, 61258, 61259, 61260, 61261, 61262, 61263, 61264, 61265, 61266, 61267, 61268, 61269, 61270,
    61271, 61272, 61273, 61274, 61275, 61276, 61279, 61280, 61282, 61283, 61300, 61301, 61309, 61310, 61311, 61312,
    61313, 61314, 61315, 61316, 61317, 61318, 61319, 61320, 61322, 61323, 61325,
};

TEST(HelperStringsTest, BuiltInTableHoldsEveryIdOfTheParts)
{
    const auto& builtIn = HelperBuiltInStrings();
    for (const std::uint32_t id : kIdsOfTheParts) {
        SCOPED_TRACE(id);
        const auto it = builtIn.find(id);
        ASSERT_NE(it, builtIn.end());
        EXPECT_FALSE(it->second.empty());
    }
    EXPECT_EQ(builtIn.at(61323), L"语言的设置将会在程序重启的时候有效.");
    EXPECT_EQ(builtIn.at(kIdsAppTitle), L"Thalvor(Pomarel)3.0版");
    // Our own text for a language choice that could not be saved names the file.
    EXPECT_NE(builtIn.at(kIdsLanguageNotSaved).find(L"custom/lang.ini"), std::wstring::npos);
}

TEST(HelperStringsTest, LanguageFilesTranslateEveryBuiltInId)
{
    const struct {
        const char* stem;
        bool english;
    } files[] = {{"HelperRes_E", true}, {"HelperRes_TC", false}};
    // The English file must contain no CJK characters at all, while the Traditional Chinese file
    // must contain CJK exactly where the built-in text does.
    for (const auto& file : files) {
        SCOPED_TRACE(file.stem);
        platform::StringTable table;
        table.SetBuiltIn(HelperBuiltInStrings());
        ASSERT_TRUE(table.LoadLanguageFile(ResourcesFolder(), file.stem));
        for (const auto& [id, builtIn] : HelperBuiltInStrings()) {
            SCOPED_TRACE(id);
            const auto translated = table.Translated(id);
            ASSERT_TRUE(translated.has_value());
            EXPECT_FALSE(translated->empty());
            EXPECT_TRUE(platform::ConversionsMatch(*translated, builtIn));
            if (file.english) {
                EXPECT_FALSE(HasCjk(*translated));
            } else {
                EXPECT_EQ(HasCjk(*translated), HasCjk(builtIn));
            }
        }
        if (file.english) {
            EXPECT_NE(table.Get(kIdsLanguageNotSaved).find(L"custom/lang.ini"), std::wstring::npos);
        }
    }
}

} // namespace
