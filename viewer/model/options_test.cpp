/*
 * These tests check the in-memory behaviour of Options without a settings store: the empty state
 * after construction, every group's defaults from SetDefaults, the defaults that follow the
 * locale, and the range corrections applied after loading. The fixture fills the English message
 * texts, sets installFolder to /opt/valdrin, and saves LC_ALL so it can be put back. UseLocale
 * then chooses the locale that SetDefaults reads.
 */
#include "viewer/model/options.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "viewer/model/valdrin_strings.h"

namespace {

// Options with the English message texts, under a pinned locale; restores the locale afterwards.
struct OptionsTest : testing::Test {
    // This is shared by all of a test's steps, so each case calls SetDefaults again before
    // changing a field.
    Options options;
    std::string savedLcAll;
    bool hadLcAll = false;

    // LC_ALL is saved before any test changes it, whether or not it was set. Calling
    // OverrideSystemLocale(0, 0, 0) here and in the destructor makes each test start and end with
    // the same override.
    OptionsTest()
    {
        if (const char* value = std::getenv("LC_ALL")) {
            hadLcAll = true;
            savedLcAll = value;
        }
        platform::OverrideSystemLocale(0, 0, 0);
        platform::StringTable strings;
        strings.SetBuiltIn(ValdrinBuiltInStrings());
        options.messageTexts.Fill(strings);
        // This is a fixed folder, so the default paths can be compared as exact strings.
        options.installFolder = L"/opt/valdrin";
    }
    ~OptionsTest() override
    {
        if (hadLcAll)
            setenv("LC_ALL", savedLcAll.c_str(), 1);
        else
            unsetenv("LC_ALL");
        platform::OverrideSystemLocale(0, 0, 0);
    }
    // The locale set here is read the next time SetDefaults runs, which picks the language, big5
    // detection and code page.
    void UseLocale(const char* name) { setenv("LC_ALL", name, 1); }
};

} // namespace

// Construction alone gives zeros and empty texts. Defaults appear only through SetDefaults or
// Load.
TEST_F(OptionsTest, StartsEmptyBeforeLoading)
{
    EXPECT_EQ(options.treePaneWidth, 0);
    EXPECT_FALSE(options.boardLeft);
    EXPECT_EQ(options.viewOptions.focusColor, 0u);
    EXPECT_TRUE(options.printOptions.title.empty());
    EXPECT_TRUE(options.gnuExePath.empty());
    EXPECT_TRUE(options.shortcutTable.entries.empty());
    EXPECT_EQ(options.recentFileItemList.Size(), 0u);
    EXPECT_FALSE(options.placementValid);
    EXPECT_FALSE(options.commentFontLoaded);
}

