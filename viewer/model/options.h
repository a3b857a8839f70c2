#pragma once
// Valdrin's one process-wide settings object: the print, view and general groups, the interface
// language, the window placement, the comment font, the shortcut keys, the recent files and the
// message texts. Its users read and write the fields directly.
#include <string>

#include "platform/settings_store.h"
#include "platform/win32_types.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/recent_files.h"
#include "viewer/model/shortcut_table.h"

// Whether a group routine reads its values from the store or writes them into it.
enum class ExchangeMode { Load, Save };

// Copied as a whole by printing and the print dialog.
struct PrintOptions {
    int pageType = 0;
    int fixedMoveCount = 0;
    int figurePerPage = 0;
    bool showMoveNumber = false;
    bool showMarkers = false;
    bool showCoord = false;
    std::wstring title;
    std::wstring subTitle;
    std::wstring header;
    std::wstring footer;

    // The text defaults are message texts, so the table must be filled first.
    void SetDefaults(const MessageTexts& texts);
    // Stored values outside the print dialog's ranges.
    void Correct();

    // Reads (with the defaults above, then corrected) or writes the group under the option key.
    // Loading needs the message texts filled.
    void Exchange(ExchangeMode mode, const MessageTexts& texts,
                  platform::SettingsStore& store = platform::SettingsStore::User());
};

// Copied as a whole by the board drawer and by the options dialog (restored on Cancel).
struct ViewOptions {
    COLORREF backgroundColor = 0;
    COLORREF coordColor = 0;
    bool boardBitmap = false;
    std::wstring boardBitmapPath;
    int boardBrightness = 0;
    COLORREF boardColor = 0;
    bool boardBorderDoubleThick = false;
    bool showCoord = false;
    int rotate = 0;
    bool flipHorz = false;
    bool flipVert = false;
    int stoneTypeB = 0;
    int stoneTypeW = 0;
    std::wstring stoneBitmapB;
    std::wstring stoneBitmapW;
    int stoneRandomCountB = 0;
    int stoneRandomCountW = 0;
    bool showMoveNumber = false;
    int showMoveCount = 0;
    bool autoSetMNinBranch = false;
    bool showMarkers = false;
    bool showNextMoves = false;
    int nextMoveStartingChar = 0;
    COLORREF nextMoveMarkerColor = 0;
    COLORREF focusColor = 0;
    COLORREF focusColorW = 0;
    int focusShape = 0;
    COLORREF terrBlackColor = 0;
    COLORREF terrWhiteColor = 0;
    COLORREF terrShareColor = 0;
    COLORREF scoreDeadStoneColor = 0;
    COLORREF tryPlayBackground = 0;
    COLORREF tutorBackground = 0;
    bool showCommentOnBoard = false;

    // Paths default to files under the install folder.
    void SetDefaults(const std::wstring& installFolder);
    void Correct();

    // Reads (with the defaults above, then corrected) or writes the group under the option key.
    void Exchange(ExchangeMode mode, const std::wstring& installFolder,
                  platform::SettingsStore& store = platform::SettingsStore::User());
};

class Options {
public:
    // The program's object, for the whole run.
    static Options& Global();

    // Every number and flag zero or false, every text and table empty: the state before loading.
    Options() = default;

    // Gives the print, view and general groups, the language and the window placement and comment
    // font their defaults. The shortcut table, the recent files and the message texts are kept;
    // the print group takes its texts from the message texts.
    void SetDefaults();
    // The general group alone (with `optionTabIndex`, `commentColor` and the window placement).
    void SetGeneralDefaults();

    // Puts stored values back into the ranges the program can use: the group's own, after the group is read.
    void CorrectGeneral();
    void CorrectLanguage();
    // All of them, the print and view groups included.
    void Correct();

    // Defaults that come from the user's language id: 2052 -> 1, 1028 -> 2, else 0; Big5 detection for 1028.
    static int DefaultLanguage(int userLangId);
    static bool DefaultAutoDetectBig5(int userLangId);

