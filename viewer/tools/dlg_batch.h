#pragma once
// The Batch Processing dialog (template 177): a source file or folder, a destination folder, the
// target type, the properties to remove and three switches, kept in the profile section "Batch".
// Start converts the source file by file (viewer/model/batch_conversion.h), one file each time the
// dialog is idle, so no second event loop runs; while it runs only Stop and Close respond. Close,
// Escape and the close box stop a run and close the dialog once the current file is done.
#include <string>

#include "desktop/data_exchange.h"
#include "viewer/model/batch_conversion.h"

class wxButton;
class wxChoice;
class wxGauge;
class wxIdleEvent;
class wxTextCtrl;

class CDlgBatch : public CDialog {
public:
    static constexpr int kTemplateId = 177;
    static constexpr int kSourceId = 1063;
    static constexpr int kStartId = 1064;
    static constexpr int kBrowseSourceId = 1065;
    static constexpr int kDestinationId = 1066;
    static constexpr int kBrowseDestinationId = 1067;
    static constexpr int kTypeId = 1068;
    static constexpr int kTrimTagsId = 1069;
    static constexpr int kLogId = 1070;
    static constexpr int kProgressId = 1071;
    static constexpr int kRecursiveId = 1072;
    static constexpr int kKeepDirId = 1073;
    static constexpr int kOverwriteId = 1074;

    explicit CDlgBatch(wxWindow* parent);

    void DoDataExchange(DataExchange& dx) override;
    // Reads the profile section and offers "sgf", and "gib" when "enableGIB" is set.
    void OnInitDialog() override;
    // Stops a run and closes once it has ended; closes at once otherwise.
    void OnCancel() override;
    // Start, or Stop while a run goes on.
    void OnStart();
    // Asks for a folder for the source (1065) or destination (1067) field.
    void OnBrowse(int fieldId);

    bool IsRunning() const { return running_; }
    // The log's text, newest line first.
    std::wstring LogText() const;
    // Puts the line on top of the log.
    void AddLog(const std::wstring& line);

    BatchConversion job; // its settings are the dialog's values

private:
    void OnIdle(wxIdleEvent& event);
    void Finish();
    void EnableInputs(bool enable);

    wxTextCtrl* log_;
    wxGauge* progress_;
    wxChoice* type_;
    wxButton* start_;
    bool running_ = false;
    bool closeWhenDone_ = false;
};
