#pragma once
// The skin: every Helper dialog, page and pane hands its window here when it initialises, so all of
// them share one look. Start-up calls SkinInit and SkinLoad once before any window exists; shutdown
// calls SkinExit. No call reports anything: without a readable skin file, or after SkinExit,
// windows keep their ordinary look.
#include <string_view>

class wxWindow;

// `name` is the caller's licence text; it changes nothing here.
void SkinInit(std::string_view name);
// The skin file, relative to the program folder P ("skin.smf"): see study/shell/logic/skin_file.h.
void SkinLoad(std::string_view fileName);
// Gives a window and its children the skin's look of `skinName` (only "Dialog" has one).
void SkinWindow(wxWindow* window, std::string_view skinName);
// Gives one control the look of its dialog.
void SkinControl(wxWindow* control);
void SkinExit();

// Whether a look is in force (for tests and for windows made before it).
bool SkinActive();
