#pragma once
// The Stones page of the options dialog (template 183): each colour's stone type, its picture and
// the number of generated stones. Changes apply at once.
#include <string>

#include "viewer/tools/dlg_option_base.h"

class CDlgOptionViewStone : public CDlgOptionBase {
public:
    static constexpr int kTemplateId = 183;
    static constexpr int kBlackTypeId = 1154;
    static constexpr int kBlackPathId = 1155;
    static constexpr int kBlackBrowseId = 1156;
    static constexpr int kBlackCountId = 1160;
    static constexpr int kWhiteTypeId = 1157;
    static constexpr int kWhitePathId = 1046;
    static constexpr int kWhiteBrowseId = 1038;
    static constexpr int kWhiteCountId = 1161;
    static constexpr int kStonesBox = 9001;
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 15;

    // The values come from the options.
    explicit CDlgOptionViewStone(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void Apply() override;

    int stoneTypeB = 0;
    int stoneTypeW = 0;
    std::wstring stoneBitmapB;
    std::wstring stoneBitmapW;
    int stoneRandomCountB = 1;
    int stoneRandomCountW = 1;

private:
    // Per colour: the picture for types 3 and 4, the count for type 4.
    void EnableFields();
    // A stone picture in use must load; otherwise 60170 with its path and the focus on its field.
    void CheckPicture(DataExchange& dx, int type, int pathId, const std::wstring& path);
};
