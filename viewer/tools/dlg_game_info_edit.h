#pragma once
// The Game Information dialog (template 179): the twenty game-information texts of the record's
// root (rows 22 to 41), each in its edit under its display name; all read-only on request.
#include <array>
#include <string>
#include <vector>

#include "desktop/data_exchange.h"

class CDlgGameInfoEdit : public CDialog {
public:
    static constexpr int kTemplateId = 179;
    // Value i (row 22 + i) is shown in edit kEditIds[i] under label kLabelIds[i].
    static constexpr std::array<int, 20> kEditIds = {1081, 1114, 1096, 1098, 1100, 1108, 1088, 1090, 1092, 1084,
                                                     1086, 1094, 1104, 1106, 1102, 1110, 1112, 1120, 1118, 1116};
    static constexpr std::array<int, 20> kLabelIds = {1121, 1137, 1128, 1129, 1130, 1134, 1124, 1125, 1126, 1122,
                                                      1123, 1127, 1132, 1133, 1131, 1135, 1136, 1140, 1139, 1138};

    explicit CDlgGameInfoEdit(wxWindow* parent);

    // Labels take the display names, edits the values; with `readOnly` no edit takes typing. Read
    // back, a field left as shown gives its value back unchanged.
    void DoDataExchange(DataExchange& dx) override;
    // The focus starts in the Game Name edit.
    void OnInitDialog() override;

    std::vector<std::wstring> values = std::vector<std::wstring>(20);
    bool readOnly = false;

private:
    std::array<std::wstring, 20> shown_; // each field's text as it was filled
};
