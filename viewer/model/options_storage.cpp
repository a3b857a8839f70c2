// The option groups in the settings store, under "Software\Brisvane\Valdrin\Option".
#include <string>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/model/options.h"
#include "viewer/model/reg_key.h"

namespace {

// Visits a group's values once, in stored order: reading each (the field's current value is its
// default) or writing it.
class Exchanger {
public:
    // Only the direction is kept. Each call below reads or writes through the same borrowed key,
    // so that key must be open before the first call and must outlive this object.
    Exchanger(RegKey& key, ExchangeMode mode) : key_(key), load_(mode == ExchangeMode::Load) {}

    // The value goes through DWORD both ways, so negative numbers survive a round trip: a default
    // of -1 is written as 0xFFFFFFFF and read back as -1. On load the field's current value is the
    // fallback. The storage tests show a QWORD leaving the default in place.
    void Int(const wchar_t* name, int& value)
    {
        if (load_)
            value = static_cast<int>(key_.GetDword(name, static_cast<DWORD>(value)));
        else
            key_.SetDword(name, static_cast<DWORD>(value));
    }
    // COLORREF is already a DWORD, so it is stored as is, with no cast.
    void Colour(const wchar_t* name, COLORREF& value)
    {
        if (load_)
            value = key_.GetDword(name, value);
        else
            key_.SetDword(name, value);
    }
    // The storage tests show any nonzero DWORD reading as true, for example 5.
    void Bool(const wchar_t* name, bool& value)
    {
        if (load_)
            value = key_.GetBool(name, value);
        else
            key_.SetBool(name, value);
    }
    // The storage tests show that on load, text ends at the first NUL, and that an odd trailing
    // byte is dropped.
    void Text(const wchar_t* name, std::wstring& value)
    {
        if (load_)
            value = key_.GetString(name, value);
        else
            key_.SetString(name, value);
    }

private:
    // This is a reference, so the RegKey must stay alive for as long as the Exchanger is used.
    RegKey& key_;
    // This is fixed at construction, so one Exchanger never mixes reading and writing.
    bool load_;
};

// The executable's folder without its trailing separator; the root folder stays "/".
std::wstring ExecutableFolder()
{
    // The folder arrives as UTF-8 and is widened only at the end.
    std::string folder = platform::ProgramFolder();
    // Every trailing separator is removed, but never the last character. For example,
    // "/opt/valdrin//" becomes "/opt/valdrin" and "/" stays "/". The default paths append
    // "\\board\\..." and similar parts to this folder, so a trailing separator would otherwise be
    // doubled.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // An empty folder becomes the root, so the default paths never begin bare.
    if (folder.empty())
        folder.assign(1, '/'); // not = "/": g++ 12 warns falsely (-Wrestrict) on that form here
    return platform::utf::Utf8ToWide(folder);
}

} // namespace

// On load, the defaults are set first, so that each value missing from the store keeps its default
// through the Exchanger's fallback. The print defaults include texts such as the title, which is
// why the message texts are needed. On save, texts is not read at all.
void PrintOptions::Exchange(ExchangeMode mode, const MessageTexts& texts, platform::SettingsStore& store)
{
    if (mode == ExchangeMode::Load)
        SetDefaults(texts);
    // Each group opens its own key and closes it again. This lets the groups be loaded separately,
    // and lets the print group come last.
    RegKey key(store);
    key.Open(kValdrinOptionKey);
    Exchanger x(key, mode);
    // These calls run in the same order in both modes, so Save writes the values in this order.
    // The storage test's name list depends on that order.
    x.Int(L"Print-PageType", pageType);
    x.Int(L"Print-FixedMoveCount", fixedMoveCount);
    x.Int(L"Print-FigurePerPage", figurePerPage);
    x.Bool(L"Print-ShowMoveNumber", showMoveNumber);
    x.Bool(L"Print-ShowMarkers", showMarkers);
    x.Bool(L"Print-ShowCoord", showCoord);
    x.Text(L"Print-TitleString", title);
    x.Text(L"Print-subTitle", subTitle);
    x.Text(L"Print-header", header);
    x.Text(L"Print-footer", footer);
    key.Close();
    // Corrections run only after loading and only on this group, for example figurePerPage 0
    // becomes 1. A save writes the fields exactly as they are.
    if (mode == ExchangeMode::Load)
        Correct();
}

