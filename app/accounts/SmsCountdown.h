#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Timer;
}

// The resend countdown of an SMS code, on the main run loop's clock: the title
// "60秒后重试" at once, one second less every second down to "1秒后重试", and no title
// 60 seconds after the start. One countdown at a time: starting again ends the running
// one first, so two never take turns on one button. Ends with its owner. Main thread only.
class SmsCountdown {
public:
    using TitleHandler = std::function<void(const std::optional<std::string>& title)>;

    SmsCountdown() = default;
    ~SmsCountdown();
    SmsCountdown(const SmsCountdown&) = delete;
    SmsCountdown& operator=(const SmsCountdown&) = delete;

    void start(TitleHandler handler);
    // Stops without a last title.
    void cancel();
    bool isRunning() const;

    static std::string title(int seconds);
    static constexpr int kSeconds = 60;

private:
    void tick();

    std::shared_ptr<base::Timer> m_timer;
    TitleHandler m_handler;
    int m_count = 0;
};
