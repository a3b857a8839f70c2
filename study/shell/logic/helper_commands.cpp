/*
 * Static tables of the program's commands, menus and toolbars, with captions in Simplified
 * Chinese, plus helpers that turn those captions into plain text and keyboard accelerators.
 * HelperCommands holds each command's caption and whether an update rule ticks it.
 * HelperMenuLayout and HelperToolbars refer to commands only by id, so each caption is kept in one
 * table. HelperAccelerators parses the shortcut after the tab in each caption through
 * ParseShortcutText, so the accelerator table follows the captions. All tables are function-local
 * statics, built on first use and returned by reference.
 */
#include "study/shell/logic/helper_commands.h"

#include <algorithm>

#include "platform/text_toolkit.h"
#include "platform/win32_types.h"

namespace {

// Short names keep the table rows readable; the flag is the third field of each command.
constexpr bool C = true;  // ticked by an update rule
constexpr bool N = false; // never ticked

} // namespace

const std::vector<HelperCommand>& HelperCommands()
{
    // Rows are grouped by menu, followed by the toolbar buttons that have no menu item. A tab
    // separates a caption from its shortcut text, which HelperAccelerators parses. "(&X)" marks
    // the access key that PlainCaption removes.
    static const std::vector<HelperCommand> commands{
        // File
        {57600, L"新建棋室(&N)\tCtrl+N", N},
        {32815, L"开始新局(独自摆棋)\tCtrl+Enter", N},
        {57601, L"打开棋谱(&O) ...\tCtrl+O", N},
        {57603, L"保存棋谱(&S)...\tCtrl+S", N},
        {57604, L"另存棋谱为(&A)...", N},
        {32802, L"从棋谱库中打开(&D)...\tCtrl+D", N},
        {32803, L"第一个棋谱", N},
        {32804, L"上一个棋谱\tF5", N},
        {32805, L"下一个棋谱\tF6", N},
        {32806, L"最后一个棋谱", N},
        {32808, L"随机选择棋谱", N},
        {32940, L"标记为未读棋谱", C},
        {32941, L"标记为已读棋谱", C},
        {32942, L"标记为热门棋谱", C},
        {32814, L"导入棋盘图象", N},
        {32911, L"第三方工具---转Valdrin打谱", N},
        {57665, L"退出(&X)", N},
        // Edit
        {32824, L"交替走子", C},
        {32821, L"添加黑子", C},
        {32823, L"添加白子", C},
        {32817, L"标记死子", C},
        {32827, L"添加文字", C},
        {32828, L"添加圆圈", C},
        {32829, L"添加叉", C},
        {32830, L"添加方块", C},
        {32831, L"添加三角", C},
        {32832, L"删除标记", C},
        {32834, L"添加自由文字", C},
        {32833, L"删除所有标记", N},
        {32788, L"全部掩盖", N},
        {32789, L"全部显示", N},
        {32794, L"反转掩码", N},
        {33017, L"不显示手数", C},
        {33018, L"显示最后一手", C},
        {33019, L"显示最后5手", C},
        {33020, L"显示最后50手", C},
        {33021, L"显示所有手数", C},
        // Game
        {32816, L"对弈\tCtrl+F8", N},
        {32819, L"规则", N},
        {32818, L"点算胜负", N},
        {32785, L"试下", C},
        {32784, L"重新研究", N},
        {32772, L"研讨结束", N},
        {32936, L"教程和题库", N},
        {32929, L"后退", N},
        {32930, L"正解\tF11", N},
        {32931, L"重做", N},
        {32932, L"提示\tF12", C},
        {32933, L"一人研究", C},
        {32934, L"显示分枝", C},
        {32935, L"随机坐标变换", C},
        {33012, L"搜索棋型", N},
        {32793, L"自动分解棋盘", N},
        {32880, L"电脑解死活", N},
        // Move
        {32849, L"第一手\tCtrl+Home", N},
        {32850, L"快退(前5手)\tCtrl+F3", N},
        {32851, L"前一手\tF3", N},
        {32852, L"下一手\tF4", N},
        {32853, L"快进(后5手)\tCtrl+F4", N},
        {32854, L"最后一手\tCtrl+End", N},
        {32926, L"跳到第N手\tCtrl+G", N},
        {32855, L"前一解说\tF9", N},
        {32856, L"下一解说\tF10", N},
        {32786, L"悔棋", N},
        {32787, L"悔到当前位置", N},
        {32865, L"试下", N},
        {32866, L"重新研究", N},
        {32867, L"研讨结束", N},
        {32868, L"自动打谱\tCtrl+A", C},
        {32869, L"停止自动打谱", N},
        // View
        {59392, L"主工具栏(&T)", C},
        {32924, L"工具栏--对弈", C},
        {32938, L"工具栏--练习", C},
        {32909, L"工具栏--打谱", C},
        {32910, L"工具栏--编辑", C},
        {59393, L"状态栏(&S)", C},
        {33000, L"对局信息(&G)", C},
        {33001, L"棋室信息(&R)", C},
        {32870, L"显示解说信息", C},
        {32871, L"显示全局知识库信息", C},
        {32872, L"显示全局统计分析信息", C},
        {32873, L"显示局部统计分析信息", C},
        {33005, L"水平翻转", C},
        {32777, L"垂直翻转", C},
        {32775, L"交换XY", C},
        {33009, L"顺时针旋转90度", N},
        {32779, L"逆时针旋转90度", N},
        {33006, L"恢复原始坐标", N},
        {32912, L"棋盘属性设置", N},
        {33002, L"系统设置", N},
        {32925, L"落子声\tF7", C},
        {32807, L"保持窗体在最前面", C},
        {32798, L"中文", C},
        {32799, L"英文(English)", C},
        // Window
        {57650, L"层叠(&C)", N},
        {57651, L"水平平铺(&T)", N},
        {57652, L"垂直平铺(&V)", N},
        {57649, L"排列图标(&A)", N},
        // Help
        {57670, L"帮助主题", N},
        {32796, L"访问主页", N},
        {32797, L"寄送 E-mail 给作者", N},
        {32841, L"在线更新", N},
        {57664, L"关于(&A)...", N},
        // Toolbar buttons without a menu item
        {32781, L"调整显示手数", N},
        {33010, L"设置当前状态为黑下", C},
        {33011, L"设置当前状态为白下", C},
        {33013, L"掩码操作", C},
        {32790, L"选者矩形区域", C},
    };
    return commands;
}

