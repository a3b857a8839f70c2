/*
 * Checks the settings store and its profile wrapper by writing values through one SettingsStore,
 * then opening a second store on the same file to see what the text form kept. Each fixture test
 * gets a fresh temporary folder laid out like a config home, so path_ is exactly where the user
 * store lives when XDG_CONFIG_HOME points at it. Helpers build values of any kind and byte
 * content, including kinds and sizes the factory functions never make. Damaged, truncated,
 * non-UTF-8 and random files are put straight on disk with PutFile before a store loads them.
 */
#include "platform/settings_store.h"

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// The section most tests use; an AppProfile for company Brisvane and application Valdrin gives the
// same path from SectionKey(L"Option"), as the profile test checks.
const std::wstring kOption = L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Option";

// Builds a value with any kind and bytes, bypassing the factory functions, so tests can store
// sizes and kind numbers those never produce, such as a three-byte Dword or kind 0.
RegValue Raw(RegKind kind, std::vector<std::uint8_t> data)
{
    RegValue v;
    v.kind = kind;
    v.data = std::move(data);
    return v;
}

// Encodes each UTF-16 unit low byte first and adds no terminating NUL; callers that want NULs pass
// a std::u16string built with an explicit length, because a literal turned into a view stops at
// its first NUL.
std::vector<std::uint8_t> Utf16(std::u16string_view units)
{
    std::vector<std::uint8_t> data;
    for (char16_t u : units) {
        data.push_back(static_cast<std::uint8_t>(u & 0xFF));
        data.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return data;
}

// Bytes that differ from their neighbours, so shifted or reordered data shows: byte i is i * 37 +
// 5 cut to eight bits, e.g. 5, 42, 79 for i = 0..2 and 8 for i = 7 (264 - 256).
std::vector<std::uint8_t> Sequence(std::size_t size)
{
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(i * 37 + 5);
    return data;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Mirrors the user store's <config>/brisvane/registry.reg layout, so the XDG test can point
    // XDG_CONFIG_HOME at dir_ and have the user store land on path_.
    void SetUp() override { path_ = dir_ + "brisvane/registry.reg"; }
    // Puts raw bytes on disk as the store file, creating the brisvane folder first since a fresh
    // temporary folder lacks it; a failed assertion here ends only this helper, not the calling
    // test.
    void PutFile(const std::string& text)
    {
        ASSERT_TRUE(CreateFolders(dir_ + "brisvane"));
        ASSERT_TRUE(WriteFileAtomically(path_, text));
    }
    // Reads the store file for exact comparisons; an absent or unreadable file gives the text
    // "<missing>", which matches no expected content.
    std::string FileText() { return ReadWholeFile(path_, 1 << 24).value_or("<missing>"); }

    test_support::TempFolder folder_{"store_test"};
    // Must stay declared after folder_, since members are initialised in declaration order and
    // this one reads folder_'s path.
    std::string dir_ = folder_.Path().string() + "/"; // with a trailing "/"
    std::string path_;
};

struct NamedValue {
    std::wstring name;
    RegValue value;
};

// One value per kind and per awkward size or content, in the order ValueNames must return them:
// strings with no NUL, several NULs, an odd byte count, a line break and a lone surrogate; Dword
// data of the wrong length; kind numbers outside RegKind; an empty name, the key's default value;
// and a name holding quotes and a backslash.
std::vector<NamedValue> KindsAndSizes()
{
    return {
        {L"dword", RegValue::FromDword(0xA1B2C3D4)},
        {L"qword", RegValue::FromQword(0x0102030405060708ull)},
        {L"mainWinPlacement", Raw(RegKind::Binary, Sequence(44))},
        {L"short placement", Raw(RegKind::Binary, Sequence(40))},
        {L"empty binary", Raw(RegKind::Binary, {})},
        {L"text", RegValue::FromString(L"C:\\Go \"files\" \u68cb\u8b5c \U0001F600")},
        {L"", RegValue::FromString(L"default value")},
        {L"trailing NULs", Raw(RegKind::String, Utf16(std::u16string(u"ab\0\0\0", 5)))},
        {L"no NUL", Raw(RegKind::String, Utf16(u"abc"))},
        {L"odd size", Raw(RegKind::String, {0x41, 0x00, 0x42})},
        {L"embedded NUL", Raw(RegKind::String, Utf16(std::u16string(u"a\0b\0", 4)))},
        {L"line break", Raw(RegKind::String, Utf16(std::u16string(u"a\r\nb\0", 5)))},
        {L"lone surrogate", Raw(RegKind::String, Utf16(std::u16string(u"\xD800x\0", 3)))},
        {L"expand", Raw(RegKind::ExpandString, Utf16(std::u16string(u"%TEMP%\\x\0", 9)))},
        {L"multi", Raw(RegKind::MultiString, Utf16(std::u16string(u"a\0bc\0\0", 6)))},
        {L"dword of 3 bytes", Raw(RegKind::Dword, {1, 2, 3})},
        {L"kind 0", Raw(static_cast<RegKind>(0), {9})},
        {L"kind 0x20000", Raw(static_cast<RegKind>(0x20000), {1, 2})},
        {L"long binary", Raw(RegKind::Binary, Sequence(1000))},
        {L"name \"quoted\" \\ \u00e9", RegValue::FromDword(7)},
    };
}

// With no batch or scheduler set, each SetValue writes at once, so the file is complete when the
// first store goes out of scope; the second store sees only what the text form kept.
TEST_F(SettingsStoreTest, EveryKindAndSizeSurvivesARestartByteForByte)
{
    {
        SettingsStore store(path_);
        for (const auto& v : KindsAndSizes())
            ASSERT_TRUE(store.SetValue(kOption, v.name, v.value)) << std::string(v.name.begin(), v.name.end());
    }
    ASSERT_TRUE(FileExists(path_));
    SettingsStore reloaded(path_);
    std::vector<std::wstring> names;
    for (const auto& v : KindsAndSizes()) {
        SCOPED_TRACE(std::string(v.name.begin(), v.name.end()));
        names.push_back(v.name);
        auto got = reloaded.QueryValue(kOption, v.name);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->kind, v.value.kind);
        EXPECT_EQ(got->data, v.value.data);
    }
    // A 40-byte binary written right after a 44-byte one keeps its own length.
    EXPECT_EQ(reloaded.QueryValue(kOption, L"short placement")->data.size(), 40u);
    EXPECT_EQ(reloaded.ValueNames(kOption), names); // creation order kept

    // A second write of the loaded store gives the same file.
    std::string first = FileText();
    // Flush writes even with nothing changed, so equal text before and after shows that loading
    // and writing again reproduces the file for every entry of the table.
    ASSERT_TRUE(reloaded.Flush());
    EXPECT_EQ(FileText(), first);
}

