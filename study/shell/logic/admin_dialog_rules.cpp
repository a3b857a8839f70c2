/*
 * Maps the description sheet's controls to CGameInfo fields and converts between the record's
 * bytes and the controls' wide text. Each control is identified by its page and control id.
 * SdsControls fixes the order of the controls, and WriteSdsPage consumes a page's values in that
 * same order, so callers must build the values by walking SdsControls for the page. Writing works
 * on a copy of the record and copies it back only when no control was refused. The tag list
 * helpers, the scene writer and the timer texts are plain functions over the records and the
 * numbers they are given.
 */
#include "study/shell/logic/admin_dialog_rules.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/codepage.h"
#include "platform/text_toolkit.h"

namespace {

// Of the table's combos, only the media one (61210 with six rows) spans this id, so only its row
// list skips it.
constexpr int kNoMediaString = 61215; // the media combo has no row for it

// Every record text goes through the record's code page; the same page must be used to show a
// field and to write it back.
std::wstring Wide(const std::string& text, int codePage)
{
    return platform::BytesToWide(text, codePage);
}

std::string Bytes(const std::wstring& text, int codePage)
{
    return platform::WideToBytes(text, codePage);
}

// std::to_chars with no format gives the shortest text that reads back as the same double, so a
// komi of 6.5 shows as "6.5"; 64 characters is more than any double needs.
std::wstring RealText(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::wstring(buffer.data(), result.ptr);
}

// The field behind a control: exactly one of these is set.
struct FieldRef {
    // All four pointers null means the page and control pair has no field.
    std::int32_t* i32 = nullptr;
    std::int16_t* i16 = nullptr;
    std::string* text = nullptr;
    double* real = nullptr;
};

// The key is page * 10000 + control, which stays unique while control ids are below 10000; page
// 131 control 1012 gives 1311012, the media type.
FieldRef Field(CGameInfo& info, int page, int control)
{
    switch (page * 10000 + control) {
    case 1301006: return {.i32 = &info.ID};
    case 1301007: return {.i16 = &info.LangType};
    case 1301009: return {.i16 = &info.AppType};
    case 1301010: return {.i16 = &info.BoardWidth};
    case 1301011: return {.i16 = &info.BoardHeight};
    case 1311008: return {.text = &info.Event};
    case 1311022: return {.i32 = &info.Level};
    case 1311009: return {.text = &info.Name};
    case 1311010: return {.text = &info.GameDate};
    case 1311011: return {.text = &info.Site};
    case 1311012: return {.i32 = &info.GameMediaType};
    case 1331012: return {.text = &info.RuleText};
    case 1331013: return {.i16 = &info.RuleType};
    case 1331014: return {.text = &info.TimeLimit};
    case 1331015: return {.real = &info.Komi};
    case 1331016: return {.i16 = &info.Handicap};
    case 1321012: return {.text = &info.Black};
    case 1321013: return {.text = &info.BlackRank};
    case 1321014: return {.i16 = &info.BlackType};
    case 1321009: return {.text = &info.White};
    case 1321010: return {.text = &info.WhiteRank};
    case 1321011: return {.i16 = &info.WhiteType};
    case 1341017: return {.text = &info.Result};
    case 1341018: return {.i16 = &info.ResultType};
    case 1341019: return {.i32 = &info.TotalCount};
    case 1341020: return {.text = &info.Author};
    case 1341021: return {.text = &info.Source};
    default: return {};
    }
}

// A control with no integer field reads as 0.
long long IntegerOf(const FieldRef& field)
{
    return field.i32 ? *field.i32 : field.i16 ? *field.i16 : 0;
}

// Sets an integer field when the value fits its width; false otherwise.
bool SetInteger(const FieldRef& field, long long value)
{
    // Range checks come before narrowing, so an out-of-range value is refused instead of wrapping:
    // 40000 for the 16-bit handicap returns false.
    if (field.i32) {
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return false;
        *field.i32 = static_cast<std::int32_t>(value);
        return true;
    }
    if (field.i16) {
        if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
            return false;
        *field.i16 = static_cast<std::int16_t>(value);
        return true;
    }
    // A control whose field is not an integer cannot be set, and the call reports false.
    return false;
}

// Only the basic page's width and height controls get the dedicated board-size message.
bool IsBoardSize(int page, int control)
{
    return page == 130 && (control == 1010 || control == 1011);
}

} // namespace