// The install folder is passed only to the defaults, which build the board and stone bitmap paths
// on it.
void ViewOptions::Exchange(ExchangeMode mode, const std::wstring& installFolder, platform::SettingsStore& store)
{
    // Both the defaults and Correct touch only the view fields. The options tests check that each
    // group's correction leaves the other groups alone.
    if (mode == ExchangeMode::Load)
        SetDefaults(installFolder);
    RegKey key(store);
    key.Open(kValdrinOptionKey);
    Exchanger x(key, mode);
    x.Colour(L"backgroundColor", backgroundColor);
    x.Colour(L"coordColor", coordColor);
    // By default this is the install folder followed by "\\board\\board-default.bmp". With an
    // empty folder it is only the relative part.
    x.Text(L"boardBitmapPath", boardBitmapPath);
    x.Int(L"boardBrightness", boardBrightness);
    x.Bool(L"boardBitmap", boardBitmap);
    x.Colour(L"boardColor", boardColor);
    x.Bool(L"boardBorderDoubleThick", boardBorderDoubleThick);
    x.Bool(L"showCoord", showCoord);
    x.Int(L"rotate", rotate);
    x.Bool(L"flipHorz", flipHorz);
    x.Bool(L"flipVert", flipVert);
    x.Int(L"stoneTypeB", stoneTypeB);
    x.Int(L"stoneTypeW", stoneTypeW);
    x.Text(L"stoneBitmapB", stoneBitmapB);
    x.Text(L"stoneBitmapW", stoneBitmapW);
    x.Int(L"stoneRandomCountB", stoneRandomCountB);
    x.Int(L"stoneRandomCountW", stoneRandomCountW);
    x.Bool(L"showMoveNumber", showMoveNumber);
    x.Bool(L"autoSetMNinBranch", autoSetMNinBranch);
    x.Int(L"showMoveCount", showMoveCount);
    x.Bool(L"showMarkers", showMarkers);
    x.Bool(L"showNextMoves", showNextMoves);
    x.Int(L"nextMoveStartingChar", nextMoveStartingChar);
    x.Colour(L"nextMoveMarkerColor", nextMoveMarkerColor);
    x.Colour(L"focusColor", focusColor);
    x.Colour(L"focusColorW", focusColorW);
    x.Int(L"focusShape", focusShape);
    x.Colour(L"terrBlackColor", terrBlackColor);
    x.Colour(L"terrWhiteColor", terrWhiteColor);
    x.Colour(L"terrShareColor", terrShareColor);
    x.Colour(L"scoreDeadStoneColor", scoreDeadStoneColor);
    x.Colour(L"tryPlayBackground", tryPlayBackground);
    x.Colour(L"tutorBackground", tutorBackground);
    x.Bool(L"showCommentOnBoard", showCommentOnBoard);
    key.Close();
    if (mode == ExchangeMode::Load)
        Correct();
}

// This follows the same load pattern as the other groups: defaults, then values from the store,
// then CorrectGeneral. The window placement is a binary value and is handled outside the
// Exchanger.
void Options::ExchangeGeneral(ExchangeMode mode, platform::SettingsStore& store)
{
    const bool load = mode == ExchangeMode::Load;
    if (load)
        SetGeneralDefaults();
    RegKey key(store);
    key.Open(kValdrinOptionKey);
    Exchanger x(key, mode);
    x.Bool(L"boardLeft", boardLeft);
    x.Bool(L"treeTop", treeTop);
    x.Int(L"treePaneWidth", treePaneWidth);
    x.Int(L"commentPaneHeight", commentPaneHeight);
    x.Bool(L"showCommentPane", showCommentPane);
    x.Bool(L"showTreePane", showTreePane);
    x.Bool(L"showGameResult", showGameResult);
    x.Int(L"branchTipPosX", branchTipPosX);
    x.Int(L"branchTipPosY", branchTipPosY);
    x.Int(L"scoreDlgPosX", scoreDlgPosX);
    x.Int(L"scoreDlgPosY", scoreDlgPosY);
    x.Bool(L"alwaysOnTop", alwaysOnTop);
    x.Bool(L"fullScreen", fullScreen);
    x.Colour(L"commentBackground", commentBackground);
    x.Colour(L"treeBackground", treeBackground);
    x.Bool(L"autoLabel", autoLabel);
    x.Int(L"autoLabelStartFrom", autoLabelStartFrom);
    x.Bool(L"mergeIfOnlyOneChild", mergeIfOnlyOneChild);
    x.Bool(L"whiteFirst", whiteFirst);
    x.Bool(L"rightClickUndoMove", rightClickUndoMove);
    x.Int(L"BoardSizeCX", BoardSizeCX);
    x.Int(L"BoardSizeCY", BoardSizeCY);
    x.Bool(L"autoDetectBig5", autoDetectBig5);
    x.Int(L"defaultCodePage", defaultCodePage);
    x.Bool(L"useTemplate", useTemplate);
    x.Text(L"templatePath", templatePath);
    x.Int(L"defaultKomi", defaultKomi);
    x.Bool(L"autoBranch", autoBranch);
    x.Bool(L"openReadOnly", openReadOnly);
    x.Text(L"lastTrimTags", lastTrimTags);
    x.Text(L"lastKeepTags", lastKeepTags);
    x.Int(L"defaultMarker", defaultMarker);
    x.Int(L"autosetMNMoves", autosetMNMoves);
    x.Bool(L"singleExpand", singleExpand);
    x.Bool(L"variantBranchFirst", variantBranchFirst);
    x.Int(L"AutoPlayInterval", AutoPlayInterval);
    x.Bool(L"branchMode", branchMode);
    x.Bool(L"showNodes", showNodes);
    x.Bool(L"showBranchTip", showBranchTip);
    x.Int(L"fastTraverseStep", fastTraverseStep);
    x.Bool(L"canGoSibling", canGoSibling);
    x.Bool(L"playSound", playSound);
    x.Text(L"MoveSoundFile", MoveSoundFile);
    x.Text(L"deadStoneSoundFile3", deadStoneSoundFile3);
    x.Text(L"deadStoneSoundFile5", deadStoneSoundFile5);
    x.Bool(L"saveBmpBestFit", saveBmpBestFit);
    x.Text(L"SaveBmpFileName", SaveBmpFileName);
    x.Text(L"saveBmpFormat", saveBmpFormat);
    x.Int(L"SaveBmpSize", SaveBmpSize);
    x.Bool(L"SaveBmpShowDeadStones", SaveBmpShowDeadStones);
    x.Text(L"gnuExePath", gnuExePath);
    x.Bool(L"gnuIsBlack", gnuIsBlack);
    x.Int(L"gnuHandicap", gnuHandicap);
    x.Int(L"gnuBoardSize", gnuBoardSize);
    x.Int(L"gnuLevel", gnuLevel);
    x.Text(L"lastOpenDir", lastOpenDir);
    x.Int(L"optionTabIndex", optionTabIndex);
    x.Colour(L"commentColor", commentColor);
    // The placement is accepted only when the stored binary is exactly the size of
    // mainWinPlacement. The tests show that 44 bytes are accepted, while 40 or 48 bytes leave
    // placementValid false and showCmd at 0.
    if (load)
        placementValid = key.GetBinary(L"mainWinPlacement", &mainWinPlacement, sizeof mainWinPlacement);
    else
        key.SetBinary(L"mainWinPlacement", &mainWinPlacement, sizeof mainWinPlacement);
    key.Close();
    // CorrectGeneral clamps ranges such as BoardSizeCX to 2..25. Fields like treePaneWidth and
    // defaultKomi are left as stored, even when negative.
    if (load)
        CorrectGeneral();
}

