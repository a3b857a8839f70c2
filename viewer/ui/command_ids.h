/*
 * Plain constants with no code. Being inline constexpr, each has one definition shared by every
 * file that includes the header and can serve as a case label. Editing a value changes what every
 * user of that name refers to.
 */
#pragma once
// Command ids of the shell: the numbers the program's menus, toolbars and shortcut keys carry.

inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_MRU_FILE1 = 57616; // the recent files take 57616 to 57619
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_FINDER = 57666;
inline constexpr int ID_LAST_MOVE = 32772;
inline constexpr int ID_COUNT_TERRITORY = 32785;
inline constexpr int ID_REENABLE_PROMPTS = 32935;
inline constexpr int ID_WEB_PAGE = 32995;
inline constexpr int ID_RELOAD = 32996;
inline constexpr int ID_BATCH = 32904;

// String ids the shell shows.
inline constexpr unsigned IDR_MAINFRAME = 128; // the document string
inline constexpr unsigned IDS_DONT_DISPLAY_AGAIN = 9015;
inline constexpr unsigned IDS_DONT_ASK_AGAIN = 9016;
inline constexpr unsigned IDS_APP_TITLE = 57344;
inline constexpr unsigned IDS_PARSE_ERROR = 60011;
inline constexpr unsigned IDS_RIGHT_CLICK_UNDO = 60020;
inline constexpr unsigned IDS_READ_ONLY_HINT = 61000;
inline constexpr unsigned IDS_REENABLE_PROMPTS = 61001;
inline constexpr unsigned IDS_PARSE_INT_RANGE = 61002;
inline constexpr unsigned IDS_PARSE_REAL = 61003;
inline constexpr unsigned IDS_CHARACTERS_LOST = 61004;
inline constexpr unsigned IDS_LONG_COMMENT = 61005;
inline constexpr unsigned IDS_SAVE_AS = 61441;
inline constexpr unsigned IDS_ALL_FILES_FILTER = 61442;
inline constexpr unsigned IDS_ASK_TO_SAVE = 61444;
