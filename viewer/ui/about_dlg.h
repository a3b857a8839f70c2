#pragma once
// The About box: the program's picture, name and version, its web page and its maker's mail address.
#include <string>

#include <wx/dialog.h>

class wxHyperlinkCtrl;
class wxStaticBitmap;

class CAboutDlg : public wxDialog {
public:
    static constexpr int kTemplateId = 100;
    static constexpr int kVersionId = 1018;
    static constexpr int kWebLinkId = 1151;
    static constexpr int kMailLinkId = 1152;

    explicit CAboutDlg(wxWindow* parent);

    std::wstring versionText; // "3.9 UNICODE"
    wxHyperlinkCtrl* webLink = nullptr;
    wxHyperlinkCtrl* mailLink = nullptr;
    wxStaticBitmap* picture = nullptr; // the program's picture beside the texts
};

// The maker's address shown in the About box, a setting of this build.
inline constexpr wchar_t kMakerMailAddress[] = L"valdrin@brisvane.example";
