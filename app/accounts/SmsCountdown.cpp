/*
 * Counts an SMS resend delay down once per second and passes the titles to one handler.
 */
#include "app/accounts/SmsCountdown.h"

#include "platform/base/Dispatch.h"

SmsCountdown::~SmsCountdown()
{
    cancel();
}

std::string SmsCountdown::title(int seconds)
{
    return std::to_string(seconds) + "秒后重试";
}

void SmsCountdown::start(TitleHandler handler)
{
    cancel();
    m_handler = std::move(handler);
    m_count = kSeconds;
    // The timer belongs to this countdown, which ends it before it goes.
    m_timer = base::Timer::scheduled(1.0, true, [this](base::Timer&) { tick(); });
    // The first tick runs at once, so "60秒后重试" shows without waiting a second.
    tick();
}

void SmsCountdown::cancel()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_handler = nullptr;
}

bool SmsCountdown::isRunning() const
{
    return m_timer && m_timer->isValid();
}

void SmsCountdown::tick()
{
    // This copy is needed because cancel() clears m_handler before the final nullopt goes out.
    // After 60 titles m_count is 0, so the next tick ends the countdown.
    TitleHandler handler = m_handler;
    if (m_count > 0) {
        const int count = m_count--;
        if (handler)
            handler(title(count));
        return;
    }
    cancel();
    if (handler)
        handler(std::nullopt);
}
