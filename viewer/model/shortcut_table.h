#pragma once
// The keyboard shortcuts of the main window's commands, and the key texts shown after menu
// captions and stored in the options file ("Ctrl+Shift+F5").
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_types.h"

class SXml;

class ShortcutTable {
public:
    // In table order; the main frame builds its accelerators from it.
    std::vector<ACCEL> entries;

    // "Ctrl+", "Alt+", "Shift+" as flagged, then the key's name (or the key itself as one character
    // when FVIRTKEY is clear); empty when the key is 0.
    std::wstring AccelText(const ACCEL& accel) const;
    // "Back", "Pageup", "F5", "A"; empty for a code without a name.
    std::wstring KeyName(std::uint16_t keyCode) const;
    // The code of a name in any ASCII case ("pagedown" -> 0x22); 0 for an unknown name.
    std::uint16_t KeyCode(std::wstring_view name) const;

    // Reads a key text: pieces between '+' and blanks, in any ASCII case; CTRL, ALT and SHIFT set
    // their flags, any other piece sets the key (the last one wins; 0 when unknown). FVIRTKEY is
    // always set and the command is 0. Used by the options file and the Customize Keys dialog.
    ACCEL ParseKeyText(std::wstring_view text) const;

    // Appends the entries of the options file's "AccTable" (each child's "Command" and "Key");
    // entries without a usable key are dropped. False when the root has no "AccTable".
    bool ReadXml(const SXml& root);

private:
    void FillKeyMaps() const;

    // Filled together on first use, never changed afterwards.
    mutable std::map<std::uint16_t, std::wstring> nameByCode_;
    mutable std::map<std::wstring, std::uint16_t> codeByName_;
};
