/*
 * Resolves the base URL of each host role by precedence: a sandbox set in code, else the
 * LANYU_SANDBOX environment variable, then the "host_<role name>" setting, then the built-in host.
 * A sandbox set in code sits in a mutex-guarded global, and setting values lose their trailing
 * slashes, so url() joins base and path with exactly one "/".
 */
#include "app/api/ApiHosts.h"

#include <cstdlib>
#include <mutex>

#include "platform/base/Settings.h"

namespace {

// Guards g_sandbox only; the environment is read outside the lock.
std::mutex g_apiHostsMutex;
std::optional<std::string> g_sandbox;

std::string trimmed(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

std::optional<std::string> sandboxBase()
{
    {
        std::lock_guard lock(g_apiHostsMutex);
        if (g_sandbox)
            return g_sandbox;
    }
    // An unset or empty variable means no sandbox.
    if (const char* env = std::getenv("LANYU_SANDBOX"); env && *env)
        return std::string(env);
    return std::nullopt;
}

} // namespace

std::string ApiHosts::baseUrl(HostRole role)
{
    if (auto sandboxUrl = sandboxBase())
        return sandbox::roleBaseUrl(*sandboxUrl, role);
    std::string configured = base::Settings::standard().getString(settingsKey(role));
    // An empty setting falls through to the built-in host.
    if (!configured.empty())
        return trimmed(configured);
    return defaultBaseUrl(role);
}

std::string ApiHosts::url(HostRole role, const std::string& path)
{
    return baseUrl(role) + "/" + path;
}

void ApiHosts::setSandboxBaseUrl(std::optional<std::string> url)
{
    std::lock_guard lock(g_apiHostsMutex);
    // The value is trimmed once here, so baseUrl() never has to trim it again.
    g_sandbox = url ? std::optional<std::string>(trimmed(*url)) : std::nullopt;
}

std::string ApiHosts::settingsKey(HostRole role)
{
    return "host_" + std::string(sandbox::roleName(role));
}

std::string ApiHosts::defaultBaseUrl(HostRole role)
{
    switch (role) {
    case HostRole::Api: return "http://api.lanyu.cn";
    case HostRole::Push: return "https://push.lanyu.cn";
    case HostRole::Stat: return "http://stat.lanyu.cn";
    case HostRole::Stat2: return "http://stat2.lanyu.cn";
    case HostRole::Config: return "http://static.lanyu.cn";
    case HostRole::AdConfig: return "http://img.lanyu.cn";
    case HostRole::Ad: return "http://ad.lanyu.cn";
    case HostRole::TopicAd: return "http://ad.lanyu.cn";
    case HostRole::LaunchAd: return "http://ad.lanyu.cn";
    case HostRole::AdExpose: return "http://adexpose.lanyu.cn";
    case HostRole::DevUpload: return "http://devlog.lanyu.cn";
    case HostRole::User: return "https://user.lanyu.cn";
    case HostRole::Comment: return "http://comment.lanyu.cn";
    case HostRole::VideoXml: return "http://vxml.lanyu.cn";
    case HostRole::PlayCount: return "http://count.lanyu.cn";
    case HostRole::NewsClient: return "http://news.lanyu.cn";
    case HostRole::DnsTool: return "http://dns.lanyu.cn";
    case HostRole::Feedback: return "http://feedback.lanyu.cn";
    }
    // Reached only for a role value that none of the cases names.
    return "http://api.lanyu.cn";
}
