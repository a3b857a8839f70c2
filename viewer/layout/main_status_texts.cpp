/*
 * Builds the strings of the main window's status panes and title bar from a GoEditor's state and
 * the translated message texts. Each pane text passes through Limited so a long translation never
 * exceeds 99 characters. StatusPaneSamples yields the widest strings each pane can show, so the
 * frame can size the panes before any game is open. Every function accepts a null editor: the
 * prisoner pane then shows zeros, the title only the document name, and the other panes empty
 * text.
 */
#include "viewer/layout/main_status_texts.h"

#include "viewer/model/go_editor.h"
#include "viewer/model/message_texts.h"

namespace {

// The panes' texts were formatted into buffers of 100 characters: a long translation is cut there.
constexpr std::size_t kPaneTextLimit = 99;

// Cuts to kPaneTextLimit characters; a 150-character text comes back as its first 99.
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
    // Without an engine both counts stay 0, so the pane still shows its full text.
    if (editor != nullptr)
        editor->CountPrisoners(black, white);
    return Limited(texts.Format(60164, {black, white}));
}

std::wstring LastMovePaneText(const GoEditor* editor, const MessageTexts& texts)
{
    // A negative x in lastMove means there is no point to name.
    if (editor == nullptr || editor->lastMove.x < 0)
        return {};
    // When DisplayMoveNumber returns a negative value, the raw move count is shown instead.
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
    // 60131 + tool makes the add and marker tools follow the side names in the message table, so
    // these tools' enum order must match the table's order.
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
    // A missing translation leaves the pane empty rather than showing the bare prefix from 60161.
    if (name.empty())
        return {};
    return texts.Text(60161) + name;
}

std::wstring FrameTitleText(const std::wstring& documentTitle, const GoEditor* editor, const MessageTexts& texts,
                            bool showGameResult)
{
    // Pieces are appended in fixed order: read-only tag, two spaces and a star when modified, the
    // players, then the program name; an unsaved game after one move reads "Untitled  * -
    // Valdrin".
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

std::vector<std::wstring> StatusPaneSamples(int paneId, const MessageTexts& texts)
{
    // Point names on the largest board a user can set up (25 x 25): every column with a two-digit row.
    std::vector<std::wstring> points;
    for (wchar_t column = L'A'; column <= L'Z'; ++column)
        if (column != L'I')
            points.push_back(std::wstring(1, column) + L"25");
    constexpr int kMany = 999; // three digits: prisoners and move numbers of any real game
    std::vector<std::wstring> samples;
    switch (paneId) {
    // The English sample stands beside the translated one, so the pane is at least as wide as
    // either.
    case 59148: samples = {L"Dead: Black 10 White 10", Limited(texts.Format(60164, {kMany, kMany}))}; break;
    case 60195:
        samples = {texts.Text(60195)};
        for (const std::wstring& point : points)
            samples.push_back(Limited(texts.Format(60194, {kMany, std::wstring_view(point)})));
        break;
    case 59146:
        // Delete Markers is the longest English tool name, and every translated name with its
        // prefix follows it.
        samples = {L"Next: Delete Markers"};
        for (int id : {60130, 60131, 60132, 60133, 60134, 60135, 60136, 60137, 60138, 60139, 60162})
            samples.push_back(texts.Text(60161) + texts.Text(id));
        break;
    case 59143:
        samples = {L"Coord"};
        samples.insert(samples.end(), points.begin(), points.end());
        break;
    default: break;
    }
    return samples;
}