const HelperCommand* FindHelperCommand(int id)
{
    const auto& commands = HelperCommands();
    // A linear search that returns the first row with this id, or null when no row has it.
    const auto it = std::find_if(commands.begin(), commands.end(), [id](const HelperCommand& c) { return c.id == id; });
    // The pointer points into the static table, so it stays valid for the life of the program.
    return it == commands.end() ? nullptr : &*it;
}

namespace {

// Each id becomes an entry with its other fields left at their defaults, so separators and the
// popup end marker are plain ids here.
std::vector<HelperMenuEntry> Entries(std::initializer_list<int> ids)
{
    std::vector<HelperMenuEntry> entries;
    for (int id : ids)
        entries.push_back({id});
    return entries;
}

// a is taken by value so the joined list is built in it and returned without another copy.
std::vector<HelperMenuEntry> Join(std::vector<HelperMenuEntry> a, const std::vector<HelperMenuEntry>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// S keeps the menu lists readable; it marks a separator among the command ids.
constexpr int S = kMenuSeparator;

} // namespace

const std::vector<HelperMenu>& HelperMenuLayout()
{
    // Each menu has a number, a caption and its entries in order. The Edit menu ends with a popup
    // that runs from its kMenuPopup entry to kMenuPopupEnd and holds the move-number commands.
    static const std::vector<HelperMenu> menus{
        {1, L"文件(&F)", Entries({57600, S,     32815, 57601, 57603, 57604, S, 32802, 32803, 32804, 32805,
                                  32806, 32808, S,     32940, 32941, 32942, S, 32814, 32911, S,     57665})},
        {2, L"编辑(&E)",
         Join(Entries({32824, 32821, 32823, 32817, 32827, 32828, 32829, 32830, 32831, 32832, 32834, S, 32833, 32788,
                       32789, 32794, S}),
              Join({{kMenuPopup, L"显示手数", 8}}, Entries({33017, 33018, 33019, 33020, 33021, kMenuPopupEnd})))},
        {3, L"对局(&G)", Entries({32816, 32819, 32818, S,     32785, 32784, 32772, S,     32936, 32929,
                                  32930, 32931, 32932, 32933, 32934, 32935, S,     33012, 32793, 32880})},
        {4, L"走子(&M)", Entries({32849, 32850, 32851, 32852, 32853, 32854, 32926, S, 32855, 32856,
                                  S,     32786, 32787, S,     32865, 32866, 32867, S, 32868, 32869})},
        {5, L"视图(&V)",
         Entries({59392, 32924, 32938, 32909, 32910, 59393, S, 33000, 33001, S, 32870, 32871, 32872, 32873, S,
                  33005, 32777, 32775, 33009, 32779, 33006, S, 32912, 33002, S, 32925, 32807, S,     32798, 32799})},
        {6, L"窗口(&W)", Entries({57650, 57651, 57652, 57649})},
        {7, L"帮助(&H)", Entries({57670, 32796, 32797, 32841, S, 57664})},
    };
    return menus;
}

const std::vector<HelperToolbar>& HelperToolbars()
{
    // Each toolbar lists its buttons by command id, in order. Some of them, such as 32781 and
    // 33010, exist only as commands without a menu item.
    static const std::vector<HelperToolbar> toolbars{
        {kMainToolbar,
         {57600, 32802, 57601, 57603, 57604, 32803, 32804, 32805, 32806, 32808, 33012, 32793, 32880, 32925, 57650,
          57651, 57652}},
        {kPlayToolbar, {32815, 32816, 32817, 32786, 32787, 32785, 32784}},
        {kTrainingToolbar, {32936, 32929, 32930, 32931, 32932, 32933}},
        {kReplayToolbar,
         {33005, 32777, 33009, 32779, 33006, 32781, 32849, 32850, 32851, 32852, 32853, 32854, 32926, 32855, 32856,
          32868}},
        {kEditToolbar, {33010, 33011, 32824, 32821, 32823, 32827, 32828, 32829, 32830, 32831, 32832, 33013, 32790}},
    };
    return toolbars;
}

const HelperToolbar* FindHelperToolbar(int resourceId)
{
    // A linear search by resource id; returns null when no toolbar has that id.
    for (const HelperToolbar& toolbar : HelperToolbars())
        if (toolbar.resourceId == resourceId)
            return &toolbar;
    return nullptr;
}

std::wstring PlainCaption(std::wstring_view caption)
{
    // Everything from the tab on is shortcut text and is dropped first; a caption without a tab is
    // kept whole.
    std::wstring text(caption.substr(0, caption.find(L'\t')));
    // "打开棋谱(&O)": the bracketed access key goes whole when text stands before it.
    const std::size_t key = text.find(L"(&");
    // Removes only a one-character key written as "(&X)" with some text before it, so
    // "另存棋谱为(&A)..." becomes "另存棋谱为...". A bracket at the very start, or one with a longer key,
    // keeps its brackets and only loses the ampersand in the loop below.
    if (key != std::wstring::npos && key > 0 && key + 3 < text.size() && text[key + 3] == L')')
        text.erase(key, 4);
    std::wstring plain;
    // A lone "&" is dropped and "&&" becomes a single "&", as menu captions write them.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&')
                plain += L'&', ++i;
            continue;
        }
        plain += text[i];
    }
    // Spaces left at either end, for example from a removed access key, are trimmed.
    return std::wstring(platform::Trim(std::wstring_view(plain)));
}