// Built once on first use and ordered by the pages in kSdsPages; a combo's rowOffset turns the
// stored value into a row, so a result type of -1 with offset 1 shows as row 0.
const std::vector<SdsControl>& SdsControls()
{
    static const std::vector<SdsControl> controls = {
        {130, 1006, SdsKind::Integer},
        {130, 1007, SdsKind::Combo, 61217, 4, 1},
        {130, 1009, SdsKind::Combo, 61221, 4, 0},
        {130, 1010, SdsKind::Integer},
        {130, 1011, SdsKind::Integer},
        {131, 1008, SdsKind::Text},
        {131, 1022, SdsKind::Combo, 61207, 3, 0},
        {131, 1009, SdsKind::Text},
        {131, 1010, SdsKind::Text},
        {131, 1011, SdsKind::Text},
        {131, 1012, SdsKind::Combo, 61210, 6, 0},
        {133, 1012, SdsKind::Text},
        {133, 1013, SdsKind::Combo, 61225, 5, 0},
        {133, 1014, SdsKind::Text},
        {133, 1015, SdsKind::Real},
        {133, 1016, SdsKind::Integer},
        {132, 1012, SdsKind::Text},
        {132, 1013, SdsKind::Text},
        {132, 1014, SdsKind::Combo, 61230, 3, 0},
        {132, 1009, SdsKind::Text},
        {132, 1010, SdsKind::Text},
        {132, 1011, SdsKind::Combo, 61230, 3, 0},
        {134, 1017, SdsKind::Text},
        {134, 1018, SdsKind::Combo, 61233, 4, 1},
        {134, 1019, SdsKind::Integer},
        {134, 1020, SdsKind::Text},
        {134, 1021, SdsKind::Text},
    };
    return controls;
}

std::vector<int> SdsComboStrings(const SdsControl& control)
{
    std::vector<int> ids;
    // The loop runs until `rows` ids have been collected, not over a fixed span: the media combo
    // yields 61210 to 61214 and then 61216.
    for (int id = control.firstString; static_cast<int>(ids.size()) < control.rows; ++id)
        if (id != kNoMediaString)
            ids.push_back(id);
    return ids;
}

SdsValue ShowSdsField(const CGameInfo& info, const SdsControl& control, int codePage)
{
    // Field takes a non-const record only to hand out pointers; here those pointers are only read.
    const FieldRef field = Field(const_cast<CGameInfo&>(info), control.page, control.control);
    SdsValue shown;
    switch (control.kind) {
    case SdsKind::Integer: shown.text = std::to_wstring(IntegerOf(field)); break;
    case SdsKind::Text: shown.text = field.text ? Wide(*field.text, codePage) : std::wstring(); break;
    case SdsKind::Real: shown.text = field.real ? RealText(*field.real) : std::wstring(); break;
    case SdsKind::Combo: {
        // A stored value with no matching row, such as language 5 with offset 1 (row 6 of 4),
        // shows as -1, meaning no selection.
        const long long row = IntegerOf(field) + control.rowOffset;
        shown.row = row >= 0 && row < control.rows ? static_cast<int>(row) : -1;
        break;
    }
    }
    return shown;
}

SdsWriteResult WriteSdsPage(CGameInfo& info, int page, const std::vector<SdsValue>& values, int codePage)
{
    // Everything is checked on a copy, so a refused page writes nothing.
    CGameInfo edited = info;
    SdsWriteResult result;
    // next walks the page's values in the same order as the page's entries in SdsControls.
    std::size_t next = 0;
    for (const SdsControl& control : SdsControls()) {
        if (control.page != page)
            continue;
        // With fewer values than the page has controls, the remaining fields keep their current
        // contents.
        if (next >= values.size())
            break;
        const SdsValue& value = values[next++];
        const FieldRef field = Field(edited, page, control.control);
        switch (control.kind) {
        case SdsKind::Text:
            // Texts are never refused; they are converted to the record's code page as given.
            if (field.text)
                *field.text = Bytes(value.text, codePage);
            break;
        case SdsKind::Real: {
            // The whole text must be a number: the tests show "6,5", "abc" and an empty edit all
            // refused.
            const auto number = platform::ReadWholeReal(value.text);
            if (!number) {
                // Returning here, before the copy is committed, leaves the caller's record
                // untouched.
                result.badControl = control.control;
                return result;
            }
            *field.real = *number;
            break;
        }
        case SdsKind::Integer: {
            const auto number = platform::ReadWholeInteger(value.text);
            if (!number) {
                result.badControl = control.control;
                return result;
            }
            // The board is 16-bit: a size past 32767 is as wrong as a negative one.
            if (IsBoardSize(page, control.control) && (*number < 0 || *number > 32767)) {
                // The message is recorded and that field skipped, but the loop goes on, so a later
                // bad number still reports badControl; either outcome keeps the page unwritten.
                result.messageId = 61237;
                continue;
            }
            // Numbers that do not fit the field's width, such as a 16-bit handicap of 40000, are
            // refused like text that is not a number.
            if (!SetInteger(field, *number)) {
                result.badControl = control.control;
                return result;
            }
            break;
        }
        case SdsKind::Combo:
            // No selection: the value may be one no row stands for; keep it.
            if (value.row >= 0 && value.row < control.rows)
                SetInteger(field, value.row - control.rowOffset);
            break;
        }
    }
    // Only a page with no refused control and no message replaces the caller's record.
    if (result.Written())
        info = edited;
    return result;
}

