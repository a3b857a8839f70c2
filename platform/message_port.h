#pragma once
// How model code speaks to the user without knowing the windows: the program installs its
// message boxes here, tests install a fake that records and answers.
#include <string>

enum class MessageIcon { None, Information, Question, Warning, Error };

class IMessagePort {
public:
    virtual ~IMessagePort() = default;
    virtual void ShowMessage(const std::wstring& text, MessageIcon icon) = 0;
    // Yes and No buttons; `defaultNo` makes No the default button. True for Yes.
    virtual bool AskYesNo(const std::wstring& text, MessageIcon icon, bool defaultNo) = 0;
};

// The process-wide port; none at first. The installer keeps it alive until it sets another.
void SetMessagePort(IMessagePort* port);
IMessagePort* GetMessagePort();

// Through the port when one is set; without a port nothing is shown and a question gets its
// default answer (No when `defaultNo`, else Yes).
void ShowModelMessage(const std::wstring& text, MessageIcon icon);
bool AskModelYesNo(const std::wstring& text, MessageIcon icon, bool defaultNo);