TEST_F(OptionsTest, DefaultsOfEveryGroup)
{
    UseLocale("en_US.UTF-8");
    // This table and the recent-file list are filled before SetDefaults, to show that they are
    // kept.
    options.shortcutTable.entries.push_back(ACCEL{FVIRTKEY, VK_F3, 32774});
    options.recentFileItemList.Remember(L"a.sgf", PlayPath{});
    options.SetDefaults();

    const PrintOptions& p = options.printOptions;
    EXPECT_EQ(p.pageType, 0);
    EXPECT_EQ(p.fixedMoveCount, 20);
    EXPECT_EQ(p.figurePerPage, 4);
    EXPECT_TRUE(p.showMoveNumber && p.showMarkers && p.showCoord);
    // The title default is taken from the message texts, not from a literal, so it follows the
    // loaded language.
    EXPECT_EQ(p.title, options.messageTexts.Text(60171));
    EXPECT_EQ(p.title, L"%GN% %PW% %WR%(W) vs %PB% %BR%(B)");
    EXPECT_EQ(p.subTitle, L"%DT% %PC% %RE%");
    EXPECT_EQ(p.header, L"%GN% %PW% %WR%(W) vs %PB% %BR%(B) Page %PAGE% of %TOTALPAGES%");
    EXPECT_EQ(p.footer, L"");

    const ViewOptions& v = options.viewOptions;
    struct Colour {
        const char* name;
        COLORREF got, expected;
    };
    // COLORREF values are compared as plain numbers, so the byte order is the one stored,
    // 0x00BBGGRR.
    const Colour colours[] = {
        {"backgroundColor", v.backgroundColor, 0xFFFFFF},
        {"coordColor", v.coordColor, 0x000000},
        {"boardColor", v.boardColor, 0xFFFFFF},
        {"nextMoveMarkerColor", v.nextMoveMarkerColor, 0xCC0000},
        {"focusColor", v.focusColor, 0x1414E6},
        {"focusColorW", v.focusColorW, 0x1414E6},
        {"terrBlackColor", v.terrBlackColor, 0x000000},
        {"terrWhiteColor", v.terrWhiteColor, 0xFFFFFF},
        {"terrShareColor", v.terrShareColor, 0x0000FF},
        {"scoreDeadStoneColor", v.scoreDeadStoneColor, 0x80FF80},
        {"tryPlayBackground", v.tryPlayBackground, 0xA0A0A0},
        {"tutorBackground", v.tutorBackground, 0x8E8E38},
        {"commentBackground", options.commentBackground, 0xFFFFFF},
        {"treeBackground", options.treeBackground, 0xFFFFFF},
        {"commentColor", options.commentColor, 0x000000},
    };
    for (const Colour& c : colours)
        EXPECT_EQ(c.got, c.expected) << c.name;

    struct Number {
        const char* name;
        int got, expected;
    };
    const Number numbers[] = {
        {"boardBrightness", v.boardBrightness, 90},
        {"rotate", v.rotate, 0},
        {"stoneTypeB", v.stoneTypeB, 0},
        {"stoneTypeW", v.stoneTypeW, 0},
        {"stoneRandomCountB", v.stoneRandomCountB, 5},
        {"stoneRandomCountW", v.stoneRandomCountW, 5},
        {"showMoveCount", v.showMoveCount, 10000},
        {"nextMoveStartingChar", v.nextMoveStartingChar, 'A'},
        {"focusShape", v.focusShape, 6},
        {"treePaneWidth", options.treePaneWidth, 200},
        {"commentPaneHeight", options.commentPaneHeight, 200},
        {"branchTipPosX", options.branchTipPosX, -1},
        {"branchTipPosY", options.branchTipPosY, -1},
        {"scoreDlgPosX", options.scoreDlgPosX, 500},
        {"scoreDlgPosY", options.scoreDlgPosY, 100},
        {"autoLabelStartFrom", options.autoLabelStartFrom, 'A'},
        {"BoardSizeCX", options.BoardSizeCX, 19},
        {"BoardSizeCY", options.BoardSizeCY, 19},
        {"defaultKomi", options.defaultKomi, 650},
        {"defaultMarker", options.defaultMarker, 8},
        {"autosetMNMoves", options.autosetMNMoves, 50},
        {"AutoPlayInterval", options.AutoPlayInterval, 3},
        {"fastTraverseStep", options.fastTraverseStep, 5},
        {"SaveBmpSize", options.SaveBmpSize, 500},
        {"gnuHandicap", options.gnuHandicap, 9},
        {"gnuBoardSize", options.gnuBoardSize, 19},
        {"gnuLevel", options.gnuLevel, 10},
        {"optionTabIndex", options.optionTabIndex, 0},
        {"language", options.language, 0},
        {"defaultCodePage", options.defaultCodePage, platform::AnsiCodePage()},
    };
    for (const Number& n : numbers)
        EXPECT_EQ(n.got, n.expected) << n.name;

    struct Flag {
        const char* name;
        bool got, expected;
    };
    const Flag flags[] = {
        {"boardBitmap", v.boardBitmap, true},
        {"boardBorderDoubleThick", v.boardBorderDoubleThick, true},
        {"view showCoord", v.showCoord, true},
        {"flipHorz", v.flipHorz, false},
        {"flipVert", v.flipVert, false},
        {"view showMoveNumber", v.showMoveNumber, false},
        {"autoSetMNinBranch", v.autoSetMNinBranch, true},
        {"view showMarkers", v.showMarkers, true},
        {"showNextMoves", v.showNextMoves, true},
        {"showCommentOnBoard", v.showCommentOnBoard, false},
        {"boardLeft", options.boardLeft, true},
        {"treeTop", options.treeTop, false},
        {"showCommentPane", options.showCommentPane, true},
        {"showTreePane", options.showTreePane, true},
        {"showGameResult", options.showGameResult, true},
        {"alwaysOnTop", options.alwaysOnTop, false},
        {"fullScreen", options.fullScreen, false},
        {"autoLabel", options.autoLabel, true},
        {"mergeIfOnlyOneChild", options.mergeIfOnlyOneChild, true},
        {"whiteFirst", options.whiteFirst, false},
        {"rightClickUndoMove", options.rightClickUndoMove, true},
        {"autoDetectBig5", options.autoDetectBig5, false},
        {"useTemplate", options.useTemplate, false},
        {"autoBranch", options.autoBranch, true},
        {"openReadOnly", options.openReadOnly, false},
        {"singleExpand", options.singleExpand, true},
        {"variantBranchFirst", options.variantBranchFirst, true},
        {"branchMode", options.branchMode, false},
        {"showNodes", options.showNodes, true},
        {"showBranchTip", options.showBranchTip, true},
        {"canGoSibling", options.canGoSibling, true},
        {"playSound", options.playSound, true},
        {"saveBmpBestFit", options.saveBmpBestFit, true},
        {"SaveBmpShowDeadStones", options.SaveBmpShowDeadStones, true},
        {"gnuIsBlack", options.gnuIsBlack, false},
        {"placementValid", options.placementValid, false},
        {"commentFontLoaded", options.commentFontLoaded, false},
        {"commentFontChosen", options.commentFontChosen, false},
    };
    for (const Flag& f : flags)
        EXPECT_EQ(f.got, f.expected) << f.name;

    struct Text {
        const char* name;
        std::wstring got, expected;
    };
    const Text texts[] = {
        {"boardBitmapPath", v.boardBitmapPath, L"/opt/valdrin\\board\\board-default.bmp"},
        {"stoneBitmapB", v.stoneBitmapB, L"/opt/valdrin\\stones\\black.bmp"},
        {"stoneBitmapW", v.stoneBitmapW, L"/opt/valdrin\\stones\\white.bmp"},
        {"templatePath", options.templatePath, L"/opt/valdrin\\Template\\default.sgf"},
        {"lastTrimTags", options.lastTrimTags, L"CR"},
        {"lastKeepTags", options.lastKeepTags, L"AB,AW,B,W"},
        {"MoveSoundFile", options.MoveSoundFile, L"/opt/valdrin\\sound\\move.wav"},
        {"deadStoneSoundFile3", options.deadStoneSoundFile3, L"/opt/valdrin\\sound\\deadstoneless.wav"},
        {"deadStoneSoundFile5", options.deadStoneSoundFile5, L"/opt/valdrin\\sound\\deadstonemore.wav"},
        {"SaveBmpFileName", options.SaveBmpFileName, L""},
        {"saveBmpFormat", options.saveBmpFormat, L"png"},
        {"lastOpenDir", options.lastOpenDir, L""},
    };
    for (const Text& t : texts)
        EXPECT_EQ(t.got, t.expected) << t.name;
    // Only non-empty is checked for the engine path, so its exact default is not fixed by this
    // test.
    EXPECT_FALSE(options.gnuExePath.empty());

    // The tables outside the groups are kept.
    EXPECT_EQ(options.shortcutTable.entries.size(), 1u);
    EXPECT_EQ(options.recentFileItemList.Size(), 1u);

    // Without an install folder the default paths are their relative parts.
    options.installFolder.clear();
    options.SetDefaults();
    EXPECT_EQ(options.viewOptions.boardBitmapPath, L"\\board\\board-default.bmp");
}