// One batch makes one write with every change. The expected text shows the writer's rules: keys in
// name order after their hive, each ancestor as an empty section, so Batch precedes Option; values
// in creation order; the empty name as @; strings with exactly one terminating NUL quoted, with
// backslash and quote escaped, while the NUL-less "x" falls back to hex(1); a Qword as hex(b), b
// being kind 11; non-ASCII text as UTF-8; bare newline line ends.
TEST_F(SettingsStoreTest, WritesTheRegistryExportTextForm)
{
    {
        SettingsStore store(path_);
        SettingsStore::Batch batch(store);
        store.SetValue(kOption, L"Language", RegValue::FromDword(10));
        store.SetValue(kOption, L"path", RegValue::FromString(L"a\\b\"c"));
        store.SetValue(kOption, L"", RegValue::FromString(L"d"));
        store.SetValue(kOption, L"bin", RegValue::FromBinary("\x01\xff", 2));
        store.SetValue(kOption, L"q", RegValue::FromQword(1));
        store.CreateKey(L"HKEY_LOCAL_MACHINE\\Software\\Brisvane\\Valdrin");
        store.SetValue(L"HKEY_LOCAL_MACHINE\\Software\\Brisvane\\Valdrin", L"path", RegValue::FromString(L"\u68cb"));
        store.SetValue(L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Batch", L"s",
                       Raw(RegKind::String, Utf16(u"x")));
    }
    EXPECT_EQ(FileText(), "Windows Registry Editor Version 5.00\n"
                          "\n"
                          "[HKEY_CURRENT_USER\\Software]\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Brisvane]\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin]\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Batch]\n"
                          "\"s\"=hex(1):78,00\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Option]\n"
                          "\"Language\"=dword:0000000a\n"
                          "\"path\"=\"a\\\\b\\\"c\"\n"
                          "@=\"d\"\n"
                          "\"bin\"=hex:01,ff\n"
                          "\"q\"=hex(b):01,00,00,00,00,00,00,00\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software]\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Brisvane]\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Brisvane\\Valdrin]\n"
                          "\"path\"=\"\xE6\xA3\x8B\"\n\n");
}

