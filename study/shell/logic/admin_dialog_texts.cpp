/*
 * Supplies the administrator dialogs' and menus' texts. The helper strings are tried first, and a
 * built-in table is used when they have no entry. Dialog texts are keyed by dialog id and control
 * id, and menu texts by a single key. A lookup that finds neither a translation nor a table row
 * returns an empty string. AdminDialogControls lists the built-in table's control ids for one
 * dialog, and AppTypeRows builds the maintenance dialog's four type rows through the same lookup,
 * so translations apply to them as well.
 */
#include "study/shell/logic/admin_dialog_texts.h"

#include <cstdint>

#include "study/data/app/helper_strings.h"

namespace {

// One built-in dialog text; each dialog's control 0 row is keyed by the dialog alone.
struct TextRow {
    int dialogId;
    int controlId;
    const wchar_t* text;
};

// Searched front to back and the first match wins, so each dialog and control pair should appear
// once.
constexpr TextRow kBuiltIn[] = {
    // Description sheet pages.
    {130, 0, L"基本信息"},
    {130, 1006, L"棋谱库中ID:"},
    {130, 1007, L"语言类型:"},
    {130, 1009, L"应用类型:"},
    {130, 1010, L"棋盘X尺寸:"},
    {130, 1011, L"棋盘Y尺寸:"},
    {130, 1, L"确定"},
    {130, 2, L"取消"},
    {131, 0, L"比赛信息"},
    {131, 1008, L"赛事名称:"},
    {131, 1022, L"赛事等级:"},
    {131, 1009, L"比赛名:"},
    {131, 1010, L"比赛开始日期:"},
    {131, 1011, L"比赛地点:"},
    {131, 1012, L"媒介类型: "},
    {133, 0, L"规则"},
    {133, 1012, L"规则描述:"},
    {133, 1013, L"规则类型:"},
    {133, 1014, L"时间限制:"},
    {133, 1015, L"贴子/目/点数:"},
    {133, 1016, L"让子数:"},
    {132, 0, L"棋手信息"},
    {132, 9001, L"执黑者:   "},
    {132, 1012, L"姓名:"},
    {132, 1013, L"段位:"},
    {132, 1014, L"类别:"},
    {132, 9002, L"执白者:   "},
    {132, 1009, L"姓名:"},
    {132, 1010, L"段位:"},
    {132, 1011, L"类别:"},
    {134, 0, L"杂项"},
    {134, 1017, L"结果:"},
    {134, 1018, L"结果类型:"},
    {134, 1019, L"总手数: "},
    {134, 1020, L"编写者:"},
    {134, 1021, L"棋谱来源:"},
    // Tags.
    {135, 0, L"标签管理"},
    {135, 1023, L"标签列表:"},
    {135, 9001, L"标签信息:   "},
    {135, 1006, L"ID:"},
    {135, 1024, L"分类:"},
    {135, 1007, L"场景ID:"},
    {135, 1025, L"信息:"},
    {135, 1026, L"添加"},
    {135, 1027, L"删除"},
    {135, 1028, L"更新"},
    {135, 1, L"确定"},
    {135, 2, L"取消"},
    // Scene.
    {136, 0, L"场景信息:"},
    {136, 9001, L"基本信息   "},
    {136, 1006, L"ID:"},
    {136, 1007, L"名字:"},
    {136, 1024, L"走子评论:"},
    {136, 1030, L"形势分析:"},
    {136, 1023, L"注释列表:"},
    {136, 9002, L"标签信息:   "},
    {136, 1029, L"评论员:"},
    {136, 1025, L"信息:"},
    {136, 1026, L"添加"},
    {136, 1027, L"删除"},
    {136, 1028, L"更新"},
    {136, 1, L"确定"},
    {136, 2, L"取消"},
    // Maintenance.
    {137, 0, L"棋谱管理"},
    {137, 1012, L"文件名:"},
    {137, 1000, L"..."},
    {137, 9101, L"未知类型"},
    {137, 9102, L"棋谱"},
    {137, 9103, L"教程"},
    {137, 9104, L"练习题"},
    {137, 1001, L"导入棋谱"},
    {137, 1002, L"更新GFP index"},
    {137, 1006, L"更新GFP Stat"},
    {137, 1007, L"更新GLP index"},
    {137, 1008, L"更新GLP Stat"},
    {137, 1009, L"更新GFPKnow index"},
    {137, 1010, L"更新GFP Know"},
    {137, 1004, L"停止更新"},
    {137, 1003, L"更新信息"},
    {137, 9001, L"维护工具:  "},
    {137, 1031, L"整理GFPIndex"},
    {137, 1032, L"整理GLPIndex"},
    {137, 1033, L"修正Go Files"},
    {137, 1034, L"GFPStatAnly"},
    {137, 1035, L"GLPStatAnly"},
    {137, 1036, L"Create Sgg Pkg"},
    {137, 1037, L"检查评注标志"},
    // FTP mirror.
    {152, 0, L"FTP镜像"},
    {152, 1015, L"创建ftp镜像"},
    {152, 1017, L"上传ftp数据"},
    {152, 9001, L"错误信息: "},
    {152, 9002, L"停止"},
    // Patch builder.
    {174, 0, L"GoMDBPatch manager"},
    {174, 1031, L"Patch ID:"},
    {174, 1032, L"创建patch..."},
    {174, 9001, L"请先在INI中设置相关配置信息...."},
    {174, 2, L"关闭"},
    // Dictionary.
    {176, 0, L"词典管理"},
    {176, 1040, L"自动更新Dic"},
    {176, 1041, L"更新英文版Go.mdb"},
    {176, 1042, L"更新Big5版Go.mdb"},
    {176, 2, L"关闭"},
    // Progress window.
    {kCalcProgressDialog, 0, L"重建局面库"},
};

// Menu texts by key; the keys mix literal numbers with named constants from the header.
constexpr struct {
    int key;
    const wchar_t* text;
} kMenu[] = {
    {kAdminMenuKey, L"管理员操作"},
    {32771, L"编辑棋谱描述信息(&D)"},
    {33003, L"编辑棋谱标签(&L)"},
    {32773, L"编辑当前场景属性(&S)"},
    {33008, L"数据库中GFP统计信息-->sgg"},
    {32825, L"添加当前场景到知识库"},
    {32826, L"从知识库中删除当前场景信息"},
    {32836, L"添加sgg中所有场景--->知识库"},
    {32835, L"转换为知识存储格式"},
    {32837, L"删除当前场景"},
    {32838, L"打开全局知识库"},
    {32839, L"打开全局知识库(多个分枝)"},
    {33004, L"棋谱库管理"},
    {kToolMaintenance, L"棋谱管理..."},
    {kToolDictionary, L"词典管理..."},
    {kToolPatch, L"GoMDBPatch manager..."},
    {kToolFtpMirror, L"FTP镜像..."},
    {kToolCalcProgress, L"重建局面库..."},
};

} // namespace

