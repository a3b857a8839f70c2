#pragma once
// What the administrator's editors do with their values, without windows: the description sheet's
// fields by page and control, the tag and comment lists, the scene's assessment, and the texts the
// tool windows' timers show. Record texts are bytes in the record's code page (936 or 950).
#include <string>
#include <vector>

#include "study/data/record/game_info.h"
#include "study/data/record/game_node.h"

// The description sheet's pages, in the order the sheet adds them (templates 130, 131, 133, 132, 134).
inline constexpr int kSdsPages[] = {130, 131, 133, 132, 134};

enum class SdsKind { Integer, Text, Real, Combo };

struct SdsControl {
    int page;
    int control;
    SdsKind kind;
    int firstString = 0; // combo rows: strings firstString .. firstString + rows - 1, skipping 61215
    int rows = 0;
    int rowOffset = 0; // row = value + rowOffset
};

// Every control of the sheet, page by page in the pages' order, each page's in template order.
const std::vector<SdsControl>& SdsControls();
// The string ids of a combo's rows, in row order.
std::vector<int> SdsComboStrings(const SdsControl& control);

// What a control shows: its text (edits) or its row (combos; -1 for no selection).
struct SdsValue {
    std::wstring text;
    int row = -1;
};

SdsValue ShowSdsField(const CGameInfo& info, const SdsControl& control, int codePage);

struct SdsWriteResult {
    int badControl = 0; // a number edit that does not hold a number of its field: the page stays
    int messageId = 0;  // 61237 for a board size outside 0..32767: the page writes nothing
    bool Written() const { return badControl == 0 && messageId == 0; }
};

// Writes one page's fields from its controls' values (one per control of the page, in
// SdsControls' order). A combo left without a selection keeps its field's value.
SdsWriteResult WriteSdsPage(CGameInfo& info, int page, const std::vector<SdsValue>& values, int codePage);

// Tag dialog (135).
inline constexpr int kJudgementFirstString = 61238;
inline constexpr int kJudgementCount = 17;
inline constexpr int kAssessmentFirstString = 61256;
inline constexpr int kAssessmentCount = 11;

// "ID:%d, Type:%s, Scene:%d, Msg: %s"; the kind's name is empty outside the table.
std::wstring TagLine(const CGameTag& tag, const std::vector<std::wstring>& kindNames, int codePage);

struct TagShown {
    int id = -1;
    std::string message;
    int kind = 0;
    int nodeId = -1;
};
// The tag at `row`, or ID -1, an empty message, kind 0 and node -1 without a valid row.
TagShown ShownTag(const CGameTagList& tags, int row);
// Appends a tag with ID MaxId + 1 (0 in an empty list) and returns that ID.
int AddTag(CGameTagList& tags, int kind, const std::string& message, int nodeId);
// Removes the tag at `row`; the row to select afterwards (-1 when none is left or the row was bad).
int DeleteTag(CGameTagList& tags, int row);
// The tag at `row` takes kind, message and node; its ID stays. False for a bad row.
bool UpdateTag(CGameTagList& tags, int row, int kind, const std::string& message, int nodeId);

// Scene dialog (136).
// "%s, %s" with the commentator and the text.
std::wstring CommentLine(const CCommentEntry& comment, int codePage);
// The assessment combo's row: assessment x 10 cut to a whole number; -1 outside the 11 rows.
int AssessmentRow(double assessment);
// The row to select after the row `deleted` of a list now `count` long was removed.
int RowAfterDelete(int deleted, int count);
// OK: name and judgement always; the assessment only when the user chose a row, so a value off
// the combo's grid is not changed by a dialog that did not touch it.
void WriteScene(CGameNode& node, const std::wstring& name, int judgementRow, int assessmentRow, bool assessmentChosen,
                int codePage);

// Tool windows' timer texts.
// Maintenance: mode 0 "Current: %d"; modes 1-4 "Total: %d, Current: %d" once both are known;
// otherwise empty.
std::wstring MaintenanceStatus(int mode, int current, int total);
// "cal count:%d, time cost: %02d:%02d:%02d", hours modulo 24.
std::wstring CalcProgressText(int count, long long seconds);
