/*
 * Loads the training-set list from an INI profile. [TPBS] gives the default index and how many
 * TPB_<i> sections to read. Each section supplies a title for the requested language, a SinglePlay
 * flag, a group and a block file name. Load clears first, so a reload replaces the list. A missing
 * file yields TOTAL 0, so no sets and current 0.
 */
#include "study/data/base/training_list.h"

#include "platform/ini_file.h"

namespace {

// Profile texts are read into 256-byte buffers.
constexpr std::size_t kMaxProfileText = 255;

std::string ReadText(std::string_view path, const std::string& section, const char* key)
{
    std::string text = platform::GetIniString(path, section, key, "");
    // Values longer than the 255 bytes a profile buffer holds are cut, so a 300-byte title keeps
    // its first 255.
    if (text.size() > kMaxProfileText)
        text.resize(kMaxProfileText);
    return text;
}

} // namespace

void FreeTrainingBlocks(CTrainingBlockArray& blocks)
{
    blocks.clear();
    blocks.shrink_to_fit();
}

void CTrainingBlockList::Clear()
{
    current = 0;
    FreeTrainingBlocks(blocks);
}

int CTrainingBlockList::Load(std::string_view path, int language)
{
    Clear();
    const int defaultIndex = platform::GetIniInt(path, "TPBS", "DEFAULT", 0);
    const int total = platform::GetIniInt(path, "TPBS", "TOTAL", 0);
    const std::string titleKey = "TITLE" + std::to_string(language);
    for (int i = 0; i < total; ++i) {
        const std::string section = "TPB_" + std::to_string(i);
        auto set = std::make_unique<CTrainingBlock>();
        set->title = ReadText(path, section, titleKey.c_str());
        // The first incomplete section stops the loop, and complete sections after it are dropped.
        // With TOTAL=5 and no GROUP in TPB_2, only TPB_0 and TPB_1 load.
        if (set->title.empty())
            break;
        set->singlePlay = platform::GetIniInt(path, section, "SinglePlay", 0);
        set->group = ReadText(path, section, "GROUP");
        if (set->group.empty())
            break;
        set->block = ReadText(path, section, "BLOCK");
        if (set->block.empty())
            break;
        blocks.push_back(std::move(set));
    }
    // DEFAULT is checked against the sets actually loaded, not TOTAL. DEFAULT=7 or -1 with 3 sets
    // gives 0.
    current = defaultIndex >= 0 && defaultIndex < static_cast<int>(blocks.size()) ? defaultIndex : 0;
    return 1;
}
