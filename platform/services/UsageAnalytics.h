#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services {

// The usage-analytics client. Its service has no host on this machine, so the client
// keeps its configuration and records what it would send (the activation request's
// address among it) in a journal that tests read; nothing leaves the machine.
class UsageAnalytics {
public:
    static UsageAnalytics& shared();

    struct Config {
        std::string appKey;
        std::string channelId;
        bool crashReports = false;
        int reportPolicy = 0;
        std::string appVersion;
        bool logEnabled = false;
    };

    void start(const Config& config);
    std::optional<Config> config() const;
    // The activation request, sent synchronously (any thread); the reply is discarded.
    void sendActivation(const std::string& url);
    std::vector<std::string> activations() const;
    // Not started, nothing sent.
    void reset();

private:
    UsageAnalytics() = default;

    mutable std::mutex m_mutex;
    std::optional<Config> m_config;
    std::vector<std::string> m_activations;
};

} // namespace services
