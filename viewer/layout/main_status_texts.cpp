#include "viewer/layout/main_status_texts.h"

#include "viewer/model/go_editor.h"
#include "viewer/model/message_texts.h"

namespace {

// The panes' texts were formatted into buffers of 100 characters: a long translation is cut there.
constexpr std::size_t kPaneTextLimit = 99;

std::wstring Limited(std::wstring text)
{
    if (text.size() > kPaneTextLimit)
        text.resize(kPaneTextLimit);
    return text;
}

} // namespace

std::wstring DeadPaneText(const GoEditor* editor, const MessageTexts& texts)
{
    int black = 0, white = 0;
    if (editor != nullptr)
        editor->CountPrisoners(black, white);
    return Limited(texts.Format(60164, {black, white}));
}

std::wstring LastMovePaneText(const GoEditor* editor, const MessageTexts& texts)
{
    if (editor == nullptr || editor->lastMove.x < 0)
        return {};
    int number = editor->DisplayMoveNumber(editor->moveCount);
    if (number < 0)
        number = editor->moveCount;
    const std::wstring point = editor->PointToText(editor->lastMove);
    return Limited(texts.Format(60194, {number, std::wstring_view(point)}));
}

std::wstring NextPaneText(const GoEditor* editor, const MessageTexts& texts)
{
    if (editor == nullptr)
        return {};
    int id = 0;
    switch (editor->tool) {
    case TOOL_MOVE: id = editor->blackToPlay ? 60130 : 60131; break;
    case TOOL_ADD_BLACK:
    case TOOL_ADD_WHITE:
    case TOOL_ADD_EMPTY:
    case TOOL_CIRCLE:
    case TOOL_TRIANGLE:
    case TOOL_SQUARE:
    case TOOL_CROSS:
    case TOOL_LABEL: id = 60131 + editor->tool; break;
    case TOOL_DELETE_MARKER: id = 60162; break;
    default: return {};
    }
    const std::wstring& name = texts.Text(id);
    if (name.empty())
        return {};
    return texts.Text(60161) + name;
}

std::wstring FrameTitleText(const std::wstring& documentTitle, const GoEditor* editor, const MessageTexts& texts,
                            bool showGameResult)
{
    std::wstring title = documentTitle.empty() ? std::wstring(L"Untitled") : documentTitle;
    if (editor != nullptr) {
        if (editor->readOnly)
            title += L" " + texts.Text(60209);
        if (editor->modified)
            title += L"  *";
        if (editor->root != nullptr) {
            const std::wstring players = editor->root->GetPlayersDescription(showGameResult);
            if (!players.empty())
                title += L" - " + players;
        }
    }
    return title + L" - Valdrin";
}