// 92 bytes take three characters each in a hex list, far past one line, so the writer must break
// it with a comma, backslash, newline and two-space indent, the continuation form kGoodFile also
// uses, keeping every line within 80 characters.
TEST_F(SettingsStoreTest, LongHexValuesWrapAndReadBack)
{
    {
        SettingsStore store(path_);
        store.SetValue(kOption, L"CommentFont", RegValue::FromBinary(Sequence(92).data(), 92));
    }
    std::string text = FileText();
    std::size_t longest = 0, start = 0;
    // Measures each newline-terminated line; the writer ends every line, the last included, with a
    // newline.
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        longest = std::max(longest, nl - start);
    EXPECT_LE(longest, 80u);
    EXPECT_NE(text.find(",\\\n  "), std::string::npos);
    // Reads through a fresh store with the name in lower case, so the wrapped lines must rejoin
    // into the same 92 bytes.
    EXPECT_EQ(SettingsStore(path_).QueryValue(kOption, L"commentfont")->data, Sequence(92));
}

TEST_F(SettingsStoreTest, NamesAreCaseInsensitiveAndKeepTheirCase)
{
    // Lookups fold case in key paths and value names, but the first spelling given is what
    // enumeration and the file keep.
    SettingsStore store(path_);
    ASSERT_TRUE(store.SetValue(kOption, L"BoardSizeCX", RegValue::FromDword(19)));
    const std::wstring lower = L"hkey_current_user\\SOFTWARE\\brisvane\\VALDRIN\\option";
    EXPECT_TRUE(store.KeyExists(lower));
    EXPECT_EQ(store.QueryValue(lower, L"boardsizecx")->data, RegValue::FromDword(19).data);

    // Overwriting through another spelling changes the data only; the name stays BoardSizeCX.
    ASSERT_TRUE(store.SetValue(lower, L"BOARDSIZECX", RegValue::FromDword(13)));
    EXPECT_EQ(store.ValueNames(kOption), std::vector<std::wstring>{L"BoardSizeCX"});
    EXPECT_EQ(store.QueryValue(kOption, L"BoardSizeCX")->data, RegValue::FromDword(13).data);
    EXPECT_EQ(store.SubKeys(L"HKEY_CURRENT_USER\\software"), std::vector<std::wstring>{L"Brisvane"});

    ASSERT_TRUE(store.SetValue(kOption, L"\u00c9cran", RegValue::FromDword(1)));
    // Case folding reaches beyond ASCII: É and é name the same value.
    EXPECT_TRUE(store.QueryValue(kOption, L"\u00e9CRAN").has_value());

    // Subkeys enumerate in name order whatever their case.
    store.CreateKey(kOption + L"\\beta");
    store.CreateKey(kOption + L"\\Alpha");
    // ALPHA names the key Alpha already is, so it adds nothing and Alpha keeps its spelling.
    store.CreateKey(kOption + L"\\ALPHA");
    EXPECT_EQ(store.SubKeys(kOption), (std::vector<std::wstring>{L"Alpha", L"beta"}));

    // The reloaded store shows the same spellings and order, so both are kept in the file, not
    // only in memory.
    SettingsStore reloaded(path_);
    EXPECT_EQ(reloaded.SubKeys(kOption), (std::vector<std::wstring>{L"Alpha", L"beta"}));
    EXPECT_EQ(reloaded.ValueNames(lower), (std::vector<std::wstring>{L"BoardSizeCX", L"\u00c9cran"}));
}

TEST_F(SettingsStoreTest, KeysAndValuesAreCreatedAndDeleted)
{
    SettingsStore store(path_);
    const std::wstring app = L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin";
    // Creating Option also creates Valdrin and the keys above it.
    ASSERT_TRUE(store.CreateKey(kOption));
    EXPECT_TRUE(store.KeyExists(app));
    // SetValue creates the two missing levels below Option itself.
    ASSERT_TRUE(store.SetValue(kOption + L"\\Deep\\Deeper", L"x", RegValue::FromDword(1)));
    ASSERT_TRUE(store.SetValue(app, L"y", RegValue::FromDword(2)));

    // Deleting by another spelling works, so the second delete finds nothing and returns false.
    EXPECT_TRUE(store.DeleteValue(app, L"Y"));
    EXPECT_FALSE(store.DeleteValue(app, L"y"));
    EXPECT_FALSE(store.QueryValue(app, L"y").has_value());

    // Removes Option with Deep and Deeper beneath it; its parent stays.
    EXPECT_TRUE(store.DeleteKey(kOption));
    EXPECT_FALSE(store.KeyExists(kOption));
    EXPECT_FALSE(store.KeyExists(kOption + L"\\Deep\\Deeper"));
    EXPECT_FALSE(store.DeleteKey(kOption));
    EXPECT_TRUE(store.KeyExists(app));
    // A hive root cannot be deleted.
    EXPECT_FALSE(store.DeleteKey(L"HKEY_CURRENT_USER"));
    EXPECT_TRUE(store.SubKeys(app).empty());

    SettingsStore reloaded(path_);
    EXPECT_TRUE(reloaded.KeyExists(app));
    EXPECT_FALSE(reloaded.KeyExists(kOption + L"\\Deep"));

    // Paths that name no key of the two hives are refused.
    for (const wchar_t* bad : {L"", L"\\", L"HKEY_CLASSES_ROOT\\x", L"Software\\x", L"HKEY_CURRENT_USER\\a\nb"})
        EXPECT_FALSE(store.CreateKey(bad));
    // A line break is refused in a value name as in a key path, though string data may hold one,
    // as the round-trip table's line break entry shows.
    EXPECT_FALSE(store.SetValue(app, L"line\nbreak", RegValue::FromDword(1)));
}

