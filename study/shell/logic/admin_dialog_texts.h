#pragma once
// The texts of the administrator's editors and tool windows, and of the administrator menu: the
// language file's "[dialog N]" and "[menu]" entries when it has them, else the Simplified Chinese
// of the built-in templates. Keys as in setup_dialog_texts.h: control 0 the caption, 1 and 2 OK
// and Cancel (or Close), texts of no control of their own from 9001 up.
#include <string>
#include <vector>

// The progress window has no template of its own; its caption is keyed by this id.
inline constexpr int kCalcProgressDialog = 9200;

std::wstring AdminDialogText(int dialogId, int controlId);
std::vector<int> AdminDialogControls(int dialogId);

// Menu 181: its popup (key 181) and the administrator's commands, then our five tool items.
inline constexpr int kAdminMenuKey = 181;
inline constexpr int kAdminRoomCommands[] = {32771, 33003, 32773, 33008, 32825, 32826,
                                             32836, 32835, 32837, 32838, 32839, 33004};
inline constexpr int kToolMaintenance = 34601;
inline constexpr int kToolDictionary = 34602;
inline constexpr int kToolPatch = 34603;
inline constexpr int kToolFtpMirror = 34604;
inline constexpr int kToolCalcProgress = 34605;
inline constexpr int kAdminToolCommands[] = {kToolMaintenance, kToolDictionary, kToolPatch, kToolFtpMirror,
                                             kToolCalcProgress};

std::wstring AdminMenuText(int key);

// The maintenance window's AppType rows (combo 1024).
std::vector<std::wstring> AppTypeRows();
