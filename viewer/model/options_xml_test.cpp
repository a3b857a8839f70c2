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

    OptionsXmlTest() { options.installFolder = platform::utf::Utf8ToWide(installDir); }

    // The file's shortcuts and recent files in fresh options, as start-up reads them.
    bool ReadBack(Options& into)
    {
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
    const std::vector<std::wstring> paths = {L"/GO/A<B>.SGF", L"/GO/R&D.SGF", L"/GO/&#60;.SGF",
                                             L"/GO/\"QUOTED\" 'ONE'.SGF", L"/GO/\u68CB\u8B5C \u00E9.SGF"};
    for (const std::wstring& path : paths)
        options.recentFileItemList.Remember(path, PlayPath{{}, 4});
    ASSERT_TRUE(options.WriteXmlFile());
    std::string written = ReadBytes(XmlPath());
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
    EXPECT_EQ(next.recentFileItemList.GetItems().front().playPath, "1</PlayPath>2");
}

TEST_F(OptionsXmlTest, KeyTextsAndCommands)
{
    struct Case {
        const char* acc;
        bool kept;
        ACCEL accel;
    };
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
        EXPECT_TRUE(ReadBack(back)) << c.acc;
        ASSERT_EQ(back.shortcutTable.entries.size(), c.kept ? 1u : 0u) << c.acc;
        if (c.kept) {
            const ACCEL& got = back.shortcutTable.entries[0];
            EXPECT_TRUE(got == c.accel) << c.acc << ": " << int(got.fVirt) << " " << got.key << " " << got.cmd;
        }
    }
    EXPECT_TRUE(port.shown.empty());
}

TEST_F(OptionsXmlTest, MissingOrBrokenFiles)
{
    // Missing, and larger than any options file: the message once, nothing read, Load goes on.
    Options missing;
    EXPECT_TRUE(ReadBack(missing));
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown[0].text, kAcceleratorMessage);
    EXPECT_EQ(port.shown[0].icon, MessageIcon::Error);

    std::string huge = "<ValdrinOptions><AccTable><Acc><Command>1</Command><Key>F2</Key></Acc></AccTable>"
                       "<RecentFileList><File><FileName>A</FileName><PlayPath>0</PlayPath></File></RecentFileList>"
                       "</ValdrinOptions>";
    huge.resize(20u << 20, ' ');
    WriteBytes(XmlPath(), huge);
    Options tooLarge;
    EXPECT_TRUE(ReadBack(tooLarge));
    EXPECT_EQ(port.shown.size(), 2u);
    EXPECT_TRUE(tooLarge.shortcutTable.entries.empty());
    EXPECT_EQ(tooLarge.recentFileItemList.Size(), 0u);

    // Not well formed: no message, nothing taken, false.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<AccTable>";
    const std::string notWellFormed[] = {
        "",
        "<ValdrinOptions>\r\n<!-- shortcuts -->\r\n<AccTable>\r\n</AccTable>\r\n</ValdrinOptions>\r\n",
        "<ValdrinOptions><AccTable><Acc><Command>1</Command><Key>F2</Key></Acc></AccTable>",
        deep,
    };
    for (const std::string& text : notWellFormed) {
        WriteBytes(XmlPath(), text);
        Options broken;
        EXPECT_FALSE(ReadBack(broken)) << text.substr(0, 40);
        EXPECT_TRUE(broken.shortcutTable.entries.empty());
        EXPECT_EQ(broken.recentFileItemList.Size(), 0u);
    }
    EXPECT_EQ(port.shown.size(), 2u);
    WriteBytes(XmlPath(), notWellFormed[1]);
    Options viaLoad;
    EXPECT_FALSE(viaLoad.Load(store));
    EXPECT_EQ(port.shown.size(), 2u);

    // Without a shortcut table: the message, and the recent files are still read.
    WriteBytes(XmlPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Other>\r\n<RecentFileList>\r\n"
                          "<File>\r\n<FileName>/A.SGF</FileName><PlayPath>2,5</PlayPath></File>\r\n"
                          "</RecentFileList>\r\n</Other>\r\n");
    Options noTable;
    EXPECT_TRUE(ReadBack(noTable));
    EXPECT_EQ(port.shown.size(), 3u);
    EXPECT_EQ(Names(noTable), std::vector<std::string>{"/A.SGF"});

    // An empty table is a table.
    WriteBytes(XmlPath(), "<ValdrinOptions>\r\n<AccTable>\r\n</AccTable>\r\n</ValdrinOptions>\r\n");
    Options emptyTable;
    EXPECT_TRUE(ReadBack(emptyTable));
    EXPECT_EQ(port.shown.size(), 3u);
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
    const std::optional<bool> saved = test_support::RunAsOrdinaryUser([&] { return options.Save(store); });
    if (!saved)
        GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_EQ(::chmod(installDir.c_str(), 0755), 0);
    EXPECT_FALSE(*saved);
    EXPECT_EQ(ReadBytes(XmlPath()), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(installDir), std::filesystem::directory_iterator{}), 1);

    // The target is a folder: fails for every user.
    options.installFolder = platform::utf::Utf8ToWide(temp / "folder");
    std::filesystem::create_directories(temp / "folder/valdrinopt.xml");
    EXPECT_FALSE(options.WriteXmlFile());
}
