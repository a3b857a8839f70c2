/*
 * Holds the command table, each entry an id, a caption that may carry a shortcut after a tab, a
 * prompt of newline-separated lines and a checkable flag, and the layouts built from those ids:
 * the menu bar, the move-number and marker choices, the toolbar resource order and each toolbar's
 * defaults. All of it is constant data behind accessors returning spans or a reference to static
 * storage, valid for the whole program. FindMainCommand finds an id's entry and PromptLine picks
 * one line of a prompt; TidyToolbar cuts a button list to a kept set of ids and removes the
 * separators that leaves stranded.
 */
#include "viewer/layout/main_commands.h"

#include <algorithm>

namespace {

// Captions and prompts of the commands; checkable where an update rule ticks the item.
constexpr MainCommand kCommands[] = {
    // File
    {57600, L"&New", L"Create a new document\nNew\nNew", false},
    {57601, L"&Open...", L"Open an existing document\nOpen\nOpen", false},
    {57603, L"&Save", L"Save the active document\nSave\nSave", false},
    {57604, L"Save &As...", L"Save the active document with a new name\nSave As", false},
    {32996, L"&Reload", L"Reload the file from disk\nReload\nReload", false},
    {32910, L"&Import Files as Branch", L"Import files as branch(es) of the current game file", false},
    {32888, L"Save &Board as Picture\tCtrl+Q",
     L"Save board image as a picture file (png, jpg or bmp)\nSave board image as a picture file (png, jpg or bmp)",
     false},
    {32896, L"&Print...\tCtrl+P", L"Print current document\nPrint", false},
    {57609, L"Print Pre&view", L"Display full pages\nPrint Preview\nPreview", false},
    {57606, L"Print Set&up...", L"Change the printer and printing options\nPrint Setup", false},
    {57665, L"E&xit", L"Quit the application; prompts to save documents\nExit", false},
    // Edit
    {32938, L"&Undo", L"Undo last action\nUndo\nUndo", false},
    {32939, L"&Redo", L"Redo last action\nRedo\nRedo", false},
    {32793, L"Alternate Move\tCtrl+Y", L"Alternate move/Toggle black white\nAlternate move/Toggle black white\nMove",
     true},
    {32830, L"Add Black Stone\tCtrl+B", L"Add black\nAdd black\nBlack", true},
    {32778, L"Add White Stone\tCtrl+W", L"Add white stone\nAdd white stone\nWhite", true},
    {32880, L"Add Empty", L"Add empty\nAdd empty\nEmpty", true},
    {32834, L"Add Circle", L"\nCircle label\nCircle", true},
    {32837, L"Add Triangle", L"\nTriangle label\nTriangle", true},
    {32836, L"Add Square", L"\nSquare label\nSquare", true},
    {32835, L"Add Cross", L"\nCross label\nCross", true},
    {32833, L"Add Label", L"\nLetter label\nLetter", true},
    {32857, L"Delete Markers",
     L"Delete any markers or added stones clicked\nDelete any markers or added stones clicked\nEraser", true},
    {32780, L"&Pass", L"\nPass\nPass", false},
    {32796, L"&Add Branch\tCtrl+F", L"Add branch\nAdd branch\nBranch", false},
    {32797, L"&Delete\tCtrl+D", L"Delete node or branch\nDelete node or branch\nDelete", false},
    {32881, L"Delete All After &Current", L"Delete everthing after current node\nDelete everthing after current node",
     false},
    {32898, L"&Edit Node Name", L"Edit the selected node's name", false},
    {32890, L"&Set Move Number\tCtrl+R",
     L"Reset move number to a given value from the current node\nReset move number to a given value from the current node",
     false},
    {32953, L"Unset &Move Number", L"Remove previously set move number", false},
    {33008, L"Auto Set Move &Number", L"Automatically set move number every N moves", false},
    {33009, L"Unse&t All Move Number", L"Remove all set move number in the whole game file", false},
    {32779, L"Game &Information", L"Edit/View game information\nGame Information\nInfo", false},
    {32934, L"Read &Only", L"Disable editing of this document\nRead Only", true},
    // Advanced
    {32863, L"Move Branch &Up", L"Move current branch up", false},
    {32864, L"Move Branch &Down", L"Move current branch down", false},
    {32861, L"Merge Branch to &Parent", L"Merge a branch's nodes and branches to its parent", false},
    {32919, L"&Merge Similar Nodes", L"Merge simliar nodes in sub branches", false},
    {32918, L"&Hide All Stones", L"Add empties to hide all stones on the current board", false},
    {32853, L"Delete &All Comments", L"Delete all comments in the file.", false},
    {32907, L"Delete Custom &Tags ...", L"Delete any SGF tags ", false},
    {32942, L"&Keep Only Tags...", L"Remove all tags other than specified.", false},
    {32867, L"&Copy SGF", L"Copy sgf content to clipboard.\nCopy SGF\nCopy", false},
    {32865, L"Paste &SGF", L"Paste sgf content from the clipboard\nPaste SGF\nPaste", false},
    {32912, L"Copy &Branch", L"Copy currently selected branch's SGF to clipboard", false},
    {32911, L"Paste S&GF as Branch", L"Paste SGF content as a branch of the current game file", false},
    {32943, L"Cop&y Current SGF", L"Copy only nodes that are necessary to form current board", false},
    {32949, L"&Rotate SGF Clockwise", L"Rotate SGF data clockwise (All game data will be changed, not only the view)",
     false},
    {32950, L"&Flip SGF Horizontally", L"Flip SGF data horizontally (All game data will be changed, not only the view)",
     false},
    {32951, L"Flip SGF &Vertically", L"Flip SGF data vertically (All game data will be changed, not only the view)",
     false},
    // Traverse
    {32988, L"Back", L"Go back to previous place\nGo back to previous place\nBack", false},
    {32989, L"Forward", L"Go forward\nGo forward\nForward", false},
    {32774, L"&Previous Move\tF3", L"Previous move\nPrevious move\nPrevious", false},
    {32773, L"&Next Move\tF4", L"Next move\nNext move\nNext", false},
    {32931, L"Fast Rewind", L"Fast rewind\nFast Rewind\nRewind", false},
    {32932, L"Fast Forward", L"Fast Forward\nFast Forward\nForward", false},
    {32781, L"&First Move\tCtrl+Home", L"First move\nFirst move\nFirst", false},
    {32772, L"&Last Move\tCtrl+End", L"Last move\nLast move\nLast", false},
    {32946, L"Back to Parent",
     L"Jump to end of parent (Double click on the margin)\nBack to parent (Double click)\nParent", false},
    {32948, L"First Child Branch", L"Jump to begging of first child branch\nFirst Child Branch\nChild", false},
    {32886, L"Previous Branch\tF5", L"Previous branch\nPrevious branch\nPrevB", false},
    {32887, L"Next Branch\tF6", L"Next branch\nNext branch\nNextB", false},
    {32944, L"Branch Start", L"Just to beginning of this branch\nBranch start\nStart", false},
    {32945, L"Branch End", L"Jump to end of this branch\nBranch end\nEnd", false},
    {32871, L"Previous Comment\tF9", L"Go to previous commented node\nGo to previous commented node\nPrev Comment",
     false},
    {32870, L"Next Comment\tF10", L"Go to next commented node\nGo to next commented node\nNext Comment", false},
    {32782, L"&Jump to N move\tCtrl+G", L"Jump to N move\nJump to N move\nJump", false},
    {32783, L"J&ump to clicked", L"\nJump to clicked move\nSearch", false},
    // View
    {59392, L"&Toolbar", L"Show or hide the main toolbar\nToggle Toolbar", true},
    {32777, L"&Edit Toolbar", L"Show or hide the edit toolbar\nToggle Edit Toolbar", true},
    {59393, L"&Status Bar", L"Show or hide the status bar\nToggle Status Bar", true},
    {32986, L"Customize &Main Toolbar...", L"Choose the buttons of the main toolbar", false},
    {32987, L"Customize E&dit Toolbar...", L"Choose the buttons of the edit toolbar", false},
    {32878, L"Show/Hide Move Number", L"Show/hide move number\nShow/hide move number\nNumber", true},
    {32838, L"No Move Number", L"", true},
    {32842, L"All Moves", L"", true},
    {32839, L"Last 50 Moves", L"", true},
    {32840, L"Last 10 Moves", L"", true},
    {32841, L"Last 1 Move", L"", true},
    {32792, L"&Bitmap Board", L"", true},
    {32794, L"Show &Coordinate", L"Show coordinates\nShow coordinates\nCoord", true},
    {32877, L"&Hide Markers\tF7", L"Hide markers\nHide markers", true},
    {32930, L"Show Branching Mo&ves", L"Show next branching moves by branch number\nShow branching moves\nBranching",
     true},
    {32920, L"&Rotate Clockwise", L"\nRotate Clockwise\nRotate", true},
    {32921, L"F&lip Horizontally", L"\nFlip Horizontally\nFlipH", true},
    {32922, L"Fl&ip Vertically", L"\nFlip Vertically\nFlipV", true},
    {32905, L"Bra&nch Mode", L"Branch Mode/Game Comment Mode\nBranch Mode/Game Comment Mode\nMode", true},
    {32917, L"Sh&ow Branch Tip", L"Automatically show following/sibling branches", true},
    {33011, L"Branch &Window", L"Show/hide branch window\nTree Window", true},
    {33010, L"Comment E&dit", L"Show/hide comment edit window\nComment Edit", true},
    {32928, L"&Full Screen", L"Show the board on the whole screen\nFull Screen\nFull Screen", true},
    {32897, L"Always on &Top", L"Keep the window above the others\nAlways on Top", true},
    {32869, L"S&witch Focus", L"Switch the keyboard focus between the branch tree and the comment", false},
    // Edit toolbar only
    {32994, L"Marker", L"Marker\nMarker\nMarker", true},
    {32858, L"White First", L"White move first\nWhite move first\nWhite First", true},
    {32906, L"Auto Branch", L"Automatically create branch\nAutomatically create branch\nAutoBranch", true},
    {32908, L"Variant First", L"Visit variant branch first\nVisit variant branch first\nVar First", true},
    // Options
    {32900, L"&Set Up", L"Set up\nSet up\nSetup", false},
    {32909, L"Customize &Keys", L"Customize shortcut keys", false},
    {32872, L"Set Comment &Font", L"Change the font in the comment view.", false},
    {32885, L"&Play Sound", L"Play sound for moves\nPlay sound\nSound", true},
    {32789, L"&19 * 19 Board", L"", true},
    {32790, L"&9 * 9 Board", L"", true},
    {32873, L"&Custom Board Size", L"Set your custom board size", false},
    {32883, L"English", L"", true},
    {32884, L"Chinese (Simplified)", L"", true},
    {32913, L"Chinese (Traditional)", L"", true},
    {32935, L"&Re-enable All Disabled Prompts", L"Show again every message that was switched off", false},
    // Tools
    {32785, L"&Count Territory", L"", true},
    {32786, L"&Automatic Replay", L"Automatic replay\nAutomatic replay\nAutoplay", true},
    {32923, L"T&utor Both Sides", L"Try your play on the board to match the real game\nTutor Both Sides\nTutor", true},
    {32937, L"Tutor &One Side", L"Try your play as one side only", true},
    {32927, L"Play with &GNU Go", L"\nPlay with GNU Go\nGNU", true},
    {32893, L"Try &Play", L"Try moves without open new window\nTry Play/End Try Play\nTry", true},
    {32915, L"&Save Try Play", L"End try play and preserve the changes", false},
    {32914, L"&Try Play in New Window\tF2", L"Open a new board and try play on it\nTry play in New Window", false},
    {32904, L"&Batch Processing", L"Batch convert or trim files", false},
    // Help
    {57666, L"&Help Topics", L"List Help topics\nHelp Topics", false},
    {32995, L"&Web Page", L"Visit the program's web page", false},
    {57664, L"&About Valdrin...", L"Display program information, version number and copyright\nAbout", false},
};

// One-letter aliases so the long item rows in MainMenuLayout stay readable.
constexpr int S = kMenuSeparator;
constexpr int kEnd = kMenuPopupEnd;

// The move-number choices in the same order as they follow the Move Numbers entry in the View
// menu.
constexpr int kMoveNumberMenu[] = {32838, 32842, 32839, 32840, 32841};
// The marker ids in the order the Edit menu lists them: Circle, Triangle, Square, Cross, Label.
constexpr int kMarkerMenu[] = {32834, 32837, 32836, 32835, 32833};

// Every button the toolbars can show, in resource order; the zero entries sit between groups of
// ids and match no command in kCommands.
constexpr int kToolbarResource[] = {
    57600, 57601, 32996, 57603, 32934, 0,     32896, 57609, 0,     32867, 32865, 0,     32779, 0,     32988,
    32989, 0,     32781, 32931, 32774, 32773, 32932, 32772, 0,     32946, 32948, 32886, 32887, 32944, 32945,
    32871, 32870, 0,     32782, 32783, 32786, 0,     32938, 32939, 0,     32793, 32830, 32778, 32880, 32994,
    32833, 32834, 32835, 32836, 32837, 32857, 0,     32780, 32796, 32797, 0,     32928, 32794, 32878, 32877,
    32930, 32920, 32921, 32922, 32885, 32858, 32908, 32906, 32905, 0,     32900, 32927, 32923, 32893,
};
// The main toolbar's default buttons: ids only, with no separators, each also in kToolbarResource
// but in their own order, starting with Back and Forward.
constexpr int kMainDefaults[] = {32988, 32989, 57600, 57601, 57603, 32996, 32896, 57609, 32867, 32865, 32779, 32774,
                                 32773, 32931, 32932, 32781, 32772, 32946, 32948, 32886, 32887, 32944, 32945, 32782};
// The edit toolbar's defaults on the same terms, starting with Undo and Redo and ending with Set
// Up, Tutor Both Sides and Try Play.
constexpr int kEditDefaults[] = {32938, 32939, 32793, 32780, 32830, 32778, 32994, 32857, 32796, 32797, 32794,
                                 32878, 32920, 32921, 32922, 32858, 32908, 32906, 32905, 32900, 32923, 32893};

} // namespace

