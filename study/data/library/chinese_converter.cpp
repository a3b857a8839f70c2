/*
 * Converts Chinese text between simplified and traditional character forms using OpenCC
 * configurations in the program folder's opencc/ directory. Byte text is decoded from GB18030 or
 * Big5 into wide text, passed through OpenCC as UTF-8, and encoded back. Two shared Mapping
 * objects, one per direction, each load their converter on first use under a mutex. When no
 * converter is available or a conversion fails, the text comes back unchanged.
 */
#include "study/data/library/chinese_converter.h"

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "study/data/base/log_file.h"
#include "study/data/base/text_utils.h"

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>

#include <memory>
#include <mutex>

namespace {

constexpr int kBig5CodePage = 950;

// One loaded mapping per direction, kept for the run; loaded again only when the program folder
// changes (tests and staging move it).
class Mapping {
public:
    explicit Mapping(const char* configName) : configName_(configName) {}

    std::wstring Apply(std::wstring_view text)
    {
        // Empty text returns before locking or loading anything.
        if (text.empty()) {
            return std::wstring();
        }
        // The lock serializes loading and conversion on this mapping, and guards loadedPath_ and
        // converter_.
        std::lock_guard lock(mutex_);
        const opencc::Converter* converter = Converter();
        if (converter == nullptr) {
            return std::wstring(text);
        }
        try {
            // OpenCC works on UTF-8, so the wide text is converted to UTF-8 and back.
            return platform::utf::Utf8ToWide(converter->Convert(platform::utf::WideToUtf8(text)));
        } catch (...) {
            return std::wstring(text);
        }
    }

private:
    const opencc::Converter* Converter()
    {
        const std::string path = platform::ProgramFolder() + "opencc/" + configName_;
        // loadedPath_ is recorded before the load is tried, so a failed load is logged once and
        // not retried until the program folder changes.
        if (path == loadedPath_) {
            return converter_.get();
        }
        loadedPath_ = path;
        // Dropping the old converter first means a failed load for a new folder never leaves the
        // previous folder's mapping in use.
        converter_.reset();
        try {
            opencc::Config config;
            converter_ = config.NewFromFile(path);
        } catch (...) {
            // OpenCC's own exceptions do not all derive from std::exception.
            converter_.reset();
        }
        if (!converter_) {
            LogPrintf(theLogFile, "The character mapping %.1000s could not be loaded", path.c_str());
        }
        return converter_.get();
    }

    const char* configName_;
    std::mutex mutex_;
    std::string loadedPath_;
    std::shared_ptr<opencc::Converter> converter_;
};

Mapping& ToTraditionalMapping()
{
    // A function-local static is built once, on first use, and C++ makes that initialization
    // thread-safe.
    static Mapping mapping("s2t_characters.json");
    return mapping;
}

Mapping& ToSimplifiedMapping()
{
    static Mapping mapping("t2s_characters.json");
    return mapping;
}

} // namespace

std::wstring CChineseConverter::SimplifiedForms(std::wstring_view text)
{
    return ToSimplifiedMapping().Apply(text);
}

std::wstring CChineseConverter::TraditionalForms(std::wstring_view text)
{
    return ToTraditionalMapping().Apply(text);
}

// Big5 bytes are decoded from code page 950, given simplified forms, and encoded as GB18030.
// GbToBig5 below does the reverse.
std::string CChineseConverter::Big5ToGb(std::string_view big5) const
{
    const std::wstring wide = platform::BytesToWide(big5, kBig5CodePage);
    return platform::WideToBytes(SimplifiedForms(wide), kGbCodePage);
}

std::string CChineseConverter::GbToBig5(std::string_view gb) const
{
    const std::wstring wide = platform::BytesToWide(gb, kGbCodePage);
    return platform::WideToBytes(TraditionalForms(wide), kBig5CodePage);
}

std::string CChineseConverter::ToSimplified(std::string_view gb) const
{
    // The text stays in the GB code page; only the character forms change. ToTraditional below
    // does the same in the other direction.
    return platform::WideToBytes(SimplifiedForms(platform::BytesToWide(gb, kGbCodePage)), kGbCodePage);
}

std::string CChineseConverter::ToTraditional(std::string_view gb) const
{
    return platform::WideToBytes(TraditionalForms(platform::BytesToWide(gb, kGbCodePage)), kGbCodePage);
}

// Each call makes a new CChineseConverter, but the mappings it uses are the shared statics, so
// loaded converters are reused. Both functions always return 1.
int GbToBig5(std::string_view source, std::string& out)
{
    CChineseConverter converter;
    out = converter.GbToBig5(source);
    return 1;
}

int Big5ToGb(std::string_view source, std::string& out)
{
    CChineseConverter converter;
    out = converter.Big5ToGb(source);
    return 1;
}