std::wstring AdminDialogText(int dialogId, int controlId)
{
    // A translated text always wins over the built-in one; the ids are passed as unsigned, so a
    // negative id becomes a large value.
    if (auto translated =
            HelperStrings().DialogText(static_cast<std::uint32_t>(dialogId), static_cast<std::uint32_t>(controlId)))
        return *translated;
    // Linear search over the whole table, which is small.
    for (const TextRow& row : kBuiltIn)
        if (row.dialogId == dialogId && row.controlId == controlId)
            return row.text;
    return {};
}

// Only built-in rows count, in table order, including control 0 and the OK and Cancel ids 1 and 2;
// translations add no ids.
std::vector<int> AdminDialogControls(int dialogId)
{
    std::vector<int> ids;
    for (const TextRow& row : kBuiltIn)
        if (row.dialogId == dialogId)
            ids.push_back(row.controlId);
    return ids;
}

std::wstring AdminMenuText(int key)
{
    // Same order as the dialog lookup: a translation first, then the built-in menu table, then an
    // empty string.
    if (auto translated = HelperStrings().MenuText(static_cast<std::uint32_t>(key)))
        return *translated;
    for (const auto& item : kMenu)
        if (item.key == key)
            return item.text;
    return {};
}

std::vector<std::wstring> AppTypeRows()
{
    std::vector<std::wstring> rows;
    // Ids 9101 to 9104 of the maintenance dialog give four rows in id order.
    for (int id = 9101; id <= 9104; ++id)
        rows.push_back(AdminDialogText(137, id));
    return rows;
}
