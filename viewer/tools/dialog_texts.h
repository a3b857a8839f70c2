#pragma once
// The texts of the tool dialogs' captions and controls: the language file's "[dialog N]" entry
// when it has one, else the built-in English (resources/valdrin_dialogs.inc).
#include <string>

class wxStdDialogButtonSizer;
class wxWindow;

// Control 0 is the caption; 1 and 2 are OK and Cancel. Empty for a text that does not exist.
std::wstring DialogText(int dialogId, int controlId);

// OK (wxID_OK, the default button) and Cancel (wxID_CANCEL) with the dialog's texts for 1 and 2,
// in the platform's order.
wxStdDialogButtonSizer* CreateOkCancelButtons(wxWindow* dialog, int dialogId);
