#pragma once
// The texts of the game setup, rules and small dialogs: the language file's "[dialog N]" entry when
// it has one, else the Simplified Chinese of the built-in templates. Control 0 is the caption, 1
// and 2 are OK and Cancel; a label in front of an edit or a combo box is keyed by that control's
// id; a text of no control of its own (group boxes, notes) by an id from 9001 up.
#include <string>
#include <vector>

// Empty for a text that does not exist.
std::wstring SetupDialogText(int dialogId, int controlId);
// Every control id of the dialog with a built-in text, in the template's order.
std::vector<int> SetupDialogControls(int dialogId);

// The items of the game setup's board-size menu (commands 32874 to 32879): the language file's
// "[menu]" entry, else the built-in text.
std::wstring BoardSizeMenuText(int command);

// The dialogs' combo rows, chosen in code by the interface language (0 English, 1 GB, 2 BIG5).
std::vector<std::wstring> PlayerTypeRows(int language);
std::vector<std::wstring> BoardStyleRows(int language);
std::vector<std::wstring> EncodingRows(int language);