TEST_F(SettingsStoreTest, ABatchWritesOnceAtItsEnd)
{
    SettingsStore store(path_);
    store.SetValue(kOption, L"a", RegValue::FromDword(1));
    std::string before = FileText();
    {
        // Inside the batch neither change reaches the file; at its end both are written together,
        // the delete included.
        SettingsStore::Batch batch(store);
        store.SetValue(kOption, L"b", RegValue::FromDword(2));
        store.DeleteValue(kOption, L"a");
        EXPECT_EQ(FileText(), before);
    }
    SettingsStore reloaded(path_);
    EXPECT_FALSE(reloaded.QueryValue(kOption, L"a").has_value());
    EXPECT_TRUE(reloaded.QueryValue(kOption, L"b").has_value());
}

// With a write scheduler (the program's event loop), any number of changes cost one write, made
// when the scheduled task runs; a batch still writes at its end, and nothing is lost.
TEST_F(SettingsStoreTest, ChangesAreWrittenOncePerScheduledTurn)
{
    // Stands in for the event loop: the scheduler only queues write tasks, and runQueued plays one
    // loop turn.
    std::vector<std::function<void()>> queued;
    auto runQueued = [&] {
        // Takes the queue before running it, so a task scheduled while these run waits for the
        // next call; the clear leaves the moved-from vector in a known empty state.
        auto tasks = std::move(queued);
        queued.clear();
        for (auto& task : tasks)
            task();
    };
    SettingsStore store(path_);
    store.SetValue(kOption, L"old", RegValue::FromDword(1));
    // Set after the first value, so that value is already on disk and before holds it.
    store.SetWriteScheduler([&](std::function<void()> write) { queued.push_back(std::move(write)); });
    const std::string before = FileText();

    for (std::uint32_t i = 0; i < 100; ++i)
        ASSERT_TRUE(store.SetValue(kOption, L"v" + std::to_wstring(i), RegValue::FromDword(i)));
    ASSERT_TRUE(store.DeleteValue(kOption, L"old"));
    ASSERT_TRUE(store.CreateKey(kOption + L"\\Sub"));
    // A hundred and two changes of three kinds yet one task: only the change that finds no write
    // scheduled hands one over.
    EXPECT_EQ(queued.size(), 1u);
    EXPECT_EQ(FileText(), before);
    runQueued();
    {
        SettingsStore reloaded(path_);
        EXPECT_EQ(reloaded.ValueNames(kOption).size(), 100u);
        EXPECT_TRUE(reloaded.KeyExists(kOption + L"\\Sub"));
        EXPECT_FALSE(reloaded.QueryValue(kOption, L"old").has_value());
    }

    // The next change schedules the next write; a batch ending first leaves it nothing to do.
    store.SetValue(kOption, L"after", RegValue::FromDword(7));
    // The earlier task ran and was taken out of queued, so this is a new one.
    EXPECT_EQ(queued.size(), 1u);
    {
        SettingsStore::Batch batch(store);
        store.SetValue(kOption, L"batched", RegValue::FromDword(8));
    }
    // The batch end wrote both the scheduled change and the batched one.
    const std::string afterBatch = FileText();
    EXPECT_NE(afterBatch.find("\"batched\""), std::string::npos);
    EXPECT_NE(afterBatch.find("\"after\""), std::string::npos);
    runQueued();
    // The scheduled task runs after the batch wrote everything, finds nothing waiting and leaves
    // the file as it was.
    EXPECT_EQ(FileText(), afterBatch);

    // What a scheduled write could not write stays to be written; the store may be gone by the time
    // its task runs.
    ASSERT_TRUE(std::filesystem::remove(path_));
    ASSERT_TRUE(std::filesystem::remove(dir_ + "brisvane"));
    ASSERT_TRUE(WriteFileAtomically(dir_ + "brisvane", "a file where the folder should be"));
    store.SetValue(kOption, L"pending", RegValue::FromDword(9));
    // This write fails and the change stays waiting.
    runQueued();
    ASSERT_TRUE(std::filesystem::remove(dir_ + "brisvane"));
    // With the blocking file gone, FlushIfChanged still sees the waiting change and writes it.
    EXPECT_TRUE(store.FlushIfChanged());
    EXPECT_EQ(SettingsStore(path_).QueryValue(kOption, L"pending")->data, RegValue::FromDword(9).data);
    {
        // This store is destroyed before its queued task runs; running that task below must then
        // be harmless.
        SettingsStore gone(path_);
        gone.SetWriteScheduler([&](std::function<void()> write) { queued.push_back(std::move(write)); });
        gone.SetValue(kOption, L"never", RegValue::FromDword(1));
    }
    runQueued();

    // Without a scheduler again, what waits is written at once.
    store.SetValue(kOption, L"last", RegValue::FromDword(10));
    // The change above queued a task that never runs; clearing the scheduler writes it at once.
    store.SetWriteScheduler({});
    EXPECT_EQ(SettingsStore(path_).QueryValue(kOption, L"last")->data, RegValue::FromDword(10).data);
}

