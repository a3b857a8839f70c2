/*
 * The main frame's rules that need no window: room numbering and captions, the side panels' size,
 * a mailto link with a percent-encoded subject, whether a record holds a game, and the viewer
 * hand-over. PrepareViewerHandOver always fills in the program and its folder. It uses
 * RecordHasGame to decide whether to write the record as SGF to the temp folder and add that file
 * as the argument.
 */
#include "study/shell/logic/frame_rules.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/text_format.h"
#include "platform/utf_convert.h"
#include "study/data/app/settings_files.h"
#include "study/data/base/program_paths.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"

int NextRoomNumber(const std::vector<int>& openNumbers)
{
    // Starting at 99 makes the first room 100 and ignores open numbers below 100: {5} gives 100
    // and {100, 102} gives 103, so gaps are never reused.
    int largest = 99;
    for (int n : openNumbers)
        largest = std::max(largest, n);
    return largest + 1;
}

std::wstring RoomTabText(int number, std::wstring_view roomWord)
{
    // roomWord carries any spacing of its own; the number is joined to it with nothing between.
    return platform::FormatWide(L"%d%s", {number, roomWord});
}

std::wstring RoomCaption(int number, std::wstring_view roomWord, std::wstring_view roomText)
{
    return platform::FormatWide(L"%d%s( %s )", {number, roomWord, roomText});
}

std::wstring FrameCaption(std::wstring_view title, std::wstring_view childCaption)
{
    std::wstring caption(title);
    if (!childCaption.empty())
        caption += L" - [" + std::wstring(childCaption) + L"]";
    return caption;
}

PanelSize SidePanelSize(int clientWidth, int clientHeight)
{
    // The width is truncated toward zero, so 1279 × 0.3 = 383.7 gives 383. A height of 1001 gives
    // 500 − 40 = 460, and a zero client gives −40, which is not clamped.
    return {static_cast<int>(clientWidth * 0.3), clientHeight / 2 - 40};
}

std::string PercentEncode(std::string_view utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : utf8) {
        // Bytes are read as unsigned so that UTF-8 lead bytes pick the right hex digits: 0xE4
        // becomes "%E4".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string FeedbackMailLink(std::string_view address, int uiLanguage)
{
    if (address.empty())
        return {};
    const wchar_t* subject = uiLanguage == kUiSimplifiedChinese    ? L"信息反馈 Thalvor 3.0"
                             : uiLanguage == kUiTraditionalChinese ? L"信息反饋 Thalvor 3.0"
                                                                   : L"Feedback Thalvor 3.0";
    // The address keeps its "@"; anything else unusual is encoded.
    std::string to;
    // Splits at each "@" so that only the "@" signs stay literal. "x@y?cc=z" becomes
    // "x@y%3Fcc%3Dz", so the address cannot open a query part of its own.
    for (std::string_view rest = address; !rest.empty();) {
        const std::size_t at = rest.find('@');
        to += PercentEncode(rest.substr(0, at));
        if (at == std::string_view::npos)
            break;
        to += '@';
        rest.remove_prefix(at + 1);
    }
    return "mailto:" + to + "?subject=" + PercentEncode(platform::utf::WideToUtf8(subject));
}

bool RecordHasGame(const CGameRecord& record)
{
    // Any count other than one is decided by size alone: no nodes is no game, and two or more is a
    // game.
    if (record.Nodes.Count() != 1)
        return record.Nodes.Count() > 1;
    const CGameNode& root = *record.Nodes.At(0);
    // A lone root counts as a game when it holds a move, setup stones, marks, labels or comments.
    return root.Move.IsValid() || root.HasSetupStones() || !root.Marks.empty() || !root.Labels.empty() ||
           !root.Comments.empty();
}

ViewerLaunch PrepareViewerHandOver(const std::string& dataRoot, const CGameRecord* record)
{
    ViewerLaunch launch;
    // The program and folder are set before any check, so a launch without a game still starts the
    // viewer.
    launch.folder = platform::NativePath(dataRoot + "Valdrin").string();
    launch.argv.push_back(platform::NativePath(dataRoot + "Valdrin\\valdrin").string());
    if (record == nullptr || !RecordHasGame(*record)) {
        launch.ok = true;
        return launch;
    }
    const auto tree = SgfTreeFromGameRecord(*record);
    // A record that yields no SGF tree is started like an empty room, with no argument.
    if (!tree) {
        launch.ok = true;
        return launch;
    }
    launch.file = platform::NativePath(dataRoot + "temp\\temp.sgf").string();
    // A folder that cannot be made shows as a failed write.
    CreateDirTree(dataRoot + "temp\\");
    // On a failed write, ok stays false and file names the target, so the caller starts nothing;
    // argv then holds only the program.
    if (!CSgfFile().WriteTree(dataRoot + "temp\\temp.sgf", tree.get()))
        return launch;
    launch.argv.push_back(launch.file);
    launch.ok = true;
    return launch;
}
