/*
 * Tests RegKey and the profile binary functions against a settings store backed by a file in a
 * temporary folder. The fixture opens the option key in SetUp. Put writes raw values straight into
 * the store, bypassing RegKey, so a test can plant values of any kind and size and check what the
 * getters make of them. The setter test reads the file back through a second store to see what
 * actually reached it.
 */
#include "viewer/model/reg_key.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/model/options_test_support.h"

namespace {

using platform::RegKind;
using platform::RegValue;

constexpr wchar_t kKey[] = L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Option";

// Builds a value with any kind and any bytes, including sizes that the typed constructors would
// not produce.
RegValue Raw(RegKind kind, std::vector<std::uint8_t> bytes)
{
    RegValue value;
    value.kind = kind;
    value.data = std::move(bytes);
    return value;
}

struct RegKeyTest : testing::Test {
    options_test::TempFolder temp;
    platform::SettingsStore store{temp / "registry.reg"};
    RegKey key{store};

    // Every test starts with the key open, and a failed open stops the test in SetUp.
    void SetUp() override { ASSERT_TRUE(key.Open(kKey)); }
    void Put(const wchar_t* name, RegValue value) { ASSERT_TRUE(store.SetValue(kKey, name, value)); }
};

} // namespace

TEST_F(RegKeyTest, DwordOnlyFromValuesOfExactlyFourBytes)
{
    struct Case {
        const char* what;
        RegValue stored;
        DWORD expected;
    };
    // Only the length decides: a 4-byte binary or string is read as a number, with 2A 01 00 00
    // giving 298. An 8-byte qword, 3 bytes or no bytes give the default 77.
    const Case cases[] = {
        {"dword", RegValue::FromDword(123456), 123456},
        {"4-byte binary", Raw(RegKind::Binary, {0x2A, 0x01, 0x00, 0x00}), 298},
        {"4-byte string", Raw(RegKind::String, {'7', 0, 0, 0}), 0x37},
        {"negative", RegValue::FromDword(0xFFFFFFFB), 0xFFFFFFFB},
        {"8-byte qword", RegValue::FromQword(5), 77},
        {"3-byte binary", Raw(RegKind::Binary, {1, 2, 3}), 77},
        {"empty", Raw(RegKind::Dword, {}), 77},
    };
    for (const Case& c : cases) {
        Put(L"value", c.stored);
        EXPECT_EQ(key.GetDword(L"value", 77), c.expected) << c.what;
    }
    EXPECT_EQ(key.GetDword(L"missing", 77), 77u);

    // GetBool follows GetDword: 2 counts as true and a 4-byte 0 as false. An 8-byte zero is not 4
    // bytes long, so the default true comes back.
    Put(L"flag", RegValue::FromDword(2));
    EXPECT_TRUE(key.GetBool(L"flag", false));
    Put(L"flag", RegValue::FromDword(0));
    EXPECT_FALSE(key.GetBool(L"flag", true));
    Put(L"flag", RegValue::FromQword(0));
    EXPECT_TRUE(key.GetBool(L"flag", true));
    EXPECT_FALSE(key.GetBool(L"missing", false));
}

TEST_F(RegKeyTest, StringUpToTheFirstNulWithinTheStoredSize)
{
    struct Case {
        const char* what;
        RegValue stored;
        std::wstring expected;
    };
    // Units are read up to the first NUL whatever the kind, so the expand string stops at "x". A
    // dword 0x00620061, stored as 61 00 62 00, reads as "ab". A trailing odd byte is dropped, a
    // single byte gives an empty text, and a surrogate pair becomes one character.
    const Case cases[] = {
        {"terminated", RegValue::FromString(L"board.bmp"), L"board.bmp"},
        {"trailing NULs", Raw(RegKind::String, {'a', 0, 'b', 0, 0, 0, 0, 0, 0, 0}), L"ab"},
        {"expand kind", Raw(RegKind::ExpandString, {'x', 0, 0, 0, 'y', 0, 0, 0}), L"x"},
        {"binary kind", Raw(RegKind::Binary, {'o', 0, 'k', 0}), L"ok"},
        {"7 bytes, no NUL", Raw(RegKind::String, {'a', 0, 'b', 0, 'c', 0, 'd'}), L"abc"},
        {"1 byte", Raw(RegKind::String, {'a'}), L""},
        {"empty", Raw(RegKind::String, {}), L""},
        {"surrogate pair", Raw(RegKind::String, {0x3C, 0xD8, 0x00, 0xDF, 0, 0}), L"\U0001F300"},
        {"dword", RegValue::FromDword(0x00620061), L"ab"},
    };
    for (const Case& c : cases) {
        Put(L"text", c.stored);
        EXPECT_EQ(key.GetString(L"text", L"default"), c.expected) << c.what;
    }
    EXPECT_EQ(key.GetString(L"missing", L"default"), L"default");
}

