/*
 * Holds the study bar's button table, where each entry pairs a command id and a caption with a
 * room action and an enabled query. The action and query are captureless lambdas, which convert to
 * the header's function pointers. StudyBarButtons exposes the table, and FindStudyBarButton
 * searches it linearly by id. PaneDialogText tries the language file's text first, then the bar's
 * captions for template 141, then a small table of pane texts.
 */
#include "study/shell/logic/study_bar_rules.h"

#include <cstdint>

#include "study/data/app/helper_strings.h"
#include "study/room/room_core.h"

namespace {

// Captureless lambdas keep the whole table constexpr, so it is built at compile time and needs no
// start-up initialisation.
constexpr StudyBarButton kButtons[] = {
    {32774, L"|<", [](CRoomCore& r) { return r.GoFirstMove(); }, [](const CRoomCore& r) { return r.CanGoFirstMove(); }},
    {32783, L"<5", [](CRoomCore& r) { return r.GoBackFive(); }, [](const CRoomCore& r) { return r.CanGoBackFive(); }},
    {32782, L"<", [](CRoomCore& r) { return r.GoPrevMove(); }, [](const CRoomCore& r) { return r.CanGoPrevMove(); }},
    {32778, L">", [](CRoomCore& r) { return r.GoNextMove(); }, [](const CRoomCore& r) { return r.CanGoNextMove(); }},
    {32780, L">5", [](CRoomCore& r) { return r.GoForwardFive(); },
     [](const CRoomCore& r) { return r.CanGoForwardFive(); }},
    // The last move shares the forward query, as the menu's does.
    {32776, L">|", [](CRoomCore& r) { return r.GoLastMove(); },
     [](const CRoomCore& r) { return r.CanGoForwardFive(); }},
    {32800, L"前注", [](CRoomCore& r) { return r.GoPrevComment(); },
     [](const CRoomCore& r) { return r.HasPrevComment(); }},
    {32801, L"后注", [](CRoomCore& r) { return r.GoNextComment(); },
     [](const CRoomCore& r) { return r.HasNextComment(); }},
    {32786, L"悔一步棋", [](CRoomCore& r) { return r.UndoMove(); }, [](const CRoomCore& r) { return r.CanUndoMove(); }},
    {32787, L"悔到当前位置", [](CRoomCore& r) { return r.UndoToCurrent(); },
     [](const CRoomCore& r) { return r.CanUndoToCurrent(); }},
    {32785, L"试下", [](CRoomCore& r) { return r.StartTry(); }, [](const CRoomCore& r) { return r.CanStartTry(); }},
    {32784, L"重新研究", [](CRoomCore& r) { return r.RestartTry(); },
     [](const CRoomCore& r) { return r.CanRestartTry(); }},
    {32772, L"研讨结束", [](CRoomCore& r) { return r.EndTry(); }, [](const CRoomCore& r) { return r.IsTrying(); }},
    {kStudyBarAutoReplay, L"自动打谱", [](CRoomCore& r) { return r.ToggleAutoReplay(); },
     [](const CRoomCore& r) { return r.CanAutoReplay(); }},
    {kStudyBarStopReplay, L"停止自动打谱", [](CRoomCore& r) { return r.StopAutoReplay(); },
     [](const CRoomCore& r) { return r.IsAutoReplaying(); }},
};

struct PaneTextRow {
    int dialogId;
    int controlId;
    const wchar_t* text;
};

// Both rows belong to template 138; any other dialog and control pair that reaches the loop below
// gets empty text.
constexpr PaneTextRow kPaneTexts[] = {
    {138, 1031, L"查看详细统计信息"},
    {138, 1030, L"显示手数"},
};

} // namespace

std::span<const StudyBarButton> StudyBarButtons()
{
    return kButtons;
}

const StudyBarButton* FindStudyBarButton(int id)
{
    // The fifteen ids in the table are distinct, so the first match is the only match.
    for (const StudyBarButton& button : kButtons)
        if (button.id == id)
            return &button;
    return nullptr;
}

std::wstring PaneDialogText(int dialogId, int controlId)
{
    // A translated entry, when present, wins over both built-in sources.
    if (auto translated =
            HelperStrings().DialogText(static_cast<std::uint32_t>(dialogId), static_cast<std::uint32_t>(controlId)))
        return *translated;
    if (dialogId == kStudyBarTemplate) {
        const StudyBarButton* button = FindStudyBarButton(controlId);
        // A template-141 control that is not in the table gets empty text and never reaches the
        // pane rows.
        return button != nullptr ? button->caption : L"";
    }
    for (const PaneTextRow& row : kPaneTexts)
        if (row.dialogId == dialogId && row.controlId == controlId)
            return row.text;
    return {};
}