std::wstring TagLine(const CGameTag& tag, const std::vector<std::wstring>& kindNames, int codePage)
{
    // A kind outside 0 to 99, or beyond the supplied names, shows an empty kind name instead of
    // indexing past the table.
    const bool known = tag.TagType >= 0 && tag.TagType < 100 && tag.TagType < static_cast<int>(kindNames.size());
    return L"ID:" + std::to_wstring(tag.ID) + L", Type:" +
           (known ? kindNames[static_cast<std::size_t>(tag.TagType)] : std::wstring()) + L", Scene:" +
           std::to_wstring(tag.NodeId) + L", Msg: " + Wide(tag.Message, codePage);
}

TagShown ShownTag(const CGameTagList& tags, int row)
{
    // A bad row gives a default TagShown: ID -1, empty message, kind 0 and node -1.
    if (row < 0 || row >= tags.Count())
        return {};
    const CGameTag& tag = *tags.tags[static_cast<std::size_t>(row)];
    return {tag.ID, tag.Message, tag.TagType, tag.NodeId};
}

int AddTag(CGameTagList& tags, int kind, const std::string& message, int nodeId)
{
    auto tag = std::make_unique<CGameTag>();
    // IDs are not kept unique over time: after the tag with the largest ID is deleted, the next
    // tag added reuses that ID.
    tag->ID = tags.MaxId() + 1;
    tag->TagType = kind;
    tag->Message = message;
    tag->NodeId = nodeId;
    const int id = tag->ID;
    tags.tags.push_back(std::move(tag));
    return id;
}

int DeleteTag(CGameTagList& tags, int row)
{
    if (row < 0 || row >= tags.Count())
        return -1;
    tags.tags.erase(tags.tags.begin() + row);
    // Deleting row 2 of three leaves a count of 2, so row 1 is the one to select next.
    return RowAfterDelete(row, tags.Count());
}

// The tag keeps its ID and position; only its kind, message and node change.
bool UpdateTag(CGameTagList& tags, int row, int kind, const std::string& message, int nodeId)
{
    if (row < 0 || row >= tags.Count())
        return false;
    CGameTag& tag = *tags.tags[static_cast<std::size_t>(row)];
    tag.TagType = kind;
    tag.Message = message;
    tag.NodeId = nodeId;
    return true;
}

std::wstring CommentLine(const CCommentEntry& comment, int codePage)
{
    return Wide(comment.Commentator, codePage) + L", " + Wide(comment.Text, codePage);
}

// Truncation goes toward zero, so 0.55 gives 5.5, which becomes row 5; 0.99 gives row 9; 1.0 gives
// row 10; 1.2 gives 12, which is past the 11 rows, so -1; values between -0.1 and 0 truncate to
// row 0.
int AssessmentRow(double assessment)
{
    if (!std::isfinite(assessment))
        return -1;
    const double tenths = std::trunc(assessment * 10.0);
    return tenths >= 0 && tenths < kAssessmentCount ? static_cast<int>(tenths) : -1;
}

// The same index stays selected unless it now lies past the end, in which case the last row is
// selected; an empty list selects nothing.
int RowAfterDelete(int deleted, int count)
{
    if (count <= 0)
        return -1;
    return deleted < count ? deleted : count - 1;
}

void WriteScene(CGameNode& node, const std::wstring& name, int judgementRow, int assessmentRow, bool assessmentChosen,
                int codePage)
{
    // The name is always written, even when empty.
    node.NodeName = Bytes(name, codePage);
    if (judgementRow >= 0)
        node.Judgement = judgementRow;
    // Row 7 is written as 0.7; without assessmentChosen, a stored 0.55 is left as it is rather
    // than snapped to 0.5.
    if (assessmentChosen && assessmentRow >= 0 && assessmentRow < kAssessmentCount)
        node.Assessment = assessmentRow / 10.0;
}

// Modes 1 to 4 show nothing until both counts are known (not negative); any other mode also shows
// nothing.
std::wstring MaintenanceStatus(int mode, int current, int total)
{
    if (mode == 0)
        return L"Current: " + std::to_wstring(current);
    if (mode >= 1 && mode <= 4 && current >= 0 && total >= 0)
        return L"Total: " + std::to_wstring(total) + L", Current: " + std::to_wstring(current);
    return {};
}

// Negative times show as zero; two() pads to two digits, and hours wrap at 24, so 25 * 3600 + 59
// shows as 01:00:59.
std::wstring CalcProgressText(int count, long long seconds)
{
    if (seconds < 0)
        seconds = 0;
    auto two = [](long long v) { return (v < 10 ? L"0" : L"") + std::to_wstring(v); };
    return L"cal count:" + std::to_wstring(count) + L", time cost: " + two(seconds / 3600 % 24) + L":" +
           two(seconds / 60 % 60) + L":" + two(seconds % 60);
}
