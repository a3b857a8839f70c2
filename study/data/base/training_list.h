#pragma once
// The training sets listed in TPBs.ini, for the training-set chooser.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CTrainingBlock {
    std::string title; // in the interface language it was loaded for
    int singlePlay = 0;
    std::string group;
    std::string block; // the set's block file name
};

using CTrainingBlockArray = std::vector<std::unique_ptr<CTrainingBlock>>;
void FreeTrainingBlocks(CTrainingBlockArray& blocks);

class CTrainingBlockList {
public:
    // Language 0 English, 1 Simplified Chinese, 2 Traditional Chinese. A set without a title in
    // that language, a group or a block ends the list. Always 1; a missing file gives no sets.
    int Load(std::string_view path, int language);
    void Clear();

    int current = 0;
    CTrainingBlockArray blocks;
};
