/*
 * Gives each option group its default values and puts stored values back into usable ranges.
 * SetDefaults fills the print group from the message texts and picks the language from the user's
 * language id. It then sets the view and general groups, whose paths are built on installFolder,
 * so installFolder and the message texts must be set first. Correct runs the print, view, general
 * and language corrections; each clamps a value to its nearest bound or replaces it with a
 * default.
 */
#include "viewer/model/options.h"

#include <algorithm>

#include "platform/child_process.h"
#include "platform/codepage.h"
#include "viewer/model/charsets.h"

namespace {

// These are the Windows language ids for Simplified and Traditional Chinese, which map to
// languages 1 and 2.
constexpr int kLangIdSimplifiedChinese = 2052;
constexpr int kLangIdTraditionalChinese = 1028;

// Glyph numbers that the focus marker may use; 6 is the default.
constexpr int kFocusShapes[] = {6, 0, 1, 2, 3};
// This is the range of tools defaultMarker may name; outside it the marker becomes 8.
constexpr int kFirstMarkerTool = 4;
constexpr int kLastMarkerTool = 8;

void ClampInto(int& value, int low, int high)
{
    value = std::clamp(value, low, high);
}

// Unlike ClampInto, an out-of-range value is replaced rather than moved to the nearest bound, so
// rotate 5 becomes 0, not 3.
void ResetUnless(int& value, int low, int high, int fallback)
{
    if (value < low || value > high)
        value = fallback;
}

// GNU Go is a system package here: the one on PATH, else where Debian installs it.
std::wstring DefaultGnuGoPath()
{
    std::string found = platform::FindExecutable("gnugo");
    // An empty result means gnugo was not found on PATH. The byte path is then converted to wide
    // text as UTF-8 (65001).
    if (found.empty())
        found = "/usr/games/gnugo";
    return platform::BytesToWide(found, 65001);
}

} // namespace

void PrintOptions::SetDefaults(const MessageTexts& texts)
{
    pageType = 0;
    fixedMoveCount = 20;
    figurePerPage = 4;
    showMoveNumber = true;
    showMarkers = true;
    showCoord = true;
    // The print texts are copied from message texts 60171, 60223 and 60224 as they are at this
    // moment.
    title = texts.Text(60171);
    subTitle = texts.Text(60223);
    header = texts.Text(60224);
    footer.clear();
}

void PrintOptions::Correct()
{
    ResetUnless(pageType, 0, 2, 0);
    ClampInto(fixedMoveCount, 1, 100000);
    ClampInto(figurePerPage, 1, 6);
}

void ViewOptions::SetDefaults(const std::wstring& installFolder)
{
    // Colors are COLORREF values in the form 0x00BBGGRR, so focusColor 0x1414E6 has red E6 and
    // green and blue 14.
    backgroundColor = 0xFFFFFF;
    coordColor = 0x000000;
    boardBitmap = true;
    boardBitmapPath = installFolder + L"\\board\\board-default.bmp";
    boardBrightness = 90;
    boardColor = 0xFFFFFF;
    boardBorderDoubleThick = true;
    showCoord = true;
    rotate = 0;
    flipHorz = false;
    flipVert = false;
    stoneTypeB = 0;
    stoneTypeW = 0;
    stoneBitmapB = installFolder + L"\\stones\\black.bmp";
    stoneBitmapW = installFolder + L"\\stones\\white.bmp";
    stoneRandomCountB = 5;
    stoneRandomCountW = 5;
    showMoveNumber = false;
    showMoveCount = 10000;
    autoSetMNinBranch = true;
    showMarkers = true;
    showNextMoves = true;
    nextMoveStartingChar = 'A';
    nextMoveMarkerColor = 0xCC0000;
    focusColor = 0x1414E6;
    focusColorW = 0x1414E6;
    focusShape = 6;
    terrBlackColor = 0x000000;
    terrWhiteColor = 0xFFFFFF;
    terrShareColor = 0x0000FF;
    scoreDeadStoneColor = 0x80FF80;
    tryPlayBackground = 0xA0A0A0;
    tutorBackground = 0x8E8E38;
    showCommentOnBoard = false;
}

void ViewOptions::Correct()
{
    ClampInto(boardBrightness, 0, 100);
    ResetUnless(rotate, 0, 3, 0);
    ResetUnless(stoneTypeB, 0, 4, 0);
    ResetUnless(stoneTypeW, 0, 4, 0);
    ClampInto(stoneRandomCountB, 1, 15);
    ClampInto(stoneRandomCountW, 1, 15);
    ClampInto(showMoveCount, 1, 10000);
    // A focusShape not among kFocusShapes becomes that list's first entry, 6.
    if (std::find(std::begin(kFocusShapes), std::end(kFocusShapes), focusShape) == std::end(kFocusShapes))
        focusShape = kFocusShapes[0];
}

Options& Options::Global()
{
    // A function-local static is built on the first call and stays the same object for the rest of
    // the run.
    static Options options;
    return options;
}