// A span over the static table in its own order, File commands first and Help last, valid for the
// whole program.
std::span<const MainCommand> MainCommands()
{
    return kCommands;
}

// Linear search of the table that returns a pointer into static storage to the first entry with
// that id, or nullptr when no entry has it, as for 0.
const MainCommand* FindMainCommand(int id)
{
    for (const MainCommand& c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Returns line index of a newline-separated prompt, counted from 0, as a view of the same
// characters, so the prompt must outlive the result.
std::wstring_view PromptLine(std::wstring_view prompt, int index)
{
    // Each step drops one line; running out of newlines before index is reached means the prompt
    // has no such line. For L"\nCircle label\nCircle", index 0 is empty, 1 is "Circle label", 2 is
    // "Circle" and 3 is empty.
    for (int i = 0; i < index; ++i) {
        const auto nl = prompt.find(L'\n');
        if (nl == std::wstring_view::npos)
            return {};
        // Removing past the newline makes the next find start on the following line.
        prompt.remove_prefix(nl + 1);
    }
    // The last line has no newline, so find gives npos and substr takes the rest; an index of 0 or
    // less skips the loop and gives the first line.
    return prompt.substr(0, prompt.find(L'\n'));
}

// The menu bar as captions with their item rows, built once on the first call and returned by
// reference to the same static vector.
const std::vector<MenuDescription>& MainMenuLayout()
{
    // An item row is a bare command id from kCommands or a marker constant with a caption of its
    // own. In View and Options a captioned entry is followed by its choices and a kEnd, Advanced's
    // Encoding entry has only a disabled Other before its kEnd, and File keeps a kMenuRecentFiles
    // slot between two separators.
    static const std::vector<MenuDescription> menus = {
        {L"&File",
         {{57600},
          {57601},
          {57603},
          {57604},
          {32996},
          {S},
          {32910},
          {32888},
          {S},
          {32896},
          {57609},
          {57606},
          {S},
          {kMenuRecentFiles},
          {S},
          {57665}}},
        {L"&Edit", {{32938}, {32939}, {S},     {32793}, {32830}, {32778}, {32880}, {32834}, {32837},
                    {32836}, {32835}, {32833}, {32857}, {S},     {32780}, {32796}, {32797}, {32881},
                    {32898}, {S},     {32890}, {32953}, {33008}, {33009}, {S},     {32779}, {32934}}},
        {L"&Advanced",
         {{32863},
          {32864},
          {32861},
          {32919},
          {S},
          {32918},
          {32853},
          {32907},
          {32942},
          {S},
          {32867},
          {32865},
          {32912},
          {32911},
          {32943},
          {S},
          {32949},
          {32950},
          {32951},
          {S},
          {kMenuKeyEncoding, L"&Encoding"},
          {kMenuDisabledItem, L"Other"},
          {kEnd}}},
        {L"&Traverse",
         {{32988}, {32989}, {S},     {32774}, {32773}, {32931}, {32932}, {32781}, {32772}, {S},     {32946},
          {32948}, {32886}, {32887}, {32944}, {32945}, {S},     {32871}, {32870}, {S},     {32782}, {32783}}},
        {L"&View",
         {{59392}, {32777}, {59393}, {S},     {32986}, {32987}, {S}, {32878}, {kMenuKeyMoveNumbers, L"Move &Numbers"},
          {32838}, {32842}, {32839}, {32840}, {32841}, {kEnd},  {S}, {32792}, {32794},
          {32877}, {32930}, {S},     {32920}, {32921}, {32922}, {S}, {32905}, {32917},
          {33011}, {33010}, {S},     {32928}, {32897}, {32869}}},
        {L"&Options",
         {{32900},
          {32909},
          {32872},
          {32885},
          {S},
          {32789},
          {32790},
          {32873},
          {S},
          {kMenuKeyLanguage, L"&Language"},
          {32883},
          {32884},
          {32913},
          {kEnd},
          {S},
          {32935}}},
        {L"T&ools", {{32785}, {32786}, {32923}, {32937}, {32927}, {S}, {32893}, {32915}, {32914}, {S}, {32904}}},
        {L"&Help", {{57666}, {32995}, {S}, {57664}}},
    };
    return menus;
}

// Spans over the constant arrays above; like MainCommands they stay valid for the whole program.
std::span<const int> MoveNumberMenu()
{
    return kMoveNumberMenu;
}
std::span<const int> MarkerMenu()
{
    return kMarkerMenu;
}
std::span<const int> ToolbarResource()
{
    return kToolbarResource;
}

// Toolbar 0 is the main toolbar; any other value, not only 1, gives the edit toolbar's defaults.
std::span<const int> DefaultToolbarCommands(int toolbar)
{
    if (toolbar == 0)
        return kMainDefaults;
    return kEditDefaults;
}

// Keeps, in buttons' order, each id that keep contains and every separator, then removes
// separators that would be leading, trailing or doubled. A kept id appears as often as in buttons
// and keep's order does not matter; each lookup scans keep, so the cost is buttons times keep.
std::vector<int> TidyToolbar(std::span<const int> buttons, std::span<const int> keep)
{
    std::vector<int> bar;
    // A separator passes the filter whatever keep holds, so a dropped group leaves its separators
    // behind for the pass below.
    for (int id : buttons)
        if (id == kMenuSeparator || std::find(keep.begin(), keep.end(), id) != keep.end())
            bar.push_back(id);
    // From the last button to the first: a separator goes when it is first, last, or followed by one.
    for (std::size_t i = bar.size(); i-- > 0;) {
        // Walking backwards means an erase only shifts entries already checked, and i-- > 0 lets
        // the unsigned index stop after 0 without wrapping.
        if (bar[i] != kMenuSeparator)
            continue;
        // A run of separators shrinks to its last member because each earlier one is followed by a
        // separator; at i == 0 the first one is erased even when later members of its run remain.
        if (i == 0 || i + 1 == bar.size() || bar[i + 1] == kMenuSeparator)
            bar.erase(bar.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A leading run can leave one separator at the front: buttons {S, 10, S, S, 20, S} with keep
    // {20} filter to S S S 20 S, the loop leaves S 20, and this step gives {20}. With keep empty
    // every separator goes and the result is empty.
    if (!bar.empty() && bar.front() == kMenuSeparator)
        bar.erase(bar.begin());
    return bar;
}
