/*
 * Tests how Options reads and writes valdrinopt.xml. Each test points Options at the fixture's
 * temporary install folder, writes the file or plants bytes in it, and reads them back into fresh
 * Options the way start-up does. Messages go to the recording port, so a test can check that a
 * file is reported once or not at all. The shipped resources file is what a missing or damaged
 * file falls back to, and a save must write its bytes back unchanged.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/run_as_nobody.h"
#include "viewer/model/options.h"
#include "viewer/model/options_test_support.h"
#include "viewer/model/sxml.h"

namespace {

using options_test::kAcceleratorMessage;
using options_test::OptionsStorageFixture;
using options_test::ReadBytes;
using options_test::WriteBytes;

// Builds a shortcut with the ACCEL fields in their order: flags, key, command. The casts let the
// test tables use plain int literals.
ACCEL Accel(int flags, int key, int cmd)
{
    return ACCEL{static_cast<BYTE>(flags), static_cast<WORD>(key), static_cast<WORD>(cmd)};
}

bool operator==(const ACCEL& a, const ACCEL& b)
{
    return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}

struct OptionsXmlTest : OptionsStorageFixture {
    Options options;

    // Points XmlFilePath at the fixture's install folder, so every write lands at XmlPath().
    OptionsXmlTest() { options.installFolder = platform::utf::Utf8ToWide(installDir); }

    // The file's shortcuts and recent files in fresh options, as start-up reads them.
    bool ReadBack(Options& into)
    {
        // Only the folder is copied, so whatever the table and the recent list hold afterwards
        // came from the file.
        into.installFolder = options.installFolder;
        return into.ReadXmlFile();
    }
    std::vector<std::string> Names(const Options& from) const
    {
        std::vector<std::string> names;
        for (const RecentFileItem& item : from.recentFileItemList.GetItems())
            names.push_back(platform::utf::WideToUtf8(item.name));
        return names;
    }
};

const std::filesystem::path kShippedFile =
    std::filesystem::path(__FILE__).parent_path() / "../../resources/valdrinopt.xml";

} // namespace

TEST_F(OptionsXmlTest, WritesTheExactLayoutAndReadsItBack)
{
    options.shortcutTable.entries.push_back(Accel(FVIRTKEY | FCONTROL | FSHIFT, VK_F5, 32914));
    // The play path is written as the child indices followed by the node index: {1,0} and 3 give
    // 1,0,3. The name is written in upper case, yet Lookup with the lower-case name still finds it
    // below.
    options.recentFileItemList.Remember(L"/home/go/a.sgf", PlayPath{{1, 0}, 3});
    ASSERT_TRUE(options.WriteXmlFile());
    EXPECT_EQ(ReadBytes(XmlPath()), "<ValdrinOptions>\r\n"
                                    "<AccTable>\r\n"
                                    "<Acc>\r\n"
                                    "<Command>32914</Command><Key>Ctrl+Shift+F5</Key></Acc>\r\n"
                                    "</AccTable>\r\n"
                                    "<RecentFileList>\r\n"
                                    "<File>\r\n"
                                    "<FileName>/HOME/GO/A.SGF</FileName><PlayPath>1,0,3</PlayPath></File>\r\n"
                                    "</RecentFileList>\r\n"
                                    "</ValdrinOptions>\r\n");

    Options back;
    EXPECT_TRUE(ReadBack(back));
    EXPECT_TRUE(port.shown.empty());
    ASSERT_EQ(back.shortcutTable.entries.size(), 1u);
    EXPECT_TRUE(back.shortcutTable.entries[0] == options.shortcutTable.entries[0]);
    EXPECT_EQ(Names(back), std::vector<std::string>{"/HOME/GO/A.SGF"});
    PlayPath path;
    ASSERT_TRUE(back.recentFileItemList.Lookup(L"/home/go/a.sgf", path));
    EXPECT_EQ(path, (PlayPath{{1, 0}, 3}));
}

TEST_F(OptionsXmlTest, FileNamesWithMarkupCharactersRoundTrip)
{
    // Markup characters, both kinds of quote, a name that already looks like a character
    // reference, and non-ASCII characters that pass through UTF-8.
    const std::vector<std::wstring> paths = {L"/GO/A<B>.SGF", L"/GO/R&D.SGF", L"/GO/&#60;.SGF",
                                             L"/GO/\"QUOTED\" 'ONE'.SGF", L"/GO/\u68CB\u8B5C \u00E9.SGF"};
    for (const std::wstring& path : paths)
        options.recentFileItemList.Remember(path, PlayPath{{}, 4});
    ASSERT_TRUE(options.WriteXmlFile());
    std::string written = ReadBytes(XmlPath());
    // The '&' of the literal &#60; is escaped to &#38;, so the name reads back as the text &#60;
    // and not as '<'.
    EXPECT_NE(written.find("<FileName>/GO/&#38;#60;.SGF</FileName>"), std::string::npos);
    EXPECT_NE(written.find("<FileName>/GO/A&#60;B&#62;.SGF</FileName>"), std::string::npos);

    Options back;
    ASSERT_TRUE(ReadBack(back));
    std::vector<std::wstring> names;
    for (const RecentFileItem& item : back.recentFileItemList.GetItems())
        names.push_back(item.name);
    EXPECT_EQ(names, paths);

    // Files written before '&' was escaped still read: a plain '&' is copied.
    WriteBytes(XmlPath(), "<ValdrinOptions><AccTable></AccTable><RecentFileList>"
                          "<File><FileName>/GO/R&D &#60;1&#62;.SGF</FileName><PlayPath>0</PlayPath></File>"
                          "</RecentFileList></ValdrinOptions>");
    Options old;
    ASSERT_TRUE(ReadBack(old));
    // The references decode to '<' and '>', and the bare '&' stays as it is.
    EXPECT_EQ(Names(old), std::vector<std::string>{"/GO/R&D <1>.SGF"});

    // A damaged play path that decodes to markup is written so that the next start still reads the file.
    WriteBytes(XmlPath(), "<ValdrinOptions><AccTable></AccTable><RecentFileList>"
                          "<File><FileName>/B.SGF</FileName><PlayPath>1&#60;/PlayPath&#62;2</PlayPath></File>"
                          "</RecentFileList></ValdrinOptions>");
    Options damaged;
    ASSERT_TRUE(ReadBack(damaged));
    ASSERT_TRUE(damaged.WriteXmlFile());
    Options next;
    ASSERT_TRUE(ReadBack(next));
    ASSERT_EQ(next.recentFileItemList.Size(), 1u);
    // The decoded play path is escaped again when written, so its markup-like text survives a
    // second read.
    EXPECT_EQ(next.recentFileItemList.GetItems().front().playPath, "1</PlayPath>2");
}

TEST_F(OptionsXmlTest, KeyTextsAndCommands)
{
    struct Case {
        const char* acc;
        bool kept;
        ACCEL accel;
    };
    // Tag names and key names match without regard to case, and spaces around the key parts are
    // skipped. A missing Command reads as 0, and 98304 keeps only its low 16 bits: 98304 − 65536 =
    // 32768. A key text that gives key 0 drops the entry.
    const Case cases[] = {
        {"<Command>32914</Command><Key>Ctrl+Shift+F5</Key>", true, Accel(FVIRTKEY | FCONTROL | FSHIFT, VK_F5, 32914)},
        {"<Command>32914</Command><Key>ctrl+shift+f5</Key>", true, Accel(FVIRTKEY | FCONTROL | FSHIFT, VK_F5, 32914)},
        {"<command>1</command><KEY> Alt + pagedown </KEY >", true, Accel(FVIRTKEY | FALT, VK_NEXT, 1)},
        {"<Key>F2 F3</Key>", true, Accel(FVIRTKEY, VK_F3, 0)},                       // no command: 0; the last key wins
        {"<Command>98304</Command><Key>A</Key>", true, Accel(FVIRTKEY, 'A', 32768)}, // truncated to 16 bits
        {"<Command>5</Command><Key>Ctrl</Key>", false, {}},
        {"<Command>5</Command><Key>Ctrl+Foo</Key>", false, {}},
        {"<Command>5</Command>", false, {}},
    };
    for (const Case& c : cases) {
        WriteBytes(XmlPath(), std::string("<ValdrinOptions>\r\n<AccTable>\r\n<Acc>\r\n") + c.acc +
                                  "</Acc>\r\n</AccTable>\r\n</ValdrinOptions>\r\n");
        Options back;
        // Every case has an AccTable, so the file loads even when its only entry is dropped.
        EXPECT_TRUE(ReadBack(back)) << c.acc;
        ASSERT_EQ(back.shortcutTable.entries.size(), c.kept ? 1u : 0u) << c.acc;
        if (c.kept) {
            const ACCEL& got = back.shortcutTable.entries[0];
            EXPECT_TRUE(got == c.accel) << c.acc << ": " << int(got.fVirt) << " " << got.key << " " << got.cmd;
        }
    }
    EXPECT_TRUE(port.shown.empty());
}

TEST_F(OptionsXmlTest, MissingOrDamagedFilesGiveTheShippedShortcuts)
{
    const std::string shipped = ReadBytes(kShippedFile.string());
    ASSERT_FALSE(shipped.empty());
    // The same 19 shortcuts are checked entry by entry in
    // ShippedFileLoadsAndIsWrittenBackUnchanged.
    const std::size_t shippedCount = 19;

    // Missing: message 60197 once, the shipped shortcuts, and the save at exit writes them.
    {
        Options missing;
        // A missing file is not a failure, so Load returns true; the message is the English text
        // of 60197.
        EXPECT_TRUE(missing.Load(store));
        ASSERT_EQ(port.shown.size(), 1u);
        EXPECT_EQ(port.shown[0].text, kAcceleratorMessage);
        EXPECT_EQ(port.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(missing.shortcutTable.entries.size(), shippedCount);
        EXPECT_EQ(missing.recentFileItemList.Size(), 0u);
        ASSERT_TRUE(missing.Save(store));
        // Writing the shipped shortcuts reproduces the shipped file byte for byte.
        EXPECT_EQ(ReadBytes(XmlPath()), shipped);
        EXPECT_FALSE(std::filesystem::exists(XmlPath() + ".damaged"));
    }

    // A file that exists but does not load is kept once as valdrinopt.xml.damaged, the user is told
    // once, and the save at exit writes the shipped shortcuts (with what recent files it held).
    std::string deep;
    // Holds 100000 nested open tags, none of them closed; the test expects the parser to reject
    // this.
    for (int i = 0; i < 100000; ++i)
        deep += "<AccTable>";
    std::string huge = shipped;
    // Padded with spaces to 20,971,520 bytes, past the 16,777,216-byte read limit. The read
    // returns no bytes but does not report the file as missing, so Load still returns true.
    huge.resize(20u << 20, ' ');
    // Well formed, but with no AccTable: the shortcuts fall back to the shipped ones while its
    // recent file is still read.
    const std::string recentOnly = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Other>\r\n<RecentFileList>\r\n"
                                   "<File>\r\n<FileName>/A.SGF</FileName><PlayPath>2,5</PlayPath></File>\r\n"
                                   "</RecentFileList>\r\n</Other>\r\n";
    const struct {
        const char* what;
        std::string bytes;
        bool loaded; // Load's result: false only for a file read but not well formed
        std::vector<std::string> recent;
    } cases[] = {
        {"truncated", shipped.substr(0, shipped.size() / 2), false, {}},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, {}},
        {"empty", "", false, {}},
        {"a comment",
         "<ValdrinOptions>\r\n<!-- shortcuts -->\r\n<AccTable>\r\n</AccTable>\r\n</ValdrinOptions>\r\n",
         false,
         {}},
        {"too deep", deep, false, {}},
        {"too large", huge, true, {}},
        {"no shortcut table", recentOnly, true, {"/A.SGF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        port.shown.clear();
        // Removed so that the kept copy checked below holds only this case's bytes.
        std::filesystem::remove(XmlPath() + ".damaged");
        WriteBytes(XmlPath(), c.bytes);
        Options damaged;
        EXPECT_EQ(damaged.Load(store), c.loaded);
        // Each unloadable file is reported exactly once, with a warning that names the kept copy.
        ASSERT_EQ(port.shown.size(), 1u);
        EXPECT_NE(port.shown[0].text.find(L"valdrinopt.xml.damaged"), std::wstring::npos);
        EXPECT_EQ(port.shown[0].icon, MessageIcon::Warning);
        // The kept copy holds the file's bytes unchanged, even for the empty file.
        EXPECT_EQ(ReadBytes(XmlPath() + ".damaged"), c.bytes);
        EXPECT_EQ(damaged.shortcutTable.entries.size(), shippedCount);
        EXPECT_EQ(Names(damaged), c.recent);
        // The save replaces the damaged file with the shipped shortcuts and any recent files that
        // were read.
        ASSERT_TRUE(damaged.Save(store));

        Options next;
        EXPECT_TRUE(next.Load(store));
        // The saved file loads cleanly, so the second start adds no message and leaves the kept
        // copy alone.
        EXPECT_EQ(port.shown.size(), 1u); // told once
        EXPECT_EQ(next.shortcutTable.entries.size(), shippedCount);
        EXPECT_EQ(Names(next), c.recent);
        EXPECT_EQ(ReadBytes(XmlPath() + ".damaged"), c.bytes);
    }

    // An empty table is a table: nothing said, nothing kept aside.
    port.shown.clear();
    std::filesystem::remove(XmlPath() + ".damaged");
    // A table with no entries still counts as loaded; only a missing AccTable counts as damage.
    WriteBytes(XmlPath(), "<ValdrinOptions>\r\n<AccTable>\r\n</AccTable>\r\n</ValdrinOptions>\r\n");
    Options emptyTable;
    EXPECT_TRUE(ReadBack(emptyTable));
    EXPECT_TRUE(emptyTable.shortcutTable.entries.empty());
    EXPECT_TRUE(port.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(XmlPath() + ".damaged"));
}

TEST_F(OptionsXmlTest, ShippedFileLoadsAndIsWrittenBackUnchanged)
{
    const std::string shipped = ReadBytes(kShippedFile.string());
    ASSERT_FALSE(shipped.empty());
    WriteBytes(XmlPath(), shipped);

    Options loaded;
    EXPECT_TRUE(loaded.Load(store));
    EXPECT_TRUE(port.shown.empty());
    struct Entry {
        int command;
        const wchar_t* text;
    };
    const Entry expected[] = {
        {32793, L"Ctrl+Y"},    {32830, L"Ctrl+B"},   {32778, L"Ctrl+W"}, {32774, L"F3"},     {32773, L"F4"},
        {32781, L"Ctrl+Home"}, {32772, L"Ctrl+End"}, {32886, L"F5"},     {32887, L"F6"},     {32871, L"F9"},
        {32870, L"F10"},       {32782, L"Ctrl+G"},   {32914, L"F2"},     {32796, L"Ctrl+F"}, {32797, L"Ctrl+D"},
        {32890, L"Ctrl+R"},    {32877, L"F7"},       {32888, L"Ctrl+Q"}, {32896, L"Ctrl+P"},
    };
    const auto& entries = loaded.shortcutTable.entries;
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].cmd, expected[i].command) << i;
        EXPECT_EQ(loaded.shortcutTable.AccelText(entries[i]), expected[i].text) << i;
    }
    EXPECT_EQ(loaded.recentFileItemList.Size(), 0u);

    ASSERT_TRUE(loaded.Save(store));
    // This pins the write layout, CRLF line ends included, to the shipped file's exact bytes.
    EXPECT_EQ(ReadBytes(XmlPath()), shipped);
}

TEST_F(OptionsXmlTest, FailedSaveKeepsTheOldFile)
{
    const std::string old = "<ValdrinOptions>\r\n<AccTable>\r\n</AccTable>\r\n</ValdrinOptions>\r\n";
    WriteBytes(XmlPath(), old);
    options.shortcutTable.entries.push_back(Accel(FVIRTKEY, VK_F2, 32914));
    options.recentFileItemList.Remember(L"/a.sgf", PlayPath{});

    // A folder that denies writing. Root ignores folder permissions, so the save runs as nobody.
    ASSERT_EQ(::chmod(temp.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(installDir.c_str(), 0555), 0);
    // With no value, privileges could not be dropped and the test is skipped.
    const std::optional<bool> saved = test_support::RunAsOrdinaryUser([&] { return options.Save(store); });
    if (!saved)
        GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_EQ(::chmod(installDir.c_str(), 0755), 0);
    EXPECT_FALSE(*saved);
    EXPECT_EQ(ReadBytes(XmlPath()), old);
    // Exactly one entry, the old file: the failed atomic write leaves no extra file in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(installDir), std::filesystem::directory_iterator{}), 1);

    // The target is a folder: fails for every user.
    options.installFolder = platform::utf::Utf8ToWide(temp / "folder");
    std::filesystem::create_directories(temp / "folder/valdrinopt.xml");
    EXPECT_FALSE(options.WriteXmlFile());
}