bool Options::Load(platform::SettingsStore& store)
{
    // This must be set before the view group loads, because that group's default paths are built
    // on installFolder.
    installFolder = ExecutableFolder();

    platform::AppProfile profile(kValdrinCompany, kValdrinApplication, store);
    // -1 means the value is absent. A stored -1 therefore also falls back to the user-language
    // default.
    language = profile.GetInt(kValdrinOptionSection, L"Language", -1);
    if (language == -1)
        language = DefaultLanguage(platform::UserDefaultLangId());
    // This runs before the groups load. The language it settles on does not depend on anything
    // they read.
    CorrectLanguage();

    // The print group is not loaded here. Callers load it after filling messageTexts, because its
    // defaults come from those texts.
    viewOptions.Exchange(ExchangeMode::Load, installFolder, store);
    ExchangeGeneral(ExchangeMode::Load, store);

    std::size_t size = sizeof commentFont;
    // The tests show a 20-byte value filling only the start of the font and still counting as
    // loaded, while a 93-byte value is refused.
    if (ReadProfileBinary(profile, kValdrinOptionSection, L"CommentFont", &commentFont, size)) {
        commentFontLoaded = true;
        // Font code relies on a terminated face name, whatever the store held.
        commentFont.lfFaceName[LF_FACESIZE - 1] = 0;
    }

    // The result reflects only the XML file. Reads from the settings store cannot make Load fail.
    return ReadXmlFile();
}

bool Options::Save(platform::SettingsStore& store)
{
    {
        // One write of the store for all groups.
        platform::SettingsStore::Batch batch(store);
        // The write order is print group, Language, view group, general group, and this matches
        // kStoredNames in the storage test.
        printOptions.Exchange(ExchangeMode::Save, messageTexts, store);
        platform::AppProfile profile(kValdrinCompany, kValdrinApplication, store);
        profile.WriteInt(kValdrinOptionSection, L"Language", language);
        viewOptions.Exchange(ExchangeMode::Save, installFolder, store);
        ExchangeGeneral(ExchangeMode::Save, store);
        // A font that was loaded but not chosen is not rewritten, so the stored bytes stay exactly
        // as they were.
        if (commentFontChosen)
            WriteProfileBinary(profile, kValdrinOptionSection, L"CommentFont", &commentFont, sizeof commentFont);
    }
    // This runs after the batch has closed, so the store is written before the XML file. Only the
    // XML write decides the result.
    return WriteXmlFile();
}