// zh_TW and zh_HK give language 2, big5 detection on and code page 950. zh_CN gives language 1 and
// code page 936. Other locales give language 0 and a code page that depends on the locale: 65001
// for en_US.UTF-8, and 932 for ja_JP.
TEST_F(OptionsTest, LanguageDefaultsFollowTheUserLanguage)
{
    struct Case {
        const char* locale;
        int language;
        bool big5;
        int codePage;
    };
    const Case cases[] = {
        {"zh_TW.UTF-8", 2, true, 950},    {"zh_HK.UTF-8", 2, true, 950},  {"zh_CN.UTF-8", 1, false, 936},
        {"en_US.UTF-8", 0, false, 65001}, {"ja_JP.UTF-8", 0, false, 932},
    };
    for (const Case& c : cases) {
        UseLocale(c.locale);
        options.SetDefaults();
        EXPECT_EQ(options.language, c.language) << c.locale;
        EXPECT_EQ(options.autoDetectBig5, c.big5) << c.locale;
        EXPECT_EQ(options.defaultCodePage, c.codePage) << c.locale;
    }
}

// The zh_TW locale makes its defaults, language 2 and code page 950, visible as the values that
// invalid input falls back to.
TEST_F(OptionsTest, CorrectionsAfterLoading)
{
    UseLocale("zh_TW.UTF-8");
    struct Case {
        const char* name;
        int* field;
        int stored;
        int loaded;
    };
    PrintOptions& p = options.printOptions;
    ViewOptions& v = options.viewOptions;
    // Some fields are clamped to a range, for example BoardSizeCX 40 becomes 25 and -5 becomes 2.
    // Others are reset when out of range, for example pageType 3 becomes 0, defaultMarker 3 or 9
    // becomes 8, and focusShape 4 or 5 becomes 6. Unknown languages and code pages fall back to
    // the locale defaults. Fields without a rule keep any value.
    const Case cases[] = {
        {"BoardSizeCX high", &options.BoardSizeCX, 40, 25},
        {"BoardSizeCX 1", &options.BoardSizeCX, 1, 2},
        {"BoardSizeCX negative", &options.BoardSizeCX, -5, 2},
        {"BoardSizeCY high", &options.BoardSizeCY, 26, 25},
        {"BoardSizeCY inside", &options.BoardSizeCY, 13, 13},
        {"pageType", &p.pageType, 3, 0},
        {"pageType inside", &p.pageType, 2, 2},
        {"fixedMoveCount", &p.fixedMoveCount, 0, 1},
        {"fixedMoveCount high", &p.fixedMoveCount, 100001, 100000},
        {"figurePerPage 0", &p.figurePerPage, 0, 1},
        {"figurePerPage high", &p.figurePerPage, 7, 6},
        {"figurePerPage inside", &p.figurePerPage, 6, 6},
        {"boardBrightness", &v.boardBrightness, 101, 100},
        {"boardBrightness low", &v.boardBrightness, -1, 0},
        {"rotate", &v.rotate, 4, 0},
        {"rotate inside", &v.rotate, 3, 3},
        {"stoneTypeB", &v.stoneTypeB, 9, 0},
        {"stoneTypeW", &v.stoneTypeW, -1, 0},
        {"stoneTypeW inside", &v.stoneTypeW, 4, 4},
        {"stoneRandomCountB", &v.stoneRandomCountB, 0, 1},
        {"stoneRandomCountW", &v.stoneRandomCountW, 16, 15},
        {"showMoveCount", &v.showMoveCount, 0, 1},
        {"showMoveCount high", &v.showMoveCount, 20000, 10000},
        {"focusShape 5", &v.focusShape, 5, 6},
        {"focusShape 4", &v.focusShape, 4, 6},
        {"focusShape 0", &v.focusShape, 0, 0},
        {"focusShape 3", &v.focusShape, 3, 3},
        {"AutoPlayInterval", &options.AutoPlayInterval, 0, 1},
        {"AutoPlayInterval high", &options.AutoPlayInterval, 5000, 1000},
        {"fastTraverseStep", &options.fastTraverseStep, -5, 1},
        {"fastTraverseStep inside", &options.fastTraverseStep, 10, 10},
        {"defaultMarker low", &options.defaultMarker, 3, 8},
        {"defaultMarker high", &options.defaultMarker, 9, 8},
        {"defaultMarker inside", &options.defaultMarker, 4, 4},
        {"gnuHandicap", &options.gnuHandicap, 10, 9},
        {"gnuHandicap low", &options.gnuHandicap, -1, 0},
        {"gnuBoardSize", &options.gnuBoardSize, 4, 5},
        {"gnuBoardSize high", &options.gnuBoardSize, 21, 19},
        {"gnuLevel", &options.gnuLevel, 0, 1},
        {"gnuLevel high", &options.gnuLevel, 11, 10},
        {"language", &options.language, 7, 2},
        {"language negative", &options.language, -1, 2},
        {"language inside", &options.language, 1, 1},
        {"optionTabIndex", &options.optionTabIndex, 6, 0},
        {"optionTabIndex inside", &options.optionTabIndex, 5, 5},
        {"defaultCodePage", &options.defaultCodePage, 12345, 950},
        {"defaultCodePage inside", &options.defaultCodePage, 1252, 1252},
        {"defaultCodePage HZ", &options.defaultCodePage, 52936, 52936},
        {"treePaneWidth kept", &options.treePaneWidth, -300, -300},
        {"defaultKomi kept", &options.defaultKomi, -650, -650},
    };
    // Each case starts from fresh defaults and changes one field. This way a correction cannot be
    // hidden by an earlier case.
    for (const Case& c : cases) {
        options.SetDefaults();
        *c.field = c.stored;
        options.Correct();
        EXPECT_EQ(*c.field, c.loaded) << c.name;
    }

    // Each group's own correction leaves the others alone (the groups are read one by one).
    options.SetDefaults();
    p.figurePerPage = 0;
    v.focusShape = 5;
    options.BoardSizeCX = 40;
    // CorrectGeneral fixes only BoardSizeCX here. The print and view values that are out of range
    // stay as they are until their own group's Correct runs.
    options.CorrectGeneral();
    EXPECT_EQ(options.BoardSizeCX, 25);
    EXPECT_EQ(p.figurePerPage, 0);
    EXPECT_EQ(v.focusShape, 5);
    v.Correct();
    EXPECT_EQ(v.focusShape, 6);
    p.Correct();
    EXPECT_EQ(p.figurePerPage, 1);
}
