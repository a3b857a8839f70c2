/*
 * These tests round-trip the options through a settings store that the fixture provides, along
 * with temp and installDir. StartUp repeats the start-up order: Load, then the message texts, then
 * the print group. The tests cover five areas: the values a first start writes, with their kinds
 * and sizes; a change to every value surviving load and save; how mismatched kinds are read; which
 * sizes are accepted for the placement and font binaries; and the corrections and the language
 * default seen through a full load.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "platform/utf_convert.h"
#include "viewer/model/options.h"
#include "viewer/model/options_test_support.h"
#include "viewer/model/reg_key.h"
#include "viewer/model/valdrin_strings.h"

namespace {

using options_test::OptionsStorageFixture;
using platform::RegKind;
using platform::RegValue;

// This is the full path of the option key that every group opens. Put and the checks all query
// values under it.
constexpr wchar_t kKey[] = L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Option";

// Every value under the option key after a first Save, in the order Save writes them.
const std::vector<std::wstring> kStoredNames = {
    // print group
    L"Print-PageType",
    L"Print-FixedMoveCount",
    L"Print-FigurePerPage",
    L"Print-ShowMoveNumber",
    L"Print-ShowMarkers",
    L"Print-ShowCoord",
    L"Print-TitleString",
    L"Print-subTitle",
    L"Print-header",
    L"Print-footer",
    // profile
    L"Language",
    // view group
    L"backgroundColor",
    L"coordColor",
    L"boardBitmapPath",
    L"boardBrightness",
    L"boardBitmap",
    L"boardColor",
    L"boardBorderDoubleThick",
    L"showCoord",
    L"rotate",
    L"flipHorz",
    L"flipVert",
    L"stoneTypeB",
    L"stoneTypeW",
    L"stoneBitmapB",
    L"stoneBitmapW",
    L"stoneRandomCountB",
    L"stoneRandomCountW",
    L"showMoveNumber",
    L"autoSetMNinBranch",
    L"showMoveCount",
    L"showMarkers",
    L"showNextMoves",
    L"nextMoveStartingChar",
    L"nextMoveMarkerColor",
    L"focusColor",
    L"focusColorW",
    L"focusShape",
    L"terrBlackColor",
    L"terrWhiteColor",
    L"terrShareColor",
    L"scoreDeadStoneColor",
    L"tryPlayBackground",
    L"tutorBackground",
    L"showCommentOnBoard",
    // general group
    L"boardLeft",
    L"treeTop",
    L"treePaneWidth",
    L"commentPaneHeight",
    L"showCommentPane",
    L"showTreePane",
    L"showGameResult",
    L"branchTipPosX",
    L"branchTipPosY",
    L"scoreDlgPosX",
    L"scoreDlgPosY",
    L"alwaysOnTop",
    L"fullScreen",
    L"commentBackground",
    L"treeBackground",
    L"autoLabel",
    L"autoLabelStartFrom",
    L"mergeIfOnlyOneChild",
    L"whiteFirst",
    L"rightClickUndoMove",
    L"BoardSizeCX",
    L"BoardSizeCY",
    L"autoDetectBig5",
    L"defaultCodePage",
    L"useTemplate",
    L"templatePath",
    L"defaultKomi",
    L"autoBranch",
    L"openReadOnly",
    L"lastTrimTags",
    L"lastKeepTags",
    L"defaultMarker",
    L"autosetMNMoves",
    L"singleExpand",
    L"variantBranchFirst",
    L"AutoPlayInterval",
    L"branchMode",
    L"showNodes",
    L"showBranchTip",
    L"fastTraverseStep",
    L"canGoSibling",
    L"playSound",
    L"MoveSoundFile",
    L"deadStoneSoundFile3",
    L"deadStoneSoundFile5",
    L"saveBmpBestFit",
    L"SaveBmpFileName",
    L"saveBmpFormat",
    L"SaveBmpSize",
    L"SaveBmpShowDeadStones",
    L"gnuExePath",
    L"gnuIsBlack",
    L"gnuHandicap",
    L"gnuBoardSize",
    L"gnuLevel",
    L"lastOpenDir",
    L"optionTabIndex",
    L"commentColor",
    L"mainWinPlacement",
};

// Each test writes raw values into the fixture's store, then runs StartUp on a fresh Options and
// inspects the fields.
struct OptionsStorageTest : OptionsStorageFixture {
    platform::StringTable strings;

    // The built-in strings stand in for loaded message texts, so the print title default is the
    // English text.
    OptionsStorageTest() { strings.SetBuiltIn(ValdrinBuiltInStrings()); }

    // What start-up does: the options, then the message texts, then the print group.
    void StartUp(Options& options, platform::SettingsStore& from)
    {
        // Load does not read the print group. The message texts must be filled before printOptions
        // loads, because its defaults come from them.
        options.Load(from);
        options.messageTexts.Fill(strings);
        options.printOptions.Exchange(ExchangeMode::Load, options.messageTexts, from);
    }
    // ASSERT_TRUE inside a void helper only leaves the helper. The calling test then runs on
    // unless it checks for failure.
    void Put(const wchar_t* name, RegValue value) { ASSERT_TRUE(store.SetValue(kKey, name, value)); }
};

// This builds a value with any kind and any bytes, including sizes and contents that the typed
// constructors would never produce.
RegValue Raw(RegKind kind, std::vector<std::uint8_t> bytes)
{
    RegValue value;
    value.kind = kind;
    value.data = std::move(bytes);
    return value;
}

} // namespace

// XDG_CONFIG_HOME is pointed at a temporary folder, and the user store is reloaded so that it
// writes there. The original setting is restored before any check can fail the test.
TEST_F(OptionsStorageTest, FirstStartCreatesTheStoreWithEveryValue)
{
    options_test::TempFolder config;
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    platform::SettingsStore::User().Reload();

    Options options;
    // This loads from the user store that was just redirected, which starts empty, so every field
    // keeps its default.
    options.Load(); // the user's store
    EXPECT_EQ(options.installFolder, platform::utf::Utf8ToWide(installDir));
    options.messageTexts.Fill(strings);
    options.printOptions.Exchange(ExchangeMode::Load, options.messageTexts);
    EXPECT_TRUE(options.Save());

    // The user store writes this file under the redirected folder. It is opened directly so it can
    // be inspected after the environment is restored.
    platform::SettingsStore written(config / "brisvane/registry.reg");
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    platform::SettingsStore::User().Reload();

    // Every value is present, in write order, including mainWinPlacement, which is written even
    // when no placement was loaded.
    EXPECT_EQ(written.ValueNames(kKey), kStoredNames);
    for (const std::wstring& name : kStoredNames) {
        auto value = written.QueryValue(kKey, name);
        ASSERT_TRUE(value) << name;
        if (name == L"mainWinPlacement") {
            EXPECT_EQ(value->kind, RegKind::Binary);
            EXPECT_EQ(value->data.size(), 44u);
        } else if (value->kind == RegKind::String) {
            std::wstring text = value->AsString();
            // Text is stored as UTF-16 with its terminator. For example, "CR" takes 2 * (2 + 1) =
            // 6 bytes.
            EXPECT_EQ(value->data.size(), 2 * (text.size() + 1)) << name;
        } else {
            EXPECT_EQ(value->kind, RegKind::Dword) << name;
            EXPECT_EQ(value->data.size(), 4u) << name;
        }
    }
    // No CommentFont is written, because no font was chosen.
    EXPECT_FALSE(written.QueryValue(kKey, L"CommentFont"));

    // A second start gives back the same options: saved again, they give the same values.
    Options again;
    StartUp(again, written);
    EXPECT_TRUE(again.placementValid);
    // The title read back equals the default, so the stored text round-trips unchanged.
    EXPECT_EQ(again.printOptions.title, L"%GN% %PW% %WR%(W) vs %PB% %BR%(B)");
    EXPECT_EQ(again.viewOptions.boardBitmapPath, platform::utf::Utf8ToWide(installDir) + L"\\board\\board-default.bmp");
    platform::SettingsStore copy(temp / "copy.reg");
    ASSERT_TRUE(again.Save(copy));
    EXPECT_EQ(copy.ValueNames(kKey), kStoredNames);
    for (const std::wstring& name : kStoredNames)
        EXPECT_EQ(copy.QueryValue(kKey, name)->data, written.QueryValue(kKey, name)->data) << name;
}

// Every stored value is changed to a different accepted value, then loaded and saved again. A
// field that is not read, is not written, or is corrected would show up as a byte mismatch.
TEST_F(OptionsStorageTest, EveryStoredValueIsLoadedAndSavedAgain)
{
    Options first;
    StartUp(first, store);
    ASSERT_TRUE(first.Save(store));

    // Change every stored value to another one the options accept.
    const std::map<std::wstring, DWORD> replacements = {
        {L"focusShape", 3}, {L"defaultCodePage", 936}, {L"Language", 2}, {L"Print-PageType", 2}};
    {
        // The batch groups all the rewrites into a single store write.
        platform::SettingsStore::Batch batch(store);
        for (const std::wstring& name : store.ValueNames(kKey)) {
            RegValue value = *store.QueryValue(kKey, name);
            if (value.kind == RegKind::String) {
                value = RegValue::FromString(value.AsString() + L"-x");
            } else if (value.kind == RegKind::Binary) {
                // This produces bytes 1, 2, 3 and so on. For the 44-byte placement, the size still
                // matches, so the placement must load as valid.
                for (std::size_t i = 0; i < value.data.size(); ++i)
                    value.data[i] = static_cast<std::uint8_t>(i + 1);
            } else {
                // The value is assembled little-endian. The top byte is cast to DWORD first, so
                // the shift by 24 is done on an unsigned value rather than a signed int.
                DWORD number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | DWORD(value.data[3]) << 24;
                auto fixed = replacements.find(name);
                // Flipping 0 and 1 changes booleans, and decrementing changes other numbers; for
                // example, BoardSizeCX goes from 19 to 18. A decrement would not survive for some
                // fields: focusShape would go from 6 to 5, and Correct turns 5 back into 6. Those
                // fields get fixed replacements instead.
                number = fixed != replacements.end() ? fixed->second : number == 0 ? 1 : number == 1 ? 0 : number - 1;
                value = RegValue::FromDword(number);
            }
            ASSERT_TRUE(store.SetValue(kKey, name, value));
        }
    }

    Options second;
    StartUp(second, store);
    EXPECT_TRUE(second.placementValid);
    platform::SettingsStore copy(temp / "copy.reg");
    ASSERT_TRUE(second.Save(copy));
    // Each value read back must match the rewritten one in both kind and bytes.
    for (const std::wstring& name : store.ValueNames(kKey)) {
        auto original = store.QueryValue(kKey, name);
        auto saved = copy.QueryValue(kKey, name);
        ASSERT_TRUE(saved) << name;
        EXPECT_EQ(saved->kind, original->kind) << name;
        EXPECT_EQ(saved->data, original->data) << name;
    }
    // No value appears beyond the stored list, so a CommentFont that was never chosen is still not
    // written.
    EXPECT_EQ(copy.ValueNames(kKey).size(), kStoredNames.size());
}

// Mismatched kinds and sizes are fed to one field in each group, and each case checks the rule by
// which it is read.
TEST_F(OptionsStorageTest, ReadingRulesThroughTheGroups)
{
    // The bytes 0x41 and 0x01 give 0x41 + (0x01 << 8) = 0x141 = 321.
    Put(L"treePaneWidth", Raw(RegKind::Binary, {0x41, 0x01, 0, 0})); // 4-byte binary: a number
    Put(L"commentPaneHeight", RegValue::FromQword(321));             // QWORD: the default
    // The UTF-16 text "7" is '7', 0, 0, 0, which read as a DWORD is '7' (0x37).
    Put(L"scoreDlgPosX", RegValue::FromString(L"7"));                // 4 bytes of text: read as a number
    // Reading stops at the first NUL, so the "x" after it is lost.
    Put(L"lastOpenDir", Raw(RegKind::String, {'/', 0, 'g', 0, 0, 0, 0, 0, 'x', 0}));
    Put(L"templatePath", Raw(RegKind::ExpandString, {'t', 0, 0, 0}));
    // The odd trailing byte 'S' is dropped, and the missing terminator is tolerated.
    Put(L"lastTrimTags", Raw(RegKind::String, {'C', 0, 'R', 0, 'S'})); // odd size, no NUL
    Put(L"showCommentOnBoard", RegValue::FromDword(5));
    // Read as text, the DWORD's bytes 7, 0, 0, 0 give one character, 0x07, followed by a NUL.
    Put(L"boardBitmapPath", RegValue::FromDword(7)); // a number where text belongs
    Options options;
    StartUp(options, store);
    EXPECT_EQ(options.treePaneWidth, 0x141);
    // 200 is the default commentPaneHeight, which the QWORD could not replace.
    EXPECT_EQ(options.commentPaneHeight, 200);
    EXPECT_EQ(options.scoreDlgPosX, '7');
    EXPECT_EQ(options.lastOpenDir, L"/g");
    EXPECT_EQ(options.templatePath, L"t");
    EXPECT_EQ(options.lastTrimTags, L"CR");
    EXPECT_TRUE(options.viewOptions.showCommentOnBoard);
    EXPECT_EQ(options.viewOptions.boardBitmapPath, std::wstring(1, L'\x07'));
}

// The placement is loaded only when the binary is exactly 44 bytes. Otherwise the field stays
// zero, even though a 48-byte value would cover it.
TEST_F(OptionsStorageTest, WindowPlacementOnlyWhenWhole)
{
    struct Case {
        std::size_t size;
        bool valid;
    };
    for (Case c : {Case{40, false}, Case{44, true}, Case{48, false}}) {
        Put(L"mainWinPlacement", Raw(RegKind::Binary, std::vector<std::uint8_t>(c.size, 0x03)));
        Options options;
        StartUp(options, store);
        EXPECT_EQ(options.placementValid, c.valid) << c.size;
        // Since every byte is 0x03, any loaded DWORD reads as 0x03030303.
        EXPECT_EQ(options.mainWinPlacement.showCmd, c.valid ? 0x03030303u : 0u) << c.size;
    }
}

// Member pointers let one table reach fields in the general group and in the print group. In each
// row, exactly one of the two pointers is set.
TEST_F(OptionsStorageTest, OutOfRangeValuesLoadCorrected)
{
    struct Case {
        const wchar_t* name;
        int stored;
        int Options::*general;
        int PrintOptions::*print;
        int expected;
    };
    // Language -1 is treated as absent and takes the user-language default. Language 7 is out of
    // range. Both give 0 in this environment.
    const Case cases[] = {
        {L"Print-FigurePerPage", 0, nullptr, &PrintOptions::figurePerPage, 1},
        {L"fastTraverseStep", -5, &Options::fastTraverseStep, nullptr, 1},
        {L"Language", 7, &Options::language, nullptr, 0},
        {L"Language", -1, &Options::language, nullptr, 0},
        {L"BoardSizeCX", 40, &Options::BoardSizeCX, nullptr, 25},
        {L"BoardSizeCX", 1, &Options::BoardSizeCX, nullptr, 2},
        {L"BoardSizeCY", -5, &Options::BoardSizeCY, nullptr, 2},
        {L"BoardSizeCY", 13, &Options::BoardSizeCY, nullptr, 13},
    };
    for (const Case& c : cases) {
        Put(c.name, RegValue::FromDword(static_cast<DWORD>(c.stored)));
        Options options;
        StartUp(options, store);
        // The general pointer decides which group is read. Print rows set it to nullptr.
        int got = c.general ? options.*c.general : options.printOptions.*c.print;
        EXPECT_EQ(got, c.expected) << c.name << " " << c.stored;
    }
}

// Only the user language id changes between cases. Once Language is stored as 1, that stored value
// wins over the user language.
TEST_F(OptionsStorageTest, LanguageDefaultsFromTheUserLanguage)
{
    struct Case {
        int langId;
        int language;
    };
    for (Case c : {Case{1028, 2}, Case{2052, 1}, Case{1033, 0}}) {
        // The user language id is the third argument. The other two stay the same for every case.
        platform::OverrideSystemLocale(65001, 65001, c.langId);
        Options options;
        StartUp(options, store);
        EXPECT_EQ(options.language, c.language) << c.langId;
    }
    Put(L"Language", RegValue::FromDword(1));
    Options options;
    StartUp(options, store);
    EXPECT_EQ(options.language, 1);
}

// This checks four things: no font is written unless one was chosen; a stored font's face name is
// always terminated; a loaded font is not rewritten; and short or oversized values are handled by
// size.
TEST_F(OptionsStorageTest, CommentFontOnlyWhenChosenAndAlwaysTerminated)
{
    Options options;
    StartUp(options, store);
    EXPECT_FALSE(options.commentFontLoaded);
    ASSERT_TRUE(options.Save(store));
    EXPECT_FALSE(store.QueryValue(kKey, L"CommentFont"));

    // 92 bytes whose face name fills all 32 units.
    std::vector<std::uint8_t> font(92, 0);
    // The bytes F4 FF FF FF read little-endian as -12.
    font[0] = 0xF4; // height -12
    font[1] = font[2] = font[3] = 0xFF;
    // Offset 28 starts lfFaceName. Its 32 UTF-16 units end at byte 92, so no unit is 0 before the
    // load forces the last one to 0.
    for (std::size_t i = 28; i < 92; i += 2)
        font[i] = 'M';
    Put(L"CommentFont", Raw(RegKind::Binary, font));
    Options loaded;
    StartUp(loaded, store);
    EXPECT_TRUE(loaded.commentFontLoaded);
    EXPECT_EQ(loaded.commentFont.lfHeight, -12);
    // Unit 30 keeps its 'M'. Only unit 31 is overwritten with 0.
    EXPECT_EQ(loaded.commentFont.lfFaceName[30], u'M');
    EXPECT_EQ(loaded.commentFont.lfFaceName[LF_FACESIZE - 1], 0);

    // Loaded but not chosen: the stored bytes stay as they are.
    ASSERT_TRUE(loaded.Save(store));
    // commentFontChosen is false, so Save skips CommentFont and the stored bytes stay as they
    // were.
    EXPECT_EQ(store.QueryValue(kKey, L"CommentFont")->data, font);

    loaded.commentFontChosen = true;
    loaded.commentFont.lfWeight = 700;
    ASSERT_TRUE(loaded.Save(store));
    auto saved = store.QueryValue(kKey, L"CommentFont");
    EXPECT_EQ(saved->kind, RegKind::Binary);
    ASSERT_EQ(saved->data.size(), 92u);
    // lfWeight starts at byte 16, so its low byte is 700 & 0xFF = 0xBC.
    EXPECT_EQ(saved->data[16], 700 & 0xFF);

    struct Case {
        std::size_t size;
        bool loaded;
    };
    // 93 bytes is larger than the font and is refused. 20 bytes fills only the first five LONGs,
    // which is why lfHeight becomes 0x01010101 and lfItalic, at byte 20, stays 0.
    for (Case c : {Case{93, false}, Case{20, true}}) {
        Put(L"CommentFont", Raw(RegKind::Binary, std::vector<std::uint8_t>(c.size, 0x01)));
        Options options2;
        StartUp(options2, store);
        EXPECT_EQ(options2.commentFontLoaded, c.loaded) << c.size;
        EXPECT_EQ(options2.commentFont.lfHeight, c.loaded ? 0x01010101 : 0) << c.size;
        EXPECT_EQ(options2.commentFont.lfItalic, 0) << c.size; // beyond a short value nothing changes
    }
}
