/*
 * Reads the Helper's language, rule, study and board settings from profile files into the
 * program-wide records, and writes them back. Readers fetch each key on its own with a default, so
 * a missing file or key gives that default rather than the record's old value. Decimals go through
 * ReadSettingNumber rather than the locale, and shares also pass through ClampPercent. Writers
 * turn a record into section, key and text triples for WriteValues, which writes them in list
 * order.
 */
#include "study/data/app/settings_files.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/text_format.h"
#include "platform/text_toolkit.h"

namespace {

constexpr int kOemBig5 = 950;
constexpr int kOemGb = 936;

// Profile buffers of the settings readers: longer values are cut before they are read.
constexpr std::size_t kPercentTextLimit = 89;
constexpr std::size_t kKomiTextLimit = 99;

// The decimal number at the start of the text: an optional sign, digits and an optional fraction.
// Anything else ("abc", "nan", "inf", hexadecimal and exponent forms) adds nothing; no number is 0.0.
double ReadSettingNumber(std::string_view text)
{
    // Example: "  -0.9x" skips the blanks, keeps "-0.9" and returns -0.9; ".6" and "5." also
    // count, since digits on one side of the point are enough.
    std::size_t at = 0;
    while (at < text.size() && platform::IsBlank(text[at]))
        ++at;
    const std::size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t digitsStart = at;
    while (at < text.size() && platform::IsDigit(text[at]))
        ++at;
    bool hasDigit = at > digitsStart;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = at + 1;
        std::size_t end = fraction;
        while (end < text.size() && platform::IsDigit(text[end]))
            ++end;
        if (end > fraction || hasDigit) {
            hasDigit = hasDigit || end > fraction;
            at = end;
        }
    }
    if (!hasDigit)
        return 0.0;
    // from_chars takes no "+"; the span holds only what was checked above.
    std::string_view number = text.substr(start, at - start);
    const bool negative = number.front() == '-';
    if (number.front() == '+' || negative)
        number.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

// The one formatter: never the locale's decimal comma.
std::string Formatted(const char* format, platform::BasicFormatArg<char> value)
{
    return platform::FormatText<char>(format, {value});
}

std::string IntText(int value)
{
    return Formatted("%d", value);
}

double ClampPercent(double value)
{
    // Shares are pulled into 0.5..1.0: 0.3 becomes 0.5, 1.7 becomes 1.0, and unreadable text, read
    // as 0.0, becomes 0.5.
    return value < 0.5 ? 0.5 : value > 1.0 ? 1.0 : value;
}

double ReadPercent(const std::string& path, const char* key)
{
    // The default covers only a missing key; an empty value reads 0.0 and clamps to 0.5. After the
    // cut, 88 zeros followed by "0.75" keep only 89 zeros and also read 0.0.
    const std::string text = platform::GetIniString(path, "HELPER", key, "0.98");
    return ClampPercent(ReadSettingNumber(std::string_view(text).substr(0, kPercentTextLimit)));
}

struct IniValue {
    const char* section;
    const char* key;
    std::string value;
};

// Key by key, in the order given; every key is tried even after a failure.
bool WriteValues(const std::string& path, std::initializer_list<IniValue> values)
{
    bool written = true;
    for (const IniValue& v : values)
        written = platform::WriteIniString(path, v.section, v.key, v.value) && written;
    return written;
}

// LANG 0 follows the system, 1..9999 is English, 10000 + n chooses language n outright.
int LanguageForSetting(int lang, int oemCodePage)
{
    // For LANG 0, code page 936 gives simplified Chinese, 950 traditional Chinese, and any other
    // page English.
    if (lang == 0)
        return oemCodePage == kOemGb     ? kUiSimplifiedChinese
               : oemCodePage == kOemBig5 ? kUiTraditionalChinese
                                         : kUiEnglish;
    // This relies on the kUi constants being 0, 1 and 2: 10002 gives 2, traditional Chinese.
    if (lang >= 10000 && lang <= 10002)
        return lang - 10000;
    return kUiEnglish; // 1..9999, negative values and anything above 10002
}

} // namespace

void ReadLanguageSetting(const std::string& path)
{
    // A missing LANG reads as 1, which falls in the English range.
    const int lang = platform::GetIniInt(path, "SETTING", "LANG", 1);
    const int oem = platform::OemCodePage();
    // Set from the code page alone, whatever LANG says: LANG=10001 on page 950 still gives 1.
    theOemIsBig5 = oem == kOemBig5 ? 1 : 0;
    UiLanguage = LanguageForSetting(lang, oem);
}

bool WriteLanguageSetting(const std::string& path, int value)
{
    return WriteValues(path, {{"SETTING", "LANG", IntText(value)}});
}