// Many values in one key: found by name in any case, the rest in place after deletions.
TEST_F(SettingsStoreTest, ValuesAreFoundByNameAmongMany)
{
    SettingsStore store(path_);
    {
        // All 5000 values and the edits after them go out in one write at the batch end.
        SettingsStore::Batch batch(store);
        for (std::uint32_t i = 0; i < 5000; ++i)
            store.SetValue(kOption, L"Value" + std::to_wstring(i), RegValue::FromDword(i));
        // Deletes by spellings other than the stored ones, from the middle and from the end of the
        // list.
        store.DeleteValue(kOption, L"VALUE10");
        store.DeleteValue(kOption, L"value4999");
        // Overwrites Value20 in place, keeping its slot and spelling, while Value10, deleted
        // above, is added anew and goes last.
        store.SetValue(kOption, L"value20", RegValue::FromDword(2020));
        store.SetValue(kOption, L"Value10", RegValue::FromDword(1010));
    }
    SettingsStore reloaded(path_);
    const auto names = reloaded.ValueNames(kOption);
    // 5000 created, two deleted, one added back: 4999.
    ASSERT_EQ(names.size(), 4999u);
    EXPECT_EQ(names[9], L"Value9");
    EXPECT_EQ(names[10], L"Value11"); // deleted ones leave no gap, re-added ones come last
    EXPECT_EQ(names.back(), L"Value10");
    EXPECT_EQ(reloaded.QueryValue(kOption, L"VALUE20")->data, RegValue::FromDword(2020).data);
    EXPECT_EQ(reloaded.QueryValue(kOption, L"value4998")->data, RegValue::FromDword(4998).data);
    EXPECT_EQ(reloaded.QueryValue(kOption, L"value10")->data, RegValue::FromDword(1010).data);
    EXPECT_FALSE(reloaded.QueryValue(kOption, L"Value4999").has_value());
}

TEST_F(SettingsStoreTest, AWriteThatFailsIsReported)
{
    ASSERT_TRUE(WriteFileAtomically(dir_ + "brisvane", "a file where the folder should be"));
    SettingsStore store(path_);
    // A file named brisvane stands where the folder must go, so no write can succeed; SetValue
    // reports the failed write with false yet keeps the change in memory.
    EXPECT_FALSE(store.SetValue(kOption, L"a", RegValue::FromDword(1)));
    EXPECT_FALSE(store.Flush());
    // The change stays for this run.
    EXPECT_TRUE(store.QueryValue(kOption, L"a").has_value());
}

