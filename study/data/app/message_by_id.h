#pragma once
// The Helper's message box by string id: the text and the application title (string 57344) as its
// caption, an OK button only, no owner window. The application installs its window box here;
// tests install a recorder.
#include <cstdint>
#include <string>

class IStudyMessagePort {
public:
    virtual ~IStudyMessagePort() = default;
    virtual void ShowMessageBox(const std::wstring& text, const std::wstring& caption) = 0;
};

// The process-wide port; none at first (then nothing is shown). The installer keeps it alive until
// it sets another.
void SetStudyMessagePort(IStudyMessagePort* port);
IStudyMessagePort* GetStudyMessagePort();

// Both texts from the string table of this run's language.
void ShowMessageById(std::uint32_t id);
