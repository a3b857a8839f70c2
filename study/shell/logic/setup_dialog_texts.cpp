/*
 * Supplies the texts of the setup and small dialogs and of the board-size menu items. It prefers
 * the entries of the loaded language file through HelperStrings and falls back to built-in tables.
 * kBuiltIn answers both a text lookup and the list of a dialog's control ids; kBoardSizeMenu does
 * the same for menu commands. The combo rows are never looked up: ByLanguage picks one of three
 * literal lists by the interface language.
 */
#include "study/shell/logic/setup_dialog_texts.h"

#include <cstdint>

#include "study/data/app/helper_strings.h"

namespace {

// One built-in text, keyed by the pair of dialog id and control id; a lookup takes the first row
// that matches both.
struct DialogTextRow {
    int dialogId;
    int controlId;
    const wchar_t* text;
};

// Rows are grouped by dialog in template order, and SetupDialogControls returns them in that
// order, so a row's position decides where its control falls in the list.
constexpr DialogTextRow kBuiltIn[] = {
    // Dialog 195: game setup.
    {195, 0, L"游戏设置"},
    {195, 1009, L"规则类型: "},
    {195, 1022, L"让子 (0,2-9)"},
    {195, 1019, L"盲棋"},
    {195, 1023, L"棋盘大小(5-19)"},
    {195, 1020, L"-->"},
    {195, 1012, L"黑方: "},
    {195, 1013, L"白方: "},
    {195, 1017, L"交换黑白双方"},
    {195, 9001, L"VS"},
    {195, 1, L"确定"},
    {195, 2, L"取消"},
    // Dialog 181: a player panel.
    {181, 1014, L"游戏者类型: "},
    {181, 1150, L"游戏者名: "},
    {181, 1015, L"GNU Go设置: ( 1级(最低水平,  10级(最高水平 ) )"},
    {181, 1020, L"..."},
    {181, 1149, L"GNU Go 级别 (1-10)"},
    {181, 1016, L"使用 Thalvor助手"},
    // Dialog 182: rules.
    {182, 0, L"规则设置"},
    {182, 1009, L"规则类型: "},
    {182, 1026, L"保存为缺省规则"},
    {182, 1, L"确定"},
    {182, 2, L"取消"},
    // Dialog 160: board properties.
    {160, 0, L"棋盘属性设置"},
    {160, 9001, L"装饰特征"},
    {160, 1025, L"显示坐标"},
    {160, 1023, L"棋盘外框"},
    {160, 1024, L"增强棋盘边界线"},
    {160, 1026, L"风格:"},
    {160, 1037, L"棋盘亮度调节: ( 暗-->亮)"},
    {160, 1036, L"还原"},
    {160, 1028, L"保存为默认配置"},
    {160, 1034, L"使用默认配置"},
    {160, 1027, L"应用"},
    {160, 1, L"确定"},
    {160, 2, L"取消"},
    // Dialog 194: system settings.
    {194, 0, L"设置"},
    {194, 9001, L"画面提示信息"},
    {194, 1010, L"全局模式知识库"},
    {194, 1003, L"全局模式统计分析库( A, B, C... )"},
    {194, 1038, L"显示比例:"},
    {194, 1004, L"局部模式统计分析库( A1, B1,... )"},
    {194, 1039, L"显示比例:"},
    {194, 1005, L"矩阵模式库匹配信息( * )"},
    {194, 9002, L"声音"},
    {194, 1006, L"打开提示声音"},
    {194, 1007, L"打开落子声音"},
    {194, 1030, L"自动打谱延时(ms):"},
    {194, 9003, L"练习"},
    {194, 1008, L"显示提示信息"},
    {194, 1009, L"显示分枝"},
    {194, 1011, L"随机坐标变换"},
    {194, 1026, L"保存为默认配置"},
    {194, 1, L"确定"},
    {194, 2, L"取消"},
    // Dialog 173: training sets.
    {173, 0, L"选择练习题库"},
    {173, 1, L"确定"},
    {173, 2, L"取消"},
    // Dialog 197: go to move N.
    {197, 0, L"跳转到指定手数"},
    {197, 1005, L"第N手:"},
    {197, 1029, L"1"},
    {197, 1030, L"50"},
    {197, 1031, L"100"},
    {197, 1032, L"150"},
    {197, 1033, L"200"},
    {197, 1034, L"250"},
    {197, 1035, L"300"},
    {197, 1, L"确定"},
    {197, 2, L"取消"},
    // Dialog 150: a board label's text.
    {150, 0, L"设置标记的文本"},
    {150, 9001, L"推荐评论规范: "},
    {150, 9002, L"!(好手) ;@(本手); ?(疑问手) ; *(坏手) ; +(飞刀) ; -(骗着) ;  #(胜负手) "},
    {150, 1, L"确定"},
    {150, 2, L"取消"},
    // Dialog 143: an SQL text (an English template).
    {143, 0, L"Dialog"},
    {143, 1005, L"SQL:"},
    {143, 1, L"OK"},
    {143, 2, L"Cancel"},
    // Dialog 183: the part the open-file dialog gains below its own.
    {183, 1028, L"语言: "},
    // Dialog 196: the download notice (no caption).
    {196, 1021, L"正在下载文件, 请稍候..."},
};

// Built-in board-size menu texts by command id, used only when the language file has no entry for
// the command.
constexpr struct {
    int command;
    const wchar_t* text;
} kBoardSizeMenu[] = {
    {32874, L"19*19 路( 标准棋盘 )"},
    {32875, L"5*5 路"},
    {32876, L"9*9 路"},
    {32877, L"11*11 路"},
    {32878, L"13*13 路"},
    {32879, L"15*15 路"},
};

// Picks one list: 0 gives English, 2 gives BIG5, and any other value, 1 included, gives GB; for
// example, language 7 gets the GB rows.
std::vector<std::wstring> ByLanguage(int language, std::vector<std::wstring> english, std::vector<std::wstring> gb,
                                     std::vector<std::wstring> big5)
{
    switch (language) {
    case 0: return english;
    case 2: return big5;
    default: return gb;
    }
}

} // namespace