// A complete export with CRLF line ends and the hex continuation form; mainWinPlacement holds 20
// bytes on its first line and 24 on the second, 44 in all.
const char kGoodFile[] = "Windows Registry Editor Version 5.00\r\n"
                         "\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Option]\r\n"
                         "\"Language\"=dword:00000002\r\n"
                         "\"path\"=\"c:\\\\go\"\r\n"
                         "\"mainWinPlacement\"=hex:2c,00,00,00,00,00,00,00,01,00,00,00,ff,ff,ff,ff,ff,ff,ff,ff,\\\r\n"
                         "  ff,ff,ff,ff,ff,ff,ff,ff,10,00,00,00,20,00,00,00,30,00,00,00,40,00,00,00\r\n"
                         "\"last\"=dword:00000009\r\n";

TEST_F(SettingsStoreTest, ATruncatedFileLoadsWhatIsComplete)
{
    const std::string good = kGoodFile;
    const std::size_t languageEnd = good.find("\r\n\"path\"");
    const std::size_t placementEnd = good.find("\r\n\"last\"");
    // Tries every prefix of kGoodFile, from empty to whole.
    for (std::size_t cut = 0; cut <= good.size(); ++cut) {
        SCOPED_TRACE(cut);
        PutFile(good.substr(0, cut));
        SettingsStore store(path_);
        auto language = store.QueryValue(kOption, L"Language");
        // A cut at or past the CRLF ending the Language line leaves all eight digits; any earlier
        // cut must drop the value.
        if (cut >= languageEnd) {
            ASSERT_TRUE(language.has_value());
            EXPECT_EQ(language->data, RegValue::FromDword(2).data);
        } else {
            EXPECT_FALSE(language.has_value()); // a cut dword never reads as a smaller number
        }
        auto placement = store.QueryValue(kOption, L"mainWinPlacement");
        // Before this point the hex list is incomplete: a store may keep a shorter value or none,
        // but never the full 44 bytes.
        if (cut >= placementEnd) {
            EXPECT_EQ(placement->data.size(), 44u);
        } else if (placement) {
            EXPECT_LT(placement->data.size(), 44u);
        }
        // At full length the value after the wrapped list loads too, so the continuation line does
        // not swallow the next one.
        if (cut == good.size()) {
            EXPECT_EQ(store.QueryValue(kOption, L"last")->data, RegValue::FromDword(9).data);
        }
    }
}

TEST_F(SettingsStoreTest, GarbledLinesAreSkippedAndTheOriginalIsKeptAside)
{
    // Each bad line fails a different way: a one-digit dword, single-digit hex, an unknown kind,
    // an unclosed string, an empty value, an unquoted name; a key line without its closing bracket
    // and a key in another hive leave the lines after them with no key; a line of bytes that are
    // not UTF-8 is dropped; ok3 appears twice and the later one wins.
    const std::string garbled = "Windows Registry Editor Version 5.00\n"
                                "[HKEY_CURRENT_USER\\Software\\A]\n"
                                "\"ok1\"=dword:00000001\n"
                                "\"bad dword\"=dword:1\n"
                                "\"bad hex\"=hex:1,2\n"
                                "\"bad kind\"=hex(zz):01\n"
                                "\"open string\"=\"abc\n"
                                "\"no value\"=\n"
                                "no quotes=dword:00000001\n"
                                "\"ok2\"=\"two\"\n"
                                "[HKEY_CURRENT_USER\\Software\\A\n"
                                "\"lost too\"=dword:00000002\n"
                                "[HKEY_CLASSES_ROOT\\B]\n"
                                "\"lost\"=dword:00000003\n"
                                "\xff\xfe garbage \x80\x81\n"
                                "[HKEY_CURRENT_USER\\Software\\C]\n"
                                "\"ok3\"=hex(b):03,00,00,00,00,00,00,00\n"
                                "\"ok3\"=hex(b):04,00,00,00,00,00,00,00\n";
    PutFile(garbled);
    SettingsStore store(path_);
    const std::wstring a = L"HKEY_CURRENT_USER\\Software\\A";
    // Values under a broken key line belong to no known key: they are skipped, not put into A.
    EXPECT_EQ(store.ValueNames(a), (std::vector<std::wstring>{L"ok1", L"ok2"}));
    EXPECT_EQ(store.QueryValue(L"HKEY_CURRENT_USER\\Software\\C", L"ok3")->data, RegValue::FromQword(4).data);
    // Only A and C: the HKEY_CLASSES_ROOT key and the unclosed key line create nothing.
    EXPECT_EQ(store.SubKeys(L"HKEY_CURRENT_USER\\Software"), (std::vector<std::wstring>{L"A", L"C"}));

    // The first rewrite keeps the damaged file beside the store.
    ASSERT_TRUE(store.SetValue(a, L"new", RegValue::FromDword(5)));
    EXPECT_EQ(ReadWholeFile(path_ + ".damaged", 1 << 20), garbled);
    SettingsStore reloaded(path_);
    // The new value goes after the values that survived.
    EXPECT_EQ(reloaded.ValueNames(a), (std::vector<std::wstring>{L"ok1", L"ok2", L"new"}));
}

