/*
 * Builds the About box entirely in its constructor. The title comes from the string table when it
 * has a caption for this template. The box then shows the program picture at two resolutions, a
 * name-and-version line, a link to the web page from the options, a mailto link and an OK button,
 * all placed by nested sizers.
 */
#include "viewer/ui/about_dlg.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "viewer/model/options.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/command_images.h"

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, wxString(L"About " + LoadAppString(IDS_APP_TITLE)))
{
    // When the table holds a caption for this dialog template, it replaces the English title set
    // in the base constructor.
    if (auto caption = AppStrings().DialogText(kTemplateId, 0))
        SetTitle(wxString(*caption));
    versionText = L"3.9";
    versionText += L" UNICODE";

    SetIcons(ApplicationIcons());
    // Bitmaps at 64 and 128 pixels let the bundle pick the one matching the display's scale.
    picture =
        new wxStaticBitmap(this, wxID_ANY,
                           wxBitmapBundle::FromBitmaps(wxBitmap(RenderPictureDrawing(ApplicationPicture(), 64)),
                                                       wxBitmap(RenderPictureDrawing(ApplicationPicture(), 128))));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* version = new wxStaticText(this, kVersionId, wxString(LoadAppString(IDS_APP_TITLE) + L" " + versionText));
    sizer->Add(version, 0, wxALL, 10);
    const std::wstring web = Options::Global().GetWebPageUrl();
    webLink = new wxHyperlinkCtrl(this, kWebLinkId, wxString(web), wxString(web));
    sizer->Add(webLink, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // The link shows the bare address but opens a mailto: URL.
    const std::wstring mail = std::wstring(L"mailto:") + kMakerMailAddress;
    mailLink = new wxHyperlinkCtrl(this, kMailLinkId, wxString(kMakerMailAddress), wxString(mail));
    sizer->Add(mailLink, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(picture, 0, wxALL, 10);
    body->Add(sizer, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND);
    top->Add(CreateButtonSizer(wxOK), 0, wxALL | wxALIGN_RIGHT, 10);
    // Fits the dialog to its sizer first, so that centring uses the final size.
    SetSizerAndFit(top);
    CentreOnParent();
}
