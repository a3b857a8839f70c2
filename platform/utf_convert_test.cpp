#include "platform/utf_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace {

using namespace std::string_view_literals;
using platform::utf::DecodeUtf8At;
using platform::utf::IsValidUtf8;
using platform::utf::Utf8ToWide;

struct Utf8Case {
    std::string_view bytes;
    std::wstring text; // what the decoders yield: U+FFFD for each maximal invalid subpart
    bool valid;
};

// Bad input of every kind, and the edges of valid input beside it.
const Utf8Case kUtf8Cases[] = {
    // overlong forms
    {"\xC0\xAF"sv, L"\uFFFD\uFFFD", false},
    {"\xC1\xBF"sv, L"\uFFFD\uFFFD", false},
    {"\xE0\x80\xAF"sv, L"\uFFFD\uFFFD\uFFFD", false},
    {"\xF0\x80\x80\xAF"sv, L"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    // surrogates
    {"\xED\xA0\x80"sv, L"\uFFFD\uFFFD\uFFFD", false},
    {"\xED\xBF\xBFx"sv, L"\uFFFD\uFFFD\uFFFDx", false},
    // truncated sequences: one U+FFFD for the cut start, the next byte read again
    {"\xC3"sv, L"\uFFFD", false},
    {"\xE4\xB8"sv, L"\uFFFD", false},
    {"\xE4\xB8\x41"sv, L"\uFFFDA", false},
    {"\xF0\x9F\x98"sv, L"\uFFFD", false},
    {"\xF0\x9F\x98\xE4\xB8\xAD"sv, L"\uFFFD\u4E2D", false},
    // bytes that start no character
    {"\xFF"sv, L"\uFFFD", false},
    {"a\xFE\xFFz"sv, L"a\uFFFD\uFFFDz", false},
    {"\x80\xBF"sv, L"\uFFFD\uFFFD", false},
    {"\xF5\x80\x80\x80"sv, L"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    // past U+10FFFF
    {"\xF4\x90\x80\x80"sv, L"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    // valid, at the edges
    {""sv, L"", true},
    {"A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"sv, L"A\u00E9\u4E2D\U0001F600", true},
    {"\xC2\x80\xDF\xBF\xE0\xA0\x80"sv, L"\u0080\u07FF\u0800", true},
    {"\xED\x9F\xBF\xEE\x80\x80"sv, L"\uD7FF\uE000", true},
    {"\xEF\xBF\xBD\xEF\xBF\xBF"sv, L"\uFFFD\uFFFF", true},
    {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"sv, L"\U00010000\U0010FFFF", true},
    {"a\0b"sv, std::wstring(L"a\0b", 3), true},
};

// The decoder, the validator, the wide conversion and the 65001 code page follow one rule.
TEST(Utf8, BadInputFollowsOneRuleOnEveryPath)
{
    for (const Utf8Case& c : kUtf8Cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        std::wstring stepped;
        bool allDecoded = true;
        for (std::size_t at = 0; at < c.bytes.size();) {
            const std::size_t before = at;
            const auto decoded = DecodeUtf8At(c.bytes, at);
            ASSERT_GT(at, before);
            allDecoded = allDecoded && decoded.has_value();
            stepped += static_cast<wchar_t>(decoded.value_or(0xFFFD));
        }
        EXPECT_EQ(stepped, c.text);
        EXPECT_EQ(allDecoded, c.valid);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
        EXPECT_EQ(Utf8ToWide(c.bytes), c.text);
        EXPECT_EQ(platform::BytesToWide(c.bytes, 65001), c.text);
    }
}

} // namespace