int Options::DefaultLanguage(int userLangId)
{
    if (userLangId == kLangIdSimplifiedChinese)
        return 1;
    if (userLangId == kLangIdTraditionalChinese)
        return 2;
    return 0;
}

bool Options::DefaultAutoDetectBig5(int userLangId)
{
    return userLangId == kLangIdTraditionalChinese;
}

void Options::SetDefaults()
{
    // The print group reads messageTexts, which SetDefaults does not fill itself.
    printOptions.SetDefaults(messageTexts);
    language = DefaultLanguage(platform::UserDefaultLangId());
    viewOptions.SetDefaults(installFolder);
    SetGeneralDefaults();
    // The font is zeroed and both flags are cleared, so no font counts as loaded or chosen.
    commentFont = LOGFONTW{};
    commentFontLoaded = false;
    commentFontChosen = false;
}

void Options::SetGeneralDefaults()
{
    const std::wstring& I = installFolder;
    boardLeft = true;
    treeTop = false;
    treePaneWidth = 200;
    commentPaneHeight = 200;
    showCommentPane = true;
    showTreePane = true;
    showGameResult = true;
    branchTipPosX = -1;
    branchTipPosY = -1;
    scoreDlgPosX = 500;
    scoreDlgPosY = 100;
    alwaysOnTop = false;
    fullScreen = false;
    commentBackground = 0xFFFFFF;
    treeBackground = 0xFFFFFF;
    autoLabel = true;
    autoLabelStartFrom = 'A';
    mergeIfOnlyOneChild = true;
    whiteFirst = false;
    rightClickUndoMove = true;
    BoardSizeCX = 19;
    BoardSizeCY = 19;
    autoDetectBig5 = DefaultAutoDetectBig5(platform::UserDefaultLangId());
    defaultCodePage = platform::AnsiCodePage();
    useTemplate = false;
    templatePath = I + L"\\Template\\default.sgf";
    // Komi 6.5 is stored as 650.
    defaultKomi = 650;
    autoBranch = true;
    openReadOnly = false;
    lastTrimTags = L"CR";
    lastKeepTags = L"AB,AW,B,W";
    defaultMarker = 8;
    autosetMNMoves = 50;
    singleExpand = true;
    variantBranchFirst = true;
    AutoPlayInterval = 3;
    branchMode = false;
    showNodes = true;
    showBranchTip = true;
    fastTraverseStep = 5;
    canGoSibling = true;
    playSound = true;
    MoveSoundFile = I + L"\\sound\\move.wav";
    deadStoneSoundFile3 = I + L"\\sound\\deadstoneless.wav";
    deadStoneSoundFile5 = I + L"\\sound\\deadstonemore.wav";
    saveBmpBestFit = true;
    SaveBmpFileName.clear();
    saveBmpFormat = L"png";
    SaveBmpSize = 500;
    SaveBmpShowDeadStones = true;
    gnuExePath = DefaultGnuGoPath();
    gnuIsBlack = false;
    gnuHandicap = 9;
    gnuBoardSize = 19;
    gnuLevel = 10;
    lastOpenDir.clear();
    optionTabIndex = 0;
    commentColor = 0x000000;
    mainWinPlacement = WINDOWPLACEMENT{};
    placementValid = false;
}

// Each board axis ends up within 2..25, so 30 becomes 25 and 0 becomes 2.
void Options::CorrectGeneral()
{
    // Width and height of new records: above 25 first, then below 2.
    if (BoardSizeCX > 25)
        BoardSizeCX = 25;
    if (BoardSizeCX < 2)
        BoardSizeCX = 2;
    if (BoardSizeCY > 25)
        BoardSizeCY = 25;
    if (BoardSizeCY < 2)
        BoardSizeCY = 2;

    // Values a hand-edited store may hold that would divide by zero, index out of bounds, start a
    // 0 ms timer or pick no tool.
    ClampInto(AutoPlayInterval, 1, 1000);
    ClampInto(fastTraverseStep, 1, 1000);
    // Markers and tab indexes out of range are replaced rather than clamped, so defaultMarker 3
    // becomes 8, not 4.
    ResetUnless(defaultMarker, kFirstMarkerTool, kLastMarkerTool, 8);
    ClampInto(gnuHandicap, 0, 9);
    ClampInto(gnuBoardSize, 5, 19);
    ClampInto(gnuLevel, 1, 10);
    ResetUnless(optionTabIndex, 0, 5, 0);
    // A code page that cannot convert would lose every record text.
    if (!CharsetCodePageMap::Get().HasCodePage(defaultCodePage))
        defaultCodePage = platform::AnsiCodePage();
}

void Options::CorrectLanguage()
{
    // A language outside 0..2 is replaced by the one the user's language id suggests, as in
    // SetDefaults.
    if (language < 0 || language > 2)
        language = DefaultLanguage(platform::UserDefaultLangId());
}

void Options::Correct()
{
    // The four corrections touch separate fields, so their order has no effect.
    printOptions.Correct();
    viewOptions.Correct();
    CorrectGeneral();
    CorrectLanguage();
}
