#pragma once
// The open-file dialog with a text-encoding choice below it.
#include <string>

#include <wx/filedlg.h>

class CFileDlgExt : public wxFileDialog {
public:
    static constexpr int kTemplateId = 183;
    static constexpr int kEncodingId = 1028;

    // `filter` as the string tables write filters ("Text|*.a;*.b|...||").
    CFileDlgExt(wxWindow* parent, const std::wstring& filter);

    // Shows the dialog; on OK the encoding holds the chosen row.
    int DoModal();

    // 0 English, 1 GB, 2 BIG5.
    int encoding = 0;
};
