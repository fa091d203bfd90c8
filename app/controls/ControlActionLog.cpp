/*
 * Routes the controls' action numbers to the installed sender, or to the statistics action log
 * while no sender is installed.
 */
#include "app/controls/ControlActionLog.h"

#include "app/stats/OVLogsObject.h"

namespace ControlActionLog {

namespace {
Sender& sender()
{
    static Sender s;
    return s;
}
} // namespace

void setSender(Sender s)
{
    sender() = std::move(s);
}

void send(int eventType)
{
    if (sender())
        sender()(eventType);
    else
        OVLogsObject::sendActionLogEventType(eventType);
}

} // namespace ControlActionLog
