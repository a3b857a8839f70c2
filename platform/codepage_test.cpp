/*
 * Checks the conversion layer against fixed expectations: ASCII round trips on every Encoding-menu
 * page, decode and encode rows compared as hex code lists, the points where Windows mappings win,
 * large inputs that take the counting path, surrogates, GB18030, summed loss, unknown pages, lead
 * bytes, racing first use, and the locale-derived pages. Locale tests run under a fixture that
 * first clears LC_ALL, LC_CTYPE, LANG and the overrides and restores them afterwards. Both are
 * process-wide, and the code reads them again on every call.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::literals;

namespace {

// Comparing these hex strings makes a failing check print code lists instead of raw text. The
// 4-byte buffer holds "XX " and its terminator.
std::string Hex(std::string_view bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

std::string Hex(std::wstring_view text)
{
    std::string out;
    // Holds "U+", up to eight hex digits, a space and the terminator.
    char buf[12];
    for (wchar_t c : text) {
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// The code pages of the Encoding menu, plus the DOS Latin pages.
constexpr int kMenuPages[] = {708,   720,   28596, 1256,  28594, 1257,  852,   28592, 1250,  936,   52936, 950,
                              866,   28595, 20866, 21866, 1251,  28597, 1253,  862,   38598, 28598, 1255,  51932,
                              50220, 932,   949,   874,   28599, 1254,  65001, 1258,  28591, 1252,  437,   850};

// Every menu page must report supported and round-trip 0x20-0x7E (tilde aside), tab, CR and LF
// unchanged and without loss.
TEST(CodePage, EveryPageConvertsAsciiBothWays)
{
    std::wstring ascii;
    for (wchar_t c = 0x20; c < 0x7F; ++c)
        if (c != L'~')
            ascii += c; // HZ writes a tilde as "~~"; checked in the HZ rows below
    ascii += L"\t\r\n";
    // The bytes have the same values as the wide characters, because ASCII reads alike in every
    // listed page.
    const std::string bytes(ascii.begin(), ascii.end());
    for (int page : kMenuPages) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(platform::IsCodePageSupported(page));
        EXPECT_EQ(platform::BytesToWide(bytes, page), ascii);
        // Starts true, so the check below proves the conversion wrote false.
        bool usedDefault = true;
        EXPECT_EQ(platform::WideToBytes(ascii, page, &usedDefault), bytes);
        EXPECT_FALSE(usedDefault);
        // The tilde is checked as a text round trip rather than as bytes, since HZ writes it as
        // "~~".
        const std::wstring tilde = L"a~b";
        EXPECT_EQ(platform::BytesToWide(platform::WideToBytes(tilde, page), page), tilde);
    }
}

// Expected code points are kept as unsigned and turned into a wide string at comparison time.
struct DecodeCase {
    int page;
    std::string_view bytes;
    std::vector<unsigned> expected;
};

// Expected characters as Python 3's codecs module gives them with errors='replace' (gbk, cp950, cp932,
// cp949, cp1252, utf-8, cp720, hz, iso2022_jp, euc_jp): an invalid byte is U+FFFD and only that byte
// is skipped, so a lead byte with a bad trail byte leaves the trail byte to be read again.
const DecodeCase kDecodeCases[] = {
    {936, "\xc4\xe3\xba\xc3"sv, {0x4F60, 0x597D}},
    {936, "\x41\xb0\xa1\x42"sv, {0x41, 0x554A, 0x42}},
    {936, "\x81\x40\xfe\x4f"sv, {0x4E02, 0xFA29}},
    {936, "\xa1\xa1\xa3\xac"sv, {0x3000, 0xFF0C}},
    {936, "\x81\x20"sv, {0xFFFD, 0x20}},
    {936, "\xa1\x7f"sv, {0xFFFD, 0x7F}},
    {936, "\xff"sv, {0xFFFD}},
    {936, "\xc4"sv, {0xFFFD}},
    {936, "\xa2\xa0"sv, {0xFFFD, 0xFFFD}},
    {936, "\xa2\xab\xb0\xa1"sv, {0xFFFD, 0xFFFD, 0x554A}},
    {936, "\x81\x7f\x81"sv, {0xFFFD, 0x7F, 0xFFFD}},
    {936, "\xc4\xe3\x00\xba\xc3"sv, {0x4F60, 0x0, 0x597D}},
    {950, "\xa7\x41\xa6\x6e"sv, {0x4F60, 0x597D}},
    {950, "\xa1\x40"sv, {0x3000}},
    {950, "\xa3\xe1"sv, {0x20AC}},
    {950, "\xf9\xfe"sv, {0x2593}},
    {950, "\xa1\x45"sv, {0x2027}},
    {950, "\xa2\x46"sv, {0xFFE0}},
    {950, "\xf9\xf9"sv, {0x2550}},
    {950, "\xa1\x7f"sv, {0xFFFD, 0x7F}},
    {950, "\xa3\xc0"sv, {0xFFFD, 0xFFFD}},
    {950, "\xff"sv, {0xFFFD}},
    {950, "\xa4"sv, {0xFFFD}},
    {950, "\x78\xa4\x40\x79"sv, {0x78, 0x4E00, 0x79}},
    {932, "\x82\xb1\x82\xf1"sv, {0x3053, 0x3093}},
    {932, "\x5c\x7e"sv, {0x5C, 0x7E}},
    {932, "\xb1\xdf"sv, {0xFF71, 0xFF9F}},
    {932, "\x80\xa0\xfd\xfe\xff"sv, {0x80, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3}},
    {932, "\x87\x40"sv, {0x2460}},
    {932, "\xed\x40"sv, {0x7E8A}},
    {932, "\xfa\x40"sv, {0x2170}},
    {932, "\x81\x7f"sv, {0xFFFD, 0x7F}},
    {932, "\x85\x40"sv, {0xFFFD, 0x40}},
    {932, "\x82"sv, {0xFFFD}},
    {932, "\xa0\x82\xa0"sv, {0xF8F0, 0x3042}},
    {932, "\xeb\x40"sv, {0xFFFD, 0x40}},
    {949, "\xbe\xc8\xb3\xe7"sv, {0xC548, 0xB155}},
    {949, "\x81\x41"sv, {0xAC02}},
    {949, "\xc9\xa1"sv, {0xFFFD, 0xFFFD}},
    {949, "\xa2\xe8"sv, {0xFFFD, 0xFFFD}},
    {949, "\x80"sv, {0xFFFD}},
    {949, "\xff"sv, {0xFFFD}},
    {949, "\xb0"sv, {0xFFFD}},
    {949, "\xb0\x20"sv, {0xFFFD, 0x20}},
    {949, "\xa1\xa1"sv, {0x3000}},
    {1252, "\x80\x85\x9f"sv, {0x20AC, 0x2026, 0x178}},
    {1252, "\xe9\xff"sv, {0xE9, 0xFF}},
    {1252, "\x81\x8d\x8f\x90\x9d"sv, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {1252, "\x61\x00\x62"sv, {0x61, 0x0, 0x62}},
    {65001, "\xe4\xb8\xad"sv, {0x4E2D}},
    {65001, "\xf0\x9f\x98\x80"sv, {0x1F600}},
    {65001, "\xc3"sv, {0xFFFD}},
    {65001, "\xe4\xb8"sv, {0xFFFD}},
    {65001, "\xe4\xb8\x41"sv, {0xFFFD, 0x41}},
    {65001, "\xf0\x80\x80"sv, {0xFFFD, 0xFFFD, 0xFFFD}},
    {65001, "\xed\xa0\x80"sv, {0xFFFD, 0xFFFD, 0xFFFD}},
    {65001, "\xc0\xaf"sv, {0xFFFD, 0xFFFD}},
    {65001, "\xf4\x90\x80\x80"sv, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {65001, "\xff\xfe"sv, {0xFFFD, 0xFFFD}},
    {65001, "\x80"sv, {0xFFFD}},
    {65001, "\xf0\x9f\x98"sv, {0xFFFD}},
    {65001, "\x61\x00\xc3\xa9"sv, {0x61, 0x0, 0xE9}},
    {720, "\x98\x99\xe0"sv, {0x621, 0x622, 0x636}},
    {720, "\x80\x90\x91"sv, {0x80, 0x90, 0x651}},
    {720, "\xb0\xfe\xff"sv, {0x2591, 0x25A0, 0xA0}},
    {720, "\xe8\xee\xef"sv, {0x643, 0x649, 0x64A}},
    {52936,
     "~{<:Ky2;S{#,NpJ)l6HK!#~}"sv,
     {0x5DF1, 0x6240, 0x4E0D, 0x6B32, 0xFF0C, 0x52FF, 0x65BD, 0x65BC, 0x4EBA, 0x3002}},
    {52936, "a~~b"sv, {0x61, 0x7E, 0x62}},
    {52936, "a~\nb"sv, {0x61, 0x62}},
    {52936, "~{0!~}a"sv, {0x554A, 0x61}},
    {52936, "~}"sv, {0xFFFD, 0x7D}},
    {52936, "\x80\x61"sv, {0xFFFD, 0x61}},
    {52936, "~{\nA"sv, {0xFFFD, 0xFFFD}},
    {52936, "~{~~~}"sv, {0xFFFD, 0xFFFD}},
    {52936, "~{!"sv, {0xFFFD}},
    {52936, "~"sv, {0xFFFD}},
    {52936, "~{R;~\n~}"sv, {0x4E00, 0xFFFD, 0xFFFD}},
    {52936, "~{\x7f!~}"sv, {0xFFFD, 0x3013, 0xFFFD}},
    {52936, "~{~}"sv, {}},
    {50220, "\x1b$B$3$s\x1b(B abc"sv, {0x3053, 0x3093, 0x20, 0x61, 0x62, 0x63}},
    {50220, "\x1b$B$3"sv, {0x3053}},
    {51932, "\xa4\xb3\xa4\xf3\x8e\xb1 x"sv, {0x3053, 0x3093, 0xFF71, 0x20, 0x78}},
    {51932, "x\xa4"sv, {0x78, 0xFFFD}},
    {51932, "\xff\xa4\xb3"sv, {0xFFFD, 0x3053}},
};

TEST(CodePage, DecodesLikeTheReferenceCodecs)
{
    for (const DecodeCase& c : kDecodeCases) {
        // Names the page and input bytes of a failing row, since all rows run in one test.
        SCOPED_TRACE(testing::Message() << c.page << ": " << Hex(c.bytes));
        // Each expected code point becomes one wide character.
        const std::wstring expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(Hex(platform::BytesToWide(c.bytes, c.page)), Hex(expected));
    }
}

struct EncodeCase {
    int page;
    std::wstring_view text;
    std::string_view expected;
    // The flag WideToBytes is expected to report.
    bool usedDefault;
};

// Expected bytes as Python 3's codecs module gives them with errors='replace'.
const EncodeCase kEncodeCases[] = {
    {936, L"\x4F60\x597D"sv, "\xc4\xe3\xba\xc3"sv, false},
    {936, L"\x61\x554A\x62"sv, "\x61\xb0\xa1\x62"sv, false},
    {936, L"\x4E02\xFA29"sv, "\x81\x40\xfe\x4f"sv, false},
    {936, L"\x78\x3042\U0001F600"sv, "\x78\xa4\xa2\x3f"sv, true},
    {936, L"\xE9"sv, "\xa8\xa6"sv, false},
    {936, L"\x4F60\0\x597D"sv, "\xc4\xe3\x00\xba\xc3"sv, false},
    {950, L"\x4F60\x597D"sv, "\xa7\x41\xa6\x6e"sv, false},
    {950, L"\x3000\x20AC"sv, "\xa1\x40\xa3\xe1"sv, false},
    {950, L"\x2593"sv, "\xf9\xfe"sv, false},
    {950, L"\x4E2D\xE01"sv, "\xa4\xa4\x3f"sv, true},
    {950, L"\x61\x62\x63"sv, "\x61\x62\x63"sv, false},
    {932, L"\x3053\x3093\x306B\x3061\x306F"sv, "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd"sv, false},
    {932, L"\xFF71\xFF9F"sv, "\xb1\xdf"sv, false},
    {932, L"\x2460"sv, "\x87\x40"sv, false},
    {932, L"\x4E2D\xE9"sv, "\x92\x86\x3f"sv, true},
    {932, L"\x5C\x7E"sv, "\x5c\x7e"sv, false},
    {949, L"\xC548\xB155"sv, "\xbe\xc8\xb3\xe7"sv, false},
    {949, L"\xAC02"sv, "\x81\x41"sv, false},
    {949, L"\x4E00"sv, "\xec\xe9"sv, false},
    {949, L"\xE01\x78"sv, "\x3f\x78"sv, true},
    {1252, L"\x20AC\x2026\x178"sv, "\x80\x85\x9f"sv, false},
    {1252, L"\xE9\xFF"sv, "\xe9\xff"sv, false},
    {1252, L"\x100"sv, "\x3f"sv, true},
    {1252, L"\x4E2D"sv, "\x3f"sv, true},
    {65001, L"\x4E2D"sv, "\xe4\xb8\xad"sv, false},
    {65001, L"\U0001F600"sv, "\xf0\x9f\x98\x80"sv, false},
    {65001, L"\xE9\x61"sv, "\xc3\xa9\x61"sv, false},
    {65001, L"\x7F\x80"sv, "\x7f\xc2\x80"sv, false},
    {720, L"\x621\x622\x636"sv, "\x98\x99\xe0"sv, false},
    {720, L"\x2591\x25A0\xA0"sv, "\xb0\xfe\xff"sv, false},
    {720, L"\xE9\x644"sv, "\x82\xe9"sv, false},
    {720, L"\x20AC"sv, "\x3f"sv, true},
    {720, L"\x660"sv, "\x3f"sv, true},
    {52936, L"\x61\x4E2D\x62\x7E"sv, "a~{VP~}b~~"sv, false},
    {52936, L"\x4E2D\xA\x56FD"sv, "~{VP~}\n~{9z~}"sv, false},
    {52936, L"\x4E2D\x20AC\x56FD"sv, "~{VP~}?~{9z~}"sv, true},
    {52936, L"\x20AC"sv, "?"sv, true},
    {52936, L"\x61\x7E\x7B"sv, "a~~{"sv, false},
    {52936, L"\x3042"sv, "~{$\"~}"sv, false},
    {50220, L"\x3053\x61\x20AC"sv, "\x1b$B$3\x1b(Ba?"sv, true},
    {51932, L"\x3053\xFF71\x20AC"sv, "\xa4\xb3\x8e\xb1?"sv, true},
};

TEST(CodePage, EncodesLikeTheReferenceCodecs)
{
    for (const EncodeCase& c : kEncodeCases) {
        SCOPED_TRACE(testing::Message() << c.page << ": " << Hex(c.text));
        // Starts at the opposite of the expected value, so the check shows WideToBytes actually
        // wrote the flag.
        bool usedDefault = !c.usedDefault;
        EXPECT_EQ(Hex(platform::WideToBytes(c.text, c.page, &usedDefault)), Hex(c.expected));
        EXPECT_EQ(usedDefault, c.usedDefault);
    }
}

// Where the reference codecs and Windows part, the layer follows Windows.
TEST(CodePage, FollowsWindowsWhereTheReferenceCodecsDiffer)
{
    // 936: 0x80 is the euro sign (the reference gbk codec rejects it).
    EXPECT_EQ(platform::BytesToWide("\x80"sv, 936), L"\x20AC");
    // Both directions are checked, since a page's decode and encode tables are built from separate
    // descriptors.
    EXPECT_EQ(platform::WideToBytes(L"\x20AC", 936), "\x80");
    // 950: 0x80 stands for U+0080 and C6A1-C8FE is the user-defined area in the private use range
    // (the reference cp950 codec rejects 0x80 and reads C6A1 as U+30FE).
    EXPECT_EQ(platform::BytesToWide("\x80\xc6\xa1"sv, 950), L"\x0080\xF6B1");
    // 932: the IBM extension rows are preferred for characters that NEC also encodes
    // (the reference cp932 codec writes U+2170 as EE EF and U+7E8A as ED 40).
    EXPECT_EQ(platform::WideToBytes(L"\x2170\x7E8A", 932), "\xfa\x40\xfa\x5c");
    // Reading either pair gives the same characters; only encoding has to choose between them.
    EXPECT_EQ(platform::BytesToWide("\xee\xef\xed\x40"sv, 932), L"\x2170\x7E8A");
    // 52936 reads its GB2312 pairs as 936 does (the reference hz codec reads A1A4 as U+30FB and
    // A1AA as U+2015).
    EXPECT_EQ(platform::BytesToWide("~{!$!*~}"sv, 52936), L"\x00B7\x2014");
    // HZ borrows 936's tables in both directions, so it follows whatever 936 maps.
    EXPECT_EQ(platform::WideToBytes(L"\x00B7\x2014", 52936), "~{!$!*~}");
}

// The pieces contain invalid and cut-off sequences, each followed by '\n', so the test also shows
// that a bad byte at a piece's end does not swallow the newline.
TEST(CodePage, LargeInputDecodesAsItsPieces)
{
    // Large inputs take another allocation path; the result must not depend on it.
    const std::pair<int, std::string_view> pieces[] = {
        {936, "\xc4\xe3\xba\xc3 \x81\x20\xa2\xab\xff\xc4"sv},
        {65001, "\xe4\xb8\xad\xf0\x9f\x98\x80 \xe4\xb8\x41\xed\xa0\x80\xc3"sv},
        {1252, "\x80\x81\xe9"sv},
    };
    for (const auto& [page, piece] : pieces) {
        SCOPED_TRACE(page);
        std::string big;
        std::wstring expected;
        // The expected text is how the piece decodes alone, plus the newline.
        const std::wstring wide = platform::BytesToWide(piece, page) + L"\n";
        // 200 KB is well past the 64 KB threshold, so the counting pass runs first.
        while (big.size() < 200 * 1024) {
            big.append(piece).push_back('\n');
            expected += wide;
        }
        // EXPECT_TRUE on == keeps a failure from printing two strings of some 200 KB each.
        EXPECT_TRUE(platform::BytesToWide(big, page) == expected);
    }
}

TEST(CodePage, WideTextWithSurrogates)
{
    // Wide text that came in as UTF-16 keeps its pairs joined; a lone half is no character.
    bool usedDefault = true;
    // The pair is joined into U+1F600 before encoding, so it becomes one four-byte sequence.
    EXPECT_EQ(platform::WideToBytes(L"\xD83D\xDE00", 65001, &usedDefault), "\xf0\x9f\x98\x80");
    EXPECT_FALSE(usedDefault);
    // A high surrogate followed by 'b' stays alone and becomes '?', while 'a' and 'b' go through.
    EXPECT_EQ(platform::WideToBytes(L"a\xD83D"
                                    L"b",
                                    65001, &usedDefault),
              "a?b");
    EXPECT_TRUE(usedDefault);
    // A table page treats a lone low surrogate the same way: its encode table has no entry for
    // surrogates.
    EXPECT_EQ(platform::WideToBytes(L"\xDE00\x4F60", 936, &usedDefault), "?\xc4\xe3");
    EXPECT_TRUE(usedDefault);
    // 0x110000 lies above the Unicode range and is written as '?'.
    EXPECT_EQ(platform::WideToBytes(std::wstring(1, static_cast<wchar_t>(0x110000)), 65001, &usedDefault), "?");
}

// GB18030 holds every character: what GB2312 and GBK hold keeps their bytes, the rest gets four.
TEST(CodePage, Gb18030HoldsEveryCharacter)
{
    // Each row must encode without loss and decode back to the same text; GB18030 goes through
    // iconv, not a table.
    const std::pair<std::wstring_view, std::string_view> cases[] = {
        {L"\x4F60\x597D"sv, "\xc4\xe3\xba\xc3"sv},                 // GB2312
        {L"\x4E02\xE9"sv, "\x81\x40\xa8\xa6"sv},                   // GBK
        {L"\xE01\xE02"sv, "\x81\x32\xce\x39\x81\x32\xcf\x30"sv},   // Thai
        {L"\xAC00\xD55C"sv, "\x82\x37\xcf\x35\x83\x36\x84\x33"sv}, // Hangul
        {L"a\U0001F600"sv, "a\x94\x39\xfc\x36"sv},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(Hex(text));
        bool usedDefault = true;
        EXPECT_EQ(Hex(platform::WideToBytes(text, 54936, &usedDefault)), Hex(bytes));
        EXPECT_FALSE(usedDefault);
        EXPECT_EQ(Hex(platform::BytesToWide(bytes, 54936)), Hex(text));
    }
    // 54936 still counts as double-byte and shares the 0x81 lead byte with 936.
    EXPECT_TRUE(platform::IsDbcsCodePage(54936));
    EXPECT_TRUE(platform::IsDbcsLeadByte(54936, 0x81));
}

// The loss of conversions adds up: how many characters became '?', and the first that did, not
// counting U+FFFD, which stands for bytes that were unreadable already.
TEST(CodePage, ConversionLossCountsTheReplacedCharacters)
{
    // One loss accumulates over three conversions on two pages.
    platform::ConversionLoss loss;
    // U+FFFD and U+0E01 both become '?', the first counted as unreadable; U+20AC is on page 950.
    EXPECT_EQ(platform::WideToBytes(L"a\xFFFD\xE01"
                                    L"b\x20AC",
                                    950, loss),
              "a??b\xa3\xe1");
    // U+AC00 adds a third loss; first stays U+0E01.
    EXPECT_EQ(platform::WideToBytes(L"\xAC00\x4E2D", 950, loss), "?\xa4\xa4");
    // HZ cannot hold U+1F600, which makes the fourth loss.
    EXPECT_EQ(platform::WideToBytes(L"\U0001F600", 52936, loss), "?");
    EXPECT_EQ(loss.count, 4u);
    EXPECT_EQ(loss.unreadable, 1u);
    // The first lost character that is not U+FFFD, over all three calls.
    EXPECT_EQ(loss.first, U'\xE01');
    platform::ConversionLoss none;
    // UTF-8 holds all three characters, so nothing is lost and first stays 0.
    platform::WideToBytes(L"\xE01\xAC00\U0001F600", 65001, none);
    EXPECT_EQ(none.count, 0u);
    EXPECT_EQ(none.first, 0u);
}

TEST(CodePage, UnknownPage)
{
    EXPECT_FALSE(platform::IsCodePageSupported(12345));
    // One U+FFFD per byte of an unlisted page.
    EXPECT_EQ(platform::BytesToWide("ab"sv, 12345), L"\xFFFD\xFFFD");
    bool usedDefault = false;
    // One '?' per character, reported through usedDefault.
    EXPECT_EQ(platform::WideToBytes(L"ab", 12345, &usedDefault), "??");
    EXPECT_TRUE(usedDefault);
}

TEST(CodePage, DoubleBytePagesAndLeadBytes)
{
    struct Case {
        int page;
        unsigned char byte;
        bool lead;
    };
    // The rows probe the edges of each lead range and pages that have no lead bytes.
    const Case cases[] = {
        {932, 0x80, false}, {932, 0x81, true},  {932, 0x9F, true},   {932, 0xA0, false},   {932, 0xDF, false},
        {932, 0xE0, true},  {932, 0xFC, true},  {932, 0xFD, false},  {936, 0x80, false},   {936, 0x81, true},
        {936, 0xFE, true},  {936, 0xFF, false}, {949, 0x81, true},   {949, 0xFE, true},    {950, 0x7F, false},
        {950, 0xA4, true},  {950, 0xFF, false}, {1252, 0x81, false}, {65001, 0xE4, false}, {52936, 0xB0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << static_cast<int>(c.byte));
        EXPECT_EQ(platform::IsDbcsLeadByte(c.page, c.byte), c.lead);
    }
    for (int page : {932, 936, 949, 950})
        EXPECT_TRUE(platform::IsDbcsCodePage(page));
    // 51932 and 50220 are multibyte but go through iconv, and IsDbcsCodePage does not list them.
    for (int page : {1252, 65001, 52936, 51932, 50220, 874})
        EXPECT_FALSE(platform::IsDbcsCodePage(page));
}

// Eight threads run 200 rounds each on 1251 and 51932. The first page makes them race to build
// tables under call_once; the second runs through each thread's own iconv descriptors.
TEST(CodePage, ConcurrentFirstUseGivesTheSameResults)
{
    // Pages no other test touches, so the threads race to build their tables.
    const std::string cyrillic = "\xcf\xf0\xe8\xe2\xe5\xf2"; // 1251
    const std::string japanese = "\xa4\xb3\xa4\xf3\xa4\xcb"; // 51932
    const std::wstring cyrillicText = L"\x41F\x440\x438\x432\x435\x442";
    const std::wstring japaneseText = L"\x3053\x3093\x306B";
    // One counter per thread, so no two threads write the same element.
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (platform::BytesToWide(cyrillic, 1251) != cyrillicText)
                    ++failures[t];
                if (platform::WideToBytes(cyrillicText, 1251) != cyrillic)
                    ++failures[t];
                if (platform::BytesToWide(japanese, 51932) != japaneseText)
                    ++failures[t];
                if (platform::WideToBytes(japaneseText, 51932) != japanese)
                    ++failures[t];
            }
        });
    }
    // All threads finish before the counters are read.
    for (auto& th : threads)
        th.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

// The variables and overrides are process-wide, so each test starts with all three variables unset
// and nothing pinned, and the previous values are put back afterwards.
class LocaleEnvironment : public testing::Test {
protected:
    void SetUp() override
    {
        // saved_ is filled in kVars order, so TearDown can restore by index.
        for (const char* var : kVars) {
            const char* value = std::getenv(var);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(var);
        }
        // Clears any pinned values, so the environment alone decides.
        platform::OverrideSystemLocale(0, 0, 0);
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(kVars); ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
        platform::OverrideSystemLocale(0, 0, 0);
    }
    // The same order SystemLocale searches.
    static constexpr const char* kVars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvironment, PagesAndLanguageFollowTheLocale)
{
    struct Case {
        const char* lang;
        int page;
        int langId;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", 936, 2052},  {"zh_SG", 936, 2052},         {"zh_TW.UTF-8", 950, 1028},
        {"zh_HK.UTF-8", 950, 1028},  {"zh_MO", 950, 1028},         {"ja_JP.UTF-8", 932, 1041},
        {"ko_KR.EUC-KR", 949, 1042}, {"en_US.UTF-8", 65001, 1033}, {"de_DE@euro", 65001, 1033},
        {"C", 65001, 1033},          {"POSIX", 65001, 1033},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Only LANG is set, since the fixture unset the other two.
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(platform::AnsiCodePage(), c.page);
        // In every row, OemCodePage returns the same page as AnsiCodePage.
        EXPECT_EQ(platform::OemCodePage(), c.page);
        EXPECT_EQ(platform::UserDefaultLangId(), c.langId);
    }
    // With all three variables unset, the result is UTF-8.
    unsetenv("LANG");
    EXPECT_EQ(platform::AnsiCodePage(), 65001);
}

TEST_F(LocaleEnvironment, LcAllThenLcCtypeThenLang)
{
    setenv("LANG", "ja_JP.UTF-8", 1);
    setenv("LC_CTYPE", "ko_KR.UTF-8", 1);
    // LC_CTYPE outranks LANG.
    EXPECT_EQ(platform::AnsiCodePage(), 949);
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    // LC_ALL outranks both.
    EXPECT_EQ(platform::AnsiCodePage(), 950);
    setenv("LC_ALL", "", 1); // empty counts as unset
    EXPECT_EQ(platform::AnsiCodePage(), 949);
}

TEST_F(LocaleEnvironment, OverridePinsTheValuesUntilReset)
{
    setenv("LANG", "en_US.UTF-8", 1);
    // The pinned values win over LANG.
    platform::OverrideSystemLocale(936, 437, 2052);
    EXPECT_EQ(platform::AnsiCodePage(), 936);
    EXPECT_EQ(platform::OemCodePage(), 437);
    EXPECT_EQ(platform::UserDefaultLangId(), 2052);
    // Zero unpins, and the values come from LANG again.
    platform::OverrideSystemLocale(0, 0, 0);
    EXPECT_EQ(platform::AnsiCodePage(), 65001);
    EXPECT_EQ(platform::OemCodePage(), 65001);
    EXPECT_EQ(platform::UserDefaultLangId(), 1033);
}

} // namespace