    // Start-up: the install folder (the executable's), the language, the view and general groups,
    // the comment font and the XML options file. The print group is loaded on its own once the
    // message texts are filled. False only when the XML file was read but is not well formed.
    bool Load(platform::SettingsStore& store = platform::SettingsStore::User());
    // Every group, the language, a chosen comment font and the XML options file. False when the
    // XML file could not be written; the old file then stays as it was.
    bool Save(platform::SettingsStore& store = platform::SettingsStore::User());
    // The general group (with `optionTabIndex`, `commentColor` and the window placement).
    void ExchangeGeneral(ExchangeMode mode, platform::SettingsStore& store = platform::SettingsStore::User());

    // The product's web page: the Chinese page for languages 1 and 2, else the English one.
    std::wstring GetWebPageUrl() const;

    // installFolder + "/valdrinopt.xml".
    std::wstring XmlFilePath() const;
    // Appends the file's shortcuts and recent files. A missing file shows message 60197; a file that
    // exists but does not load (unreadable, too large, not well formed, no shortcut table) is
    // renamed to "valdrinopt.xml.damaged" and the user told so. Either way the shipped shortcuts
    // take the place of the file's. False only when the file was read but is not well formed.
    bool ReadXmlFile();
    // The shortcut table and the recent files, written atomically; false when that failed.
    bool WriteXmlFile() const;

    // The program's folder without a trailing separator; every default path starts with it.
    std::wstring installFolder;
    PrintOptions printOptions;
    int language = 0; // 0 English, 1 Simplified Chinese, 2 Traditional Chinese
    int optionTabIndex = 0;
    ViewOptions viewOptions;

    // General group, in stored order.
    bool boardLeft = false;
    bool treeTop = false;
    int treePaneWidth = 0;
    int commentPaneHeight = 0;
    bool showCommentPane = false;
    bool showTreePane = false;
    bool showGameResult = false;
    int branchTipPosX = 0;
    int branchTipPosY = 0;
    int scoreDlgPosX = 0;
    int scoreDlgPosY = 0;
    bool alwaysOnTop = false;
    bool fullScreen = false;
    COLORREF commentBackground = 0;
    COLORREF treeBackground = 0;
    bool autoLabel = false;
    int autoLabelStartFrom = 0;
    bool mergeIfOnlyOneChild = false;
    bool whiteFirst = false;
    bool rightClickUndoMove = false;
    int BoardSizeCX = 0;
    int BoardSizeCY = 0;
    bool autoDetectBig5 = false;
    int defaultCodePage = 0;
    bool useTemplate = false;
    std::wstring templatePath;
    int defaultKomi = 0; // komi times 100
    bool autoBranch = false;
    bool openReadOnly = false;
    std::wstring lastTrimTags;
    std::wstring lastKeepTags;
    int defaultMarker = 0;
    int autosetMNMoves = 0;
    bool singleExpand = false;
    bool variantBranchFirst = false;
    int AutoPlayInterval = 0; // seconds
    bool branchMode = false;
    bool showNodes = false;
    bool showBranchTip = false;
    int fastTraverseStep = 0;
    bool canGoSibling = false;
    bool playSound = false;
    std::wstring MoveSoundFile;
    std::wstring deadStoneSoundFile3;
    std::wstring deadStoneSoundFile5;
    bool saveBmpBestFit = false;
    std::wstring SaveBmpFileName;
    std::wstring saveBmpFormat;
    int SaveBmpSize = 0;
    bool SaveBmpShowDeadStones = false;
    std::wstring gnuExePath;
    bool gnuIsBlack = false;
    int gnuHandicap = 0;
    int gnuBoardSize = 0;
    int gnuLevel = 0;
    std::wstring lastOpenDir;
    COLORREF commentColor = 0;
    WINDOWPLACEMENT mainWinPlacement{};
    bool placementValid = false; // the stored placement was read back whole

    LOGFONTW commentFont{};
    bool commentFontLoaded = false; // read from the store at start-up
    bool commentFontChosen = false; // chosen by the user in this run

    ShortcutTable shortcutTable;
    RecentFileItemList recentFileItemList;
    MessageTexts messageTexts;
};
