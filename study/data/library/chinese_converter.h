#pragma once
// GB (GB18030, code page 54936) <-> BIG5 (code page 950), with the simplified and traditional forms
// mapped character by character. GB holds every character; one BIG5 lacks becomes "?". Nothing fails.
#include <string>
#include <string_view>

class CChineseConverter {
public:
    // BIG5 -> Unicode -> simplified forms -> GB.
    std::string Big5ToGb(std::string_view big5) const;
    // GB -> Unicode -> traditional forms -> BIG5.
    std::string GbToBig5(std::string_view gb) const;
    // The simplified or traditional forms of a GB text, still in GB.
    std::string ToSimplified(std::string_view gb) const;
    std::string ToTraditional(std::string_view gb) const;

    // The same mapping on Unicode text.
    static std::wstring SimplifiedForms(std::wstring_view text);
    static std::wstring TraditionalForms(std::wstring_view text);

    const std::string& DefaultChar() const { return defaultChar_; }

private:
    std::string defaultChar_ = "?";
};

// A converter on the stack converts `source` into `out`. Always 1.
int GbToBig5(std::string_view source, std::string& out);
int Big5ToGb(std::string_view source, std::string& out);

// The two mapping configurations are "s2t_characters.json" and "t2s_characters.json", looked for
// in the folder "opencc/" of the program folder; they name the character tables of the system's
// OpenCC data. When a configuration cannot be loaded the text keeps its forms (and the log says
// why, once).
