#pragma once
// The Traverse page of the options dialog (template 176): the groups "Sound" (the move sound and
// its file) and "Traverse" (the branch tree's single click, the order of Next, the replay interval
// and the fast step). Nothing applies before OK.
#include <string>

#include "viewer/tools/dlg_option_base.h"

class CDlgOptionTraverse : public CDlgOptionBase {
public:
    static constexpr int kTemplateId = 176;
    static constexpr int kPlaySoundId = 1056;
    static constexpr int kSoundFileId = 1061;
    static constexpr int kBrowseSoundId = 1062;
    static constexpr int kSingleExpandId = 1055;
    static constexpr int kVariantFirstId = 1057;
    static constexpr int kAutoPlayIntervalId = 1038;
    static constexpr int kFastStepId = 1039;
    static constexpr int kGoSiblingId = 1058;
    static constexpr int kSoundBox = 9001;
    static constexpr int kTraverseBox = 9002;
    static constexpr int kMin = 1;
    static constexpr int kMax = 1000;

    // The values come from the options.
    explicit CDlgOptionTraverse(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void Apply() override;

    bool playSound = false;
    std::wstring moveSoundFile;
    bool singleExpand = false;
    bool variantBranchFirst = false;
    int autoPlayInterval = 0;
    int fastTraverseStep = 0;
    bool canGoSibling = false;

private:
    // The sound path and its button follow "Play sound".
    void EnableFields();
};