std::wstring SetupDialogText(int dialogId, int controlId)
{
    // The language file's entry wins over the built-in one, even for dialog 143, whose built-in
    // texts are English.
    if (auto translated =
            HelperStrings().DialogText(static_cast<std::uint32_t>(dialogId), static_cast<std::uint32_t>(controlId)))
        return *translated;
    // Linear search over the table; an unknown dialog or control falls through to the empty
    // string.
    for (const DialogTextRow& row : kBuiltIn)
        if (row.dialogId == dialogId && row.controlId == controlId)
            return row.text;
    return {};
}

std::vector<int> SetupDialogControls(int dialogId)
{
    std::vector<int> ids;
    // Only built-in rows count, so an id that exists only in the language file is not listed, and
    // an unknown dialog gives an empty list.
    for (const DialogTextRow& row : kBuiltIn)
        if (row.dialogId == dialogId)
            ids.push_back(row.controlId);
    return ids;
}

std::wstring BoardSizeMenuText(int command)
{
    // Same order as the dialog texts: the language file first, then kBoardSizeMenu, then empty.
    if (auto translated = HelperStrings().MenuText(static_cast<std::uint32_t>(command)))
        return *translated;
    for (const auto& item : kBoardSizeMenu)
        if (item.command == command)
            return item.text;
    return {};
}

std::vector<std::wstring> PlayerTypeRows(int language)
{
    // The GB and BIG5 lists here are identical.
    return ByLanguage(language, {L"Human", L"GNU Go + Thalvor(Helper)"}, {L"人", L"GNU Go + Thalvor助手"},
                      {L"人", L"GNU Go + Thalvor助手"});
}

std::vector<std::wstring> BoardStyleRows(int language)
{
    return ByLanguage(language, {L"Traditional style", L"StoneBase style", L"Simple style"},
                      {L"传统显示风格", L"StoneBase风格", L"简朴风格"},
                      {L"傳統顯示風格", L"StoneBase風格", L"簡樸風格"});
}

std::vector<std::wstring> EncodingRows(int language)
{
    // The BIG5 list differs from the GB one only in its second row.
    return ByLanguage(language, {L"English", L"Simple Chinese(GB)", L"Traditional Chinese(BIG5)"},
                      {L"英文", L"简体中文(GB)", L"繁体中文(BIG5)"}, {L"英文", L"簡体中文(GB)", L"繁体中文(BIG5)"});
}