void ReadRuleSettings(const std::string& path)
{
    // RULETYPE is not checked. KOMI keeps its first 99 characters, and "6,5" reads as 6.0 because
    // the comma ends the number.
    theRuleSettings.ruleType = platform::GetIniInt(path, "SETTING", "RULETYPE", 2);
    const std::string komi = platform::GetIniString(path, "SETTING", "KOMI", "6.5");
    theRuleSettings.komi = ReadSettingNumber(std::string_view(komi).substr(0, kKomiTextLimit));
}

bool WriteRuleSettings(const std::string& path, const RuleSettings& rules)
{
    // Type 1 keeps two decimals ("3.75", "0.00") and other types keep one, so a quarter komi under
    // another type is rounded: 6.25 is written "6.2".
    return WriteValues(path, {{"SETTING", "RULETYPE", IntText(rules.ruleType)},
                              {"SETTING", "KOMI", Formatted(rules.ruleType == 1 ? "%.2f" : "%.1f", rules.komi)}});
}

void ReadStudySettings(const std::string& path)
{
    StudySettings& s = theStudySettings;
    // Each field here is overwritten, either from the file or from the default given here. These
    // defaults need not match StudySettings' own: ShowGFPKnow is 1 here and 0 there.
    // ShowMatrixMatch is left as it is.
    s.StoneSound = platform::GetIniInt(path, "SETTING", "StoneSound", 1);
    s.PromptSound = platform::GetIniInt(path, "SETTING", "PromptSound", 1);
    s.StoneDelay = platform::GetIniInt(path, "SETTING", "StoneDelay", 500);
    s.ShowGFPKnow = platform::GetIniInt(path, "HELPER", "ShowGFPKnow", 1);
    s.ShowGFPState = platform::GetIniInt(path, "HELPER", "ShowGFPState", 1);
    s.ShowGLPState = platform::GetIniInt(path, "HELPER", "ShowGLPState", 1);
    s.GFPPer = ReadPercent(path, "GFPPer");
    s.GLPPer = ReadPercent(path, "GLPPer");
    s.ShowCue = platform::GetIniInt(path, "TRAINING", "ShowCue", 0);
    s.ShowBranch = platform::GetIniInt(path, "TRAINING", "ShowBranch", 0);
    s.RandCoor = platform::GetIniInt(path, "TRAINING", "RandCoor", 1);
    s.GameFileURL = platform::GetIniString(path, "SETTING", "GameFileURL", "");
}

bool WriteStudySettings(const std::string& path)
{
    const StudySettings& s = theStudySettings;
    // Shares get two decimals and no clamping, so 0.555 is written "0.56"; GameFileURL and
    // ShowMatrixMatch are not written.
    return WriteValues(path, {{"SETTING", "StoneSound", IntText(s.StoneSound)},
                              {"SETTING", "PromptSound", IntText(s.PromptSound)},
                              {"SETTING", "StoneDelay", IntText(s.StoneDelay)},
                              {"HELPER", "ShowGFPKnow", IntText(s.ShowGFPKnow)},
                              {"HELPER", "ShowGFPState", IntText(s.ShowGFPState)},
                              {"HELPER", "ShowGLPState", IntText(s.ShowGLPState)},
                              {"HELPER", "GFPPer", Formatted("%.2f", s.GFPPer)},
                              {"HELPER", "GLPPer", Formatted("%.2f", s.GLPPer)},
                              {"TRAINING", "ShowCue", IntText(s.ShowCue)},
                              {"TRAINING", "ShowBranch", IntText(s.ShowBranch)},
                              {"TRAINING", "RandCoor", IntText(s.RandCoor)}});
}

void ReadBoardSettings(const std::string& path)
{
    BoardSettings& b = theBoardSettings;
    // Missing keys give 0 for BoardStyle and GraphBoardLight and 1 for the other three; no value
    // is range-checked.
    b.BoardStyle = platform::GetIniInt(path, "BOARD", "BoardStyle", 0);
    b.ShowScale = platform::GetIniInt(path, "BOARD", "ShowScale", 1);
    b.ShowGraphBoardFrame = platform::GetIniInt(path, "BOARD", "ShowGraphBoardFrame", 1);
    b.EmphasizeBoard = platform::GetIniInt(path, "BOARD", "EmphasizeBoard", 1);
    b.GraphBoardLight = platform::GetIniInt(path, "BOARD", "GraphBoardLight", 0);
}

bool WriteBoardSettings(const std::string& path)
{
    const BoardSettings& b = theBoardSettings;
    return WriteValues(path, {{"BOARD", "BoardStyle", IntText(b.BoardStyle)},
                              {"BOARD", "ShowScale", IntText(b.ShowScale)},
                              {"BOARD", "ShowGraphBoardFrame", IntText(b.ShowGraphBoardFrame)},
                              {"BOARD", "EmphasizeBoard", IntText(b.EmphasizeBoard)},
                              {"BOARD", "GraphBoardLight", IntText(b.GraphBoardLight)}});
}
