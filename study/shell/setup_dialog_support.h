#pragma once
// What the game setup, rules and small dialogs share: their texts in the interface language, the
// skin, OK and Cancel, and the data exchange of the controls DataExchange has no step for.
#include <wx/sizer.h>
#include <wx/string.h>
#include <wx/window.h>

#include "desktop/data_exchange.h"

// The text of a control of a dialog template (control 0 the caption).
wxString DialogLabel(int dialogId, int controlId);

// Every dialog, page and pane skins itself when it initialises.
void SkinDialog(wxWindow& window);

// OK (the default button) and Cancel with the template's texts, in the platform's order.
wxSizer* CreateOkCancel(wxWindow& dialog, int dialogId);

// A check box holding an int flag.
void ExchangeFlag(DataExchange& dx, wxWindow& parent, int id, int& flag);
// A drop-down list's selected row; -1 for none. A row outside the list selects nothing.
void ExchangeChoice(DataExchange& dx, wxWindow& parent, int id, int& row);