std::optional<HelperAccel> ParseShortcutText(std::wstring_view text, int command)
{
    // Every accelerator is a virtual-key one; each modifier adds its flag to this.
    std::uint8_t flags = FVIRTKEY;
    for (;;) {
        const std::size_t plus = text.find(L'+');
        // A "+" at the very end is taken as the key itself, not a separator. "Ctrl++" therefore
        // leaves "+" as the key, and that key is then rejected.
        if (plus == std::wstring_view::npos || plus + 1 == text.size())
            break;
        const std::wstring_view modifier = text.substr(0, plus);
        if (platform::EqualsNoCase(modifier, L"Ctrl"))
            flags |= FCONTROL;
        else if (platform::EqualsNoCase(modifier, L"Shift"))
            flags |= FSHIFT;
        else if (platform::EqualsNoCase(modifier, L"Alt"))
            flags |= FALT;
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    std::uint16_t key = 0;
    // A single letter or digit is its own key, upper-cased, so "F" alone is the letter F; only an
    // F followed by more characters is read as a function key.
    if (text.size() == 1 && (platform::IsAsciiLetter(text[0]) || platform::IsDigit(text[0]))) {
        key = static_cast<std::uint16_t>(platform::ToAsciiUpper(text[0]));
    } else if (text.size() >= 2 && (text[0] == L'F' || text[0] == L'f')) {
        const int n = platform::ReadInt(text.substr(1));
        // The number must be written exactly as its decimal and lie from 1 to 24. "F11" gives
        // VK_F1 + 10, while "F011" and "F25" are rejected.
        if (n < 1 || n > 24 || text.substr(1) != std::to_wstring(n))
            return std::nullopt;
        key = static_cast<std::uint16_t>(VK_F1 + n - 1);
    } else if (platform::EqualsNoCase(text, L"Enter")) {
        key = VK_RETURN;
    } else if (platform::EqualsNoCase(text, L"Home")) {
        key = VK_HOME;
    } else if (platform::EqualsNoCase(text, L"End")) {
        key = VK_END;
    } else {
        return std::nullopt;
    }
    return HelperAccel{flags, key, command};
}

std::vector<HelperAccel> HelperAccelerators()
{
    std::vector<HelperAccel> table;
    for (const HelperCommand& c : HelperCommands()) {
        // A caption without a tab has no shortcut and adds no accelerator.
        const std::size_t tab = c.caption.find(L'\t');
        if (tab == std::wstring_view::npos)
            continue;
        // Shortcuts that do not parse are skipped silently. "Ctrl+Enter" gives FCONTROL with
        // VK_RETURN, and "F5" gives VK_F1 + 4.
        if (auto accel = ParseShortcutText(c.caption.substr(tab + 1), c.id))
            table.push_back(*accel);
    }
    return table;
}