// Bytes that are not UTF-8 would come back changed from a rewrite: the file is kept aside first.
TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsKeptAsideBeforeTheFirstRewrite)
{
    // A UTF-16LE file behind its FF FE byte order mark, whose string holds a lone surrogate that
    // UTF-8 cannot carry.
    std::string utf16 = "\xff\xfe";
    for (const char16_t unit : std::u16string(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                              u"[HKEY_CURRENT_USER\\Software\\A]\r\n\"s\"=\"x\xD800y\"\r\n")) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    // Each case holds bytes a UTF-8 reading would not keep: a Latin-1 byte, an overlong encoding,
    // an encoded surrogate, and the UTF-16 text above.
    const std::string cases[] = {
        std::string(kGoodFile) + "\"latin1\"=\"caf\xe9\"\r\n",
        std::string(kGoodFile) + "\"overlong\"=\"\xc0\xaf\"\r\n",
        std::string(kGoodFile) + "\"surrogate\"=\"\xed\xa0\x80\"\r\n",
        utf16,
    };
    for (const auto& bytes : cases) {
        // The last 12 bytes tell the cases apart, as three of them start with kGoodFile.
        SCOPED_TRACE(bytes.substr(bytes.size() - 12));
        // Clears the previous case's copy, so each check sees only this case's.
        std::filesystem::remove(path_ + ".damaged");
        PutFile(bytes);
        SettingsStore store(path_);
        ASSERT_TRUE(store.SetValue(kOption, L"new", RegValue::FromDword(5)));
        EXPECT_EQ(ReadWholeFile(path_ + ".damaged", 1 << 20), bytes);
    }
    // Valid UTF-8 with two- and four-byte sequences reads back unchanged, so no copy is made.
    PutFile(std::string(kGoodFile) + "\"utf8\"=\"caf\xc3\xa9 \xf0\x9f\x98\x80\"\r\n");
    SettingsStore store(path_);
    // Removed after loading and before the write, so a copy found afterwards could only come from
    // that write.
    std::filesystem::remove(path_ + ".damaged");
    ASSERT_TRUE(store.SetValue(kOption, L"new", RegValue::FromDword(5)));
    EXPECT_FALSE(std::filesystem::exists(path_ + ".damaged"));
}

TEST_F(SettingsStoreTest, RandomBytesNeverBreakTheLoader)
{
    // A fixed seed makes every run insert the same characters. Odd rounds corrupt kGoodFile, even
    // ones build from nothing; whatever loads must flush and reload to the same subkeys.
    std::mt19937 random(12345);
    // Mostly pieces of the export syntax, so damaged lines come close to valid ones, plus
    // multi-byte text, a 0xff byte and line breaks.
    const std::string alphabet = "[]\"\\=@:,(){}-;hexdwordHKEY_CURRENT_USER0123456789abcdef \r\n\t\xE6\xA3\x8B\xff";
    for (int round = 0; round < 300; ++round) {
        std::string text = round % 2 ? std::string(kGoodFile) : std::string();
        // Up to 399 insertions, each at a random position, the end included.
        std::size_t n = random() % 400;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), alphabet[random() % alphabet.size()]);
        }
        PutFile(text);
        SettingsStore store(path_);
        (void)store.SubKeys(L"HKEY_CURRENT_USER");
        EXPECT_TRUE(store.Flush());
        SettingsStore again(path_); // what we write always reads back
        EXPECT_EQ(again.SubKeys(L"HKEY_CURRENT_USER"), store.SubKeys(L"HKEY_CURRENT_USER"));
    }
}

TEST_F(SettingsStoreTest, ARegistryExportInUtf16IsRead)
{
    std::string utf8 = kGoodFile;
    // kGoodFile is all ASCII, so a zero after each byte makes it UTF-16LE, behind the FF FE byte
    // order mark.
    std::string utf16 = "\xff\xfe";
    for (char c : utf8) {
        utf16 += c;
        utf16 += '\0';
    }
    PutFile(utf16);
    SettingsStore store(path_);
    EXPECT_EQ(store.QueryValue(kOption, L"path")->AsString(), L"c:\\go");
    EXPECT_EQ(store.QueryValue(kOption, L"mainWinPlacement")->data.size(), 44u);
}

