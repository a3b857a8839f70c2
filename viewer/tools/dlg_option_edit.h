#pragma once
// The Edit page of the options dialog (template 175): the groups "Document" (Big5 detection, the
// template of new files, read-only opening) and "Edit" (automatic labels, White first, merging,
// automatic branches, undo by right click, the default komi). Nothing applies before OK.
#include <string>

#include "viewer/tools/dlg_option_base.h"

class CDlgOptionEdit : public CDlgOptionBase {
public:
    static constexpr int kTemplateId = 175;
    static constexpr int kAutoDetectBig5Id = 1054;
    static constexpr int kUseTemplateId = 1060;
    static constexpr int kTemplatePathId = 1046;
    static constexpr int kBrowseTemplateId = 1039;
    static constexpr int kOpenReadOnlyId = 1055;
    static constexpr int kAutoLabelId = 1051;
    static constexpr int kStartCharId = 1036;
    static constexpr int kWhiteFirstId = 1052;
    static constexpr int kMergeId = 1053;
    static constexpr int kAutoBranchId = 1074;
    static constexpr int kRightClickUndoId = 1153;
    static constexpr int kKomiId = 1075;
    static constexpr int kDocumentBox = 9001;
    static constexpr int kEditBox = 9002;

    // The values come from the options.
    explicit CDlgOptionEdit(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    void Apply() override;

    bool autoDetectBig5 = false;
    bool useTemplate = false;
    std::wstring templatePath;
    bool openReadOnly = false;
    bool autoLabel = false;
    std::wstring startChar;
    bool whiteFirst = false;
    bool mergeIfOnlyOneChild = false;
    bool autoBranch = false;
    bool rightClickUndoMove = false;
    double komi = 0;

private:
    // The template path and its button follow "New file use template"; the start character
    // follows "Automatic label".
    void EnableFields();
};
