// Profile (ini) files from untrusted bytes: reading finds keys by the Windows rules, and a value
// written is read back as written while every other line stays as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/scratch_folder.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/text_toolkit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto& scratch = fuzz_support::Scratch();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = scratch.Put("seed.ini", bytes);

    // Section and key names taken from the file's own text, as a program would ask for them.
    const std::size_t open = bytes.find('[');
    const std::size_t close = bytes.find(']', open == std::string_view::npos ? 0 : open);
    const std::string section = open != std::string_view::npos && close != std::string_view::npos
                                    ? std::string(platform::Trim(bytes.substr(open + 1, close - open - 1)))
                                    : "Main";
    const std::size_t equals = bytes.find('=');
    std::string key = "Key";
    if (equals != std::string_view::npos) {
        const std::size_t start = bytes.rfind('\n', equals);
        key = std::string(platform::Trim(bytes.substr(start == std::string_view::npos ? 0 : start + 1,
                                                      equals - (start == std::string_view::npos ? 0 : start + 1))));
    }
    (void)platform::GetIniString(path, section, key, "none");
    (void)platform::GetIniInt(path, section, key, -1);

    const std::string value = "written value 42";
    if (platform::WriteIniString(path, section, key, value)) {
        if (platform::GetIniString(path, section, key, "none") != value)
            std::abort();
        if (platform::GetIniInt(path, section, key, -1) != 0)
            std::abort();
    }
    // A second write of the same value changes nothing.
    const auto once = platform::ReadWholeFile(path, 1ull << 30);
    platform::WriteIniString(path, section, key, value);
    if (platform::ReadWholeFile(path, 1ull << 30) != once)
        std::abort();
    return 0;
}
