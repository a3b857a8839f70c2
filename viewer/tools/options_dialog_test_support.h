#pragma once
// Shared by the options dialog's tests: a small page for the view slots (0-3), which get their own
// pages elsewhere, a page table with those pages and the program's Traverse and Edit, and the
// dialog run modally by a script.
#include <array>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "desktop/app_test_support.h"
#include "viewer/tools/dlg_option_base.h"
#include "viewer/tools/dlg_option_edit.h"
#include "viewer/tools/dlg_option_traverse.h"
#include "viewer/tools/dlg_options.h"
#include "viewer/tools/tools_test_support.h"

namespace options_test {

// One number field 1..10 that Apply writes into an option chosen by the test.
class NumberPage : public CDlgOptionBase {
public:
    static constexpr int kFieldId = 1500;

    NumberPage(int templateId, wxWindow* parent, int* option)
        : CDlgOptionBase(templateId, parent), option(option), value(*option)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(MakeEdit(this, kFieldId, 60), 0, wxALL, 10);
        SetSizerAndFit(sizer);
    }
    void DoDataExchange(DataExchange& dx) override { dx.Int(kFieldId, value, 1, 10); }
    void Apply() override
    {
        *option = value;
        ++applied;
    }

    int* option;
    int value;
    int applied = 0;
};

struct OptionsDialogTest : tools_test::ToolsTest {
    // The options the number pages of slots 0-3 edit.
    std::array<int, 4> viewValues = {1, 2, 3, 4};
    OptionPageTable table = OptionPages();

    OptionsDialogTest()
    {
        // The default sound file is not in the test's program folder.
        Options::Global().playSound = false;
        const int templates[] = {174, 183, 184, 182};
        for (int page = 0; page < 4; ++page) {
            int* option = &viewValues[static_cast<std::size_t>(page)];
            table[static_cast<std::size_t>(page)].create = [option, templateId = templates[page]](wxWindow* container) {
                return new NumberPage(templateId, container, option);
            };
        }
    }

    // Shows the dialog over the frame and runs the script inside it; the dialog's result.
    int Run(const std::function<void(CDlgOptions&)>& script)
    {
        CDlgOptions dialog(frame, table);
        return ui_test::RunModal(dialog, [&dialog, &script] {
            script(dialog);
            if (dialog.IsModal()) {
                ADD_FAILURE() << "the script left the dialog open";
                dialog.EndModal(wxID_ABORT);
            }
        });
    }

    // The page's field (searched inside the page: both pages use 1039 and 1055).
    static wxTextCtrl* PageEdit(CDlgOptions& dialog, int page, int id)
    {
        return tools_test::Edit(*dialog.GetPage(page), id);
    }
    static void Type(CDlgOptions& dialog, int page, int id, const std::wstring& text)
    {
        tools_test::Type(*dialog.GetPage(page), id, text);
    }
    static std::wstring Field(CDlgOptions& dialog, int page, int id)
    {
        return tools_test::Field(*dialog.GetPage(page), id);
    }
    static void Click(CDlgOptions& dialog, int page, int id) { ui_test::Click(*dialog.GetPage(page), id); }
    // Which pages are shown, as "000010".
    static std::string Shown(CDlgOptions& dialog)
    {
        std::string shown;
        for (int page = 0; page < kOptionPageCount; ++page)
            shown += dialog.GetPage(page)->IsShown() ? '1' : '0';
        return shown;
    }
    // The page number of the tree's selection; -1 for none.
    static int SelectedPage(CDlgOptions& dialog)
    {
        const wxTreeItemId selected = dialog.GetTree()->GetSelection();
        for (int page = 0; page < kOptionPageCount; ++page)
            if (selected.IsOk() && selected == dialog.GetPageItem(page))
                return page;
        return -1;
    }
};

} // namespace options_test