TEST_F(SettingsStoreTest, TheUserStoreFollowsXdgConfigHome)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copies the old value, since setenv may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    // Reload makes the user store take its path from the new XDG_CONFIG_HOME; otherwise the store
    // loaded on first use would keep its earlier file.
    SettingsStore::User().Reload();
    EXPECT_TRUE(SettingsStore::User().SetValue(kOption, L"Language", RegValue::FromDword(1)));
    EXPECT_TRUE(FileExists(path_));
    EXPECT_EQ(SettingsStore(path_).QueryValue(kOption, L"Language")->data, RegValue::FromDword(1).data);

    // Restores the variable and reloads, so the user store leaves this test's temporary folder for
    // later tests.
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    SettingsStore::User().Reload();
}

TEST(RegValueTest, StringsAreUtf16WithOneNul)
{
    auto v = RegValue::FromString(L"a\U0001F600");
    EXPECT_EQ(v.kind, RegKind::String);
    // The emoji becomes a surrogate pair, each unit low byte first, followed by two zero bytes for
    // the single NUL.
    EXPECT_EQ(v.data, (std::vector<std::uint8_t>{0x61, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
    EXPECT_EQ(v.AsString(), L"a\U0001F600");
    // Even the empty string carries its NUL.
    EXPECT_EQ(RegValue::FromString(L"").data.size(), 2u);
    // AsString stops at the first NUL whatever the string kind.
    EXPECT_EQ(Raw(RegKind::ExpandString, Utf16(std::u16string(u"ab\0cd", 5))).AsString(), L"ab");
    // It reads Binary data too; 41 00 is the unit A, and the odd last byte, half a unit, is
    // dropped.
    EXPECT_EQ(Raw(RegKind::Binary, {0x41, 0x00, 0x42}).AsString(), L"A");
}

TEST_F(SettingsStoreTest, ProfileFunctionsUseTheApplicationKey)
{
    SettingsStore store(path_);
    AppProfile profile(L"Brisvane", L"Valdrin", store);
    // SectionKey joins HKEY_CURRENT_USER\Software, company, application and section.
    EXPECT_EQ(profile.SectionKey(L"Option"), kOption);

    EXPECT_EQ(profile.GetInt(L"Option", L"Language", -1), -1);
    // A negative int is stored as a Dword and comes back negative.
    ASSERT_TRUE(profile.WriteInt(L"Option", L"Language", -5));
    EXPECT_EQ(profile.GetInt(L"option", L"language", -1), -5);
    EXPECT_EQ(store.QueryValue(kOption, L"Language")->kind, RegKind::Dword);

    struct Case {
        RegValue stored;
        int expected;
    } cases[] = {
        {RegValue::FromString(L" 42"), 42}, {RegValue::FromString(L"-7x"), -7},
        {RegValue::FromString(L""), 99},    {RegValue::FromBinary("\x05\x00\x00\x00", 4), 5},
        {RegValue::FromQword(5), 99},       {RegValue::FromBinary("\x05", 1), 99},
    };
    // GetInt reads a string's leading number, skipping a leading space and stopping at the first
    // other character, and a Binary of exactly four bytes; an empty string, a Qword and a one-byte
    // Binary give the default.
    for (const auto& c : cases) {
        store.SetValue(kOption, L"n", c.stored);
        EXPECT_EQ(profile.GetInt(L"Option", L"n", 99), c.expected);
    }

    EXPECT_EQ(profile.GetString(L"Batch", L"dstPath", L"none"), L"none");
    ASSERT_TRUE(profile.WriteString(L"Batch", L"dstPath", L"/home/go"));
    EXPECT_EQ(profile.GetString(L"BATCH", L"DSTPATH", L"none"), L"/home/go");

    // A missing entry gives no value, not an empty vector.
    EXPECT_FALSE(profile.GetBinary(L"Option", L"CommentFont").has_value());
    auto font = Sequence(92);
    ASSERT_TRUE(profile.WriteBinary(L"Option", L"CommentFont", font.data(), font.size()));
    // Reading through a second store shows the profile writes reached the file.
    SettingsStore reloaded(path_);
    AppProfile again(L"Brisvane", L"Valdrin", reloaded);
    EXPECT_EQ(again.GetBinary(L"Option", L"CommentFont"), font);
    EXPECT_EQ(reloaded.QueryValue(kOption, L"CommentFont")->kind, RegKind::Binary);
    EXPECT_EQ(again.GetString(L"Batch", L"dstPath", L""), L"/home/go");
}

} // namespace
} // namespace platform