TEST_F(RegKeyTest, BinaryOnlyWhenTheSizeMatches)
{
    WINDOWPLACEMENT placement{};
    placement.showCmd = 9;
    std::vector<std::uint8_t> stored(44, 0x11);
    // 40 bytes do not match the 44-byte structure, so nothing is copied and showCmd stays 9.
    Put(L"placement", Raw(RegKind::Binary, std::vector<std::uint8_t>(40, 0x22)));
    EXPECT_FALSE(key.GetBinary(L"placement", &placement, sizeof placement));
    EXPECT_EQ(placement.showCmd, 9u); // unchanged

    // Once the sizes match, every byte is copied, so showCmd becomes four 0x11 bytes.
    Put(L"placement", Raw(RegKind::Binary, stored));
    EXPECT_TRUE(key.GetBinary(L"placement", &placement, sizeof placement));
    EXPECT_EQ(placement.showCmd, 0x11111111u);
    EXPECT_FALSE(key.GetBinary(L"missing", &placement, sizeof placement));

    std::vector<std::uint8_t> bytes;
    RegKind kind = RegKind::Dword;
    // QueryBytes overwrites the kind passed in and returns the bytes whatever their size.
    ASSERT_TRUE(key.QueryBytes(L"placement", bytes, kind));
    EXPECT_EQ(kind, RegKind::Binary);
    EXPECT_EQ(bytes, stored);
    EXPECT_FALSE(key.QueryBytes(L"missing", bytes, kind));
}

TEST_F(RegKeyTest, SettersWriteTheirKindsAndSizes)
{
    ASSERT_TRUE(key.SetDword(L"number", 0xCC0000));
    ASSERT_TRUE(key.SetBool(L"flag", true));
    ASSERT_TRUE(key.SetString(L"text", L"CR"));
    ASSERT_TRUE(key.SetString(L"empty", L""));
    ASSERT_TRUE(key.SetString(L"wide", L"\U0001F300"));
    LOGFONTW font{};
    ASSERT_TRUE(key.SetBinary(L"font", &font, sizeof font));

    struct Case {
        const wchar_t* name;
        RegKind kind;
        std::vector<std::uint8_t> bytes;
    };
    // Dwords come out little-endian and strings as UTF-16 units plus one NUL. An empty text is
    // just two NUL bytes, and a surrogate pair is four bytes plus the NUL. Binary values come out
    // exactly as given.
    const Case cases[] = {
        {L"number", RegKind::Dword, {0x00, 0x00, 0xCC, 0x00}},
        {L"flag", RegKind::Dword, {1, 0, 0, 0}},
        {L"text", RegKind::String, {'C', 0, 'R', 0, 0, 0}},
        {L"empty", RegKind::String, {0, 0}},
        {L"wide", RegKind::String, {0x3C, 0xD8, 0x00, 0xDF, 0, 0}},
        {L"font", RegKind::Binary, std::vector<std::uint8_t>(92, 0)},
    };
    // A fresh store reads what reached the file.
    platform::SettingsStore reread(temp / "registry.reg");
    for (const Case& c : cases) {
        auto value = reread.QueryValue(kKey, c.name);
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->kind, c.kind) << c.name;
        EXPECT_EQ(value->data, c.bytes) << c.name;
    }
}

TEST_F(RegKeyTest, OpenCreatesTheKeyAndAClosedKeyGivesDefaults)
{
    EXPECT_TRUE(store.KeyExists(kKey));
    // The key opened in SetUp was also created in the file, as a second store over the same file
    // shows.
    EXPECT_TRUE(platform::SettingsStore(temp / "registry.reg").KeyExists(kKey));

    Put(L"number", RegValue::FromDword(5));
    // After Close, every getter gives its default and a setter writes nothing to the store.
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(key.GetDword(L"number", 9), 9u);
    EXPECT_EQ(key.GetString(L"number", L"d"), L"d");
    std::uint32_t buffer = 0;
    EXPECT_FALSE(key.GetBinary(L"number", &buffer, 4));
    EXPECT_FALSE(key.SetDword(L"other", 1));
    EXPECT_FALSE(store.QueryValue(kKey, L"other"));

    // A path the store cannot create makes Open return false and leaves the key closed.
    EXPECT_FALSE(key.Open(L"NOT_A_HIVE\\Software"));
    EXPECT_FALSE(key.IsOpen());
}

TEST_F(RegKeyTest, ProfileBinaryFitsTheBufferOrFails)
{
    platform::AppProfile profile(L"Brisvane", L"Valdrin", store);
    std::vector<std::uint8_t> font(92, 0x41);
    // The profile functions reach the same key the fixture opened, through the section path built
    // from the profile.
    ASSERT_TRUE(WriteProfileBinary(profile, L"Option", L"CommentFont", font.data(), font.size()));
    auto stored = store.QueryValue(kKey, L"CommentFont");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, RegKind::Binary);
    EXPECT_EQ(stored->data, font);

    std::vector<std::uint8_t> buffer(92, 0);
    std::size_t size = buffer.size();
    EXPECT_TRUE(ReadProfileBinary(profile, L"Option", L"CommentFont", buffer.data(), size));
    EXPECT_EQ(size, 92u);
    EXPECT_EQ(buffer, font);

    // 93 bytes exceed the 92-byte buffer, so the read fails and the buffer keeps its earlier
    // bytes.
    Put(L"CommentFont", Raw(RegKind::Binary, std::vector<std::uint8_t>(93, 0x42)));
    size = buffer.size();
    EXPECT_FALSE(ReadProfileBinary(profile, L"Option", L"CommentFont", buffer.data(), size));
    EXPECT_EQ(buffer, font);

    Put(L"CommentFont", Raw(RegKind::Binary, {1, 2, 3}));
    size = buffer.size();
    // A shorter value succeeds, sets size to 3 and leaves the rest of the buffer as it was.
    EXPECT_TRUE(ReadProfileBinary(profile, L"Option", L"CommentFont", buffer.data(), size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 0x41); // the rest stays

    size = buffer.size();
    EXPECT_FALSE(ReadProfileBinary(profile, L"Option", L"Missing", buffer.data(), size));
}
