#pragma once
// The main window's menu bar built from the command table, its shortcut texts and accelerator table
// from the user's shortcut keys, the Encoding submenu and the recent-file items of the File menu.
#include <functional>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/bmpbndl.h>
#include <wx/menu.h>

#include "platform/message_text.h"
#include "platform/win32_types.h"

class ShortcutTable;
class MessageTexts;

// A menu item for a command id. wx asserts on item ids from 0x7fff on (the limit of 16-bit menus
// elsewhere) and the command ids lie above it: build every command item through this.
wxMenuItem* NewMenuItem(wxMenu& menu, int id, const wxString& label, const wxString& help = {},
                        wxItemKind kind = wxITEM_NORMAL);

// The picture of a command for its menu item; an empty bundle for none.
using CommandImageLookup = std::function<wxBitmapBundle(int commandId)>;

// The menu bar with the captions of the command table, replaced by the language file's menu texts
// where it has them, and each item's status text as its help. Checkable items are made checkable.
wxMenuBar* BuildMainMenuBar(const platform::StringTable& strings, const CommandImageLookup& images = {});
// A drop-down menu of command ids (the toolbar's Move Number and Marker buttons).
wxMenu* BuildCommandMenu(const std::vector<int>& ids, const platform::StringTable& strings,
                         const CommandImageLookup& images = {});
// The caption of a command: the language file's menu text, else the built-in one.
std::wstring CommandCaption(const platform::StringTable& strings, int commandId);
// A menu text that names no command (a menu, a popup, a placeholder): the language file's text for
// `key`, else `builtIn`.
std::wstring MenuKeyText(const platform::StringTable& strings, int key, std::wstring_view builtIn);
// Line `index` of a command's prompt (0 status text, 1 tool tip, 2 button label), translated first.
std::wstring CommandPrompt(const platform::StringTable& strings, int commandId, int index);

// The Encoding popup: the last item of the third menu; null when the menu bar lacks it.
wxMenu* FindEncodingMenu(wxMenuBar& bar);
// Appends the charsets to the Encoding popup from `firstId` on; returns how many were added.
int FillEncodingMenu(wxMenu& encoding, int firstId, const platform::StringTable& strings, const MessageTexts& texts);

// The wx key of a Windows virtual-key code; 0 when it has none.
int WxKeyFromVirtualKey(std::uint16_t virtualKey);
// The accelerator entries of the table, in table order; entries without a wx key are dropped.
std::vector<wxAcceleratorEntry> AcceleratorEntries(const ShortcutTable& table);
// Rewrites every command item's text: its caption up to the first tab, then a tab and the key text
// of the table's first entry for the command, if any.
void ApplyShortcutTexts(wxMenuBar& bar, const ShortcutTable& table);

// Puts the recent files into the File menu before its last separator as "&1 path" (ids from
// `firstId`); with none, a disabled `placeholder` ("Recent File") holds the place.
void UpdateRecentFileMenu(wxMenu& file, const std::vector<std::wstring>& paths, int firstId, int maxFiles,
                          const std::wstring& placeholder = L"Recent File");
