/*
 * Looks up dialog texts by dialog id and control id, trying the loaded language file first and
 * then a built-in table made once from the included rows. The same texts label the standard OK and
 * Cancel buttons.
 */
#include "viewer/tools/dialog_texts.h"

#include <cstdint>
#include <map>
#include <utility>

#include <wx/button.h>
#include <wx/sizer.h>

#include "viewer/ui/app_strings.h"

namespace {

struct DialogTextRow {
    int dialogId;
    int controlId;
    const wchar_t* text;
};

constexpr DialogTextRow kBuiltIn[] = {
#include "resources/valdrin_dialogs.inc"
};

const std::map<std::pair<int, int>, std::wstring>& BuiltIn()
{
    // Built on first call and never freed, so the returned reference stays valid for the rest of
    // the process.
    static const auto* table = [] {
        auto* rows = new std::map<std::pair<int, int>, std::wstring>;
        for (const DialogTextRow& row : kBuiltIn)
            rows->emplace(std::make_pair(row.dialogId, row.controlId), row.text);
        return rows;
    }();
    return *table;
}

} // namespace

std::wstring DialogText(int dialogId, int controlId)
{
    // Any text the language file holds for the pair wins; only a pair it lacks falls back to the
    // built-in table.
    if (auto translated =
            AppStrings().DialogText(static_cast<std::uint32_t>(dialogId), static_cast<std::uint32_t>(controlId)))
        return *translated;
    const auto found = BuiltIn().find({dialogId, controlId});
    // A pair known to neither source gives empty text.
    return found == BuiltIn().end() ? std::wstring() : found->second;
}

wxStdDialogButtonSizer* CreateOkCancelButtons(wxWindow* dialog, int dialogId)
{
    auto* buttons = new wxStdDialogButtonSizer;
    // Controls 1 and 2 of the dialog label OK and Cancel, and Realize arranges the buttons in the
    // platform's order.
    auto* ok = new wxButton(dialog, wxID_OK, wxString(DialogText(dialogId, 1)));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(dialog, wxID_CANCEL, wxString(DialogText(dialogId, 2))));
    buttons->Realize();
    return buttons;
}
