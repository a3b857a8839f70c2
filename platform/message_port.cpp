/*
 * Holds the one process-wide port as a plain pointer; the model-facing calls go through it when
 * one is set and otherwise fall back silently.
 */
#include "platform/message_port.h"

namespace {
IMessagePort* g_port = nullptr;
}

void SetMessagePort(IMessagePort* port)
{
    g_port = port;
}

IMessagePort* GetMessagePort()
{
    return g_port;
}

void ShowModelMessage(const std::wstring& text, MessageIcon icon)
{
    if (g_port)
        g_port->ShowMessage(text, icon);
}

bool AskModelYesNo(const std::wstring& text, MessageIcon icon, bool defaultNo)
{
    if (g_port)
        return g_port->AskYesNo(text, icon, defaultNo);
    return !defaultNo;
}
