/*
 * Lays out the About box with sizers: the 32-pixel program icon beside string 128 and a version
 * line, and an OK button below. The box is then fitted to its contents and given the dialog skin.
 */
#include "study/shell/about_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "study/data/app/helper_strings.h"
#include "study/shell/skin.h"
#include "study/shell/toolbar_images.h"

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(HelperStrings().DialogText(100, 0).value_or(L"关于 Thalvor")))
{
    SetId(100);
    auto* text = new wxBoxSizer(wxVERTICAL);
    text->Add(new wxStaticText(this, wxID_ANY, wxString(HelperStrings().Get(128))), 0, wxBOTTOM, 6);
    text->Add(new wxStaticText(this, wxID_ANY, "Version 3.0"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, ProgramIconBitmap(32)), 0, wxALL, 10);
    row->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row);
    top->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);
    SkinWindow(this, "Dialog");
}
