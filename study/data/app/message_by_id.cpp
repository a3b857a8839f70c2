/*
 * Keeps the message port in an atomic pointer; a message is shown only while a port is set, with
 * the text for the id and the application title.
 */
#include "study/data/app/message_by_id.h"

#include <atomic>

#include "study/data/app/helper_strings.h"

namespace {

std::atomic<IStudyMessagePort*> g_port{nullptr};

} // namespace

void SetStudyMessagePort(IStudyMessagePort* port)
{
    g_port = port;
}

IStudyMessagePort* GetStudyMessagePort()
{
    return g_port;
}

void ShowMessageById(std::uint32_t id)
{
    // Read once into a local, so a concurrent SetStudyMessagePort cannot change the port between
    // the null check and the call.
    IStudyMessagePort* port = g_port;
    if (port == nullptr)
        return;
    const platform::StringTable& strings = HelperStrings();
    port->ShowMessageBox(strings.Get(id), strings.Get(kIdsAppTitle));
}
