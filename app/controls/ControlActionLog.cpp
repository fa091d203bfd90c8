#include "app/controls/ControlActionLog.h"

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
}

} // namespace ControlActionLog
