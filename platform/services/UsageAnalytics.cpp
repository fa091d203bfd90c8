/*
 * Keeps the analytics configuration and a list of activation addresses, each read or written under
 * one mutex. start replaces any earlier configuration, and reset returns to the unstarted state
 * with nothing recorded.
 */
#include "platform/services/UsageAnalytics.h"

namespace services {

UsageAnalytics& UsageAnalytics::shared()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static UsageAnalytics* analytics = new UsageAnalytics();
    return *analytics;
}

void UsageAnalytics::start(const Config& config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config = config;
}

std::optional<UsageAnalytics::Config> UsageAnalytics::config() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config;
}

void UsageAnalytics::sendActivation(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded only: nothing is sent, and no prior start is required.
    m_activations.push_back(url);
}

std::vector<std::string> UsageAnalytics::activations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_activations;
}

void UsageAnalytics::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.reset();
    m_activations.clear();
}

} // namespace services
