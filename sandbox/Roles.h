#pragma once

// The host roles of the publisher's servers and the path prefix under which the
// sandbox serves each of them. A role's base URL is the sandbox address followed
// by its prefix (no trailing slash), so a request path "api/launchApp" of the API
// host becomes "<sandbox>/api/api/launchApp". The app's host table and the tests
// take their prefixes from here.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

enum class Role {
    Api, // content API: launch, videos, home lists, channels, live, audio, topics, self-media, search
    Push, // push registration
    Stat, // statistics GET lines, ad counters
    Stat2, // statistics POST lines
    Config, // function-switch file
    AdConfig, // ad configuration file
    Ad, // feed ads and video ads (address given by the ad configuration)
    TopicAd, // topic ads
    LaunchAd, // launch ads
    AdExpose, // ad exposure upload
    DevUpload, // device-information upload
    User, // user centre
    Comment, // comments
    VideoXml, // a video's XML record
    PlayCount, // play counting
    NewsClient, // news channels
    DnsTool, // DNS diagnosis
    Feedback, // user feedback
};

struct RoleInfo {
    Role role;
    std::string_view name; // as written in the request log
    std::string_view prefix; // path prefix on the sandbox, starting with "/"
};

inline constexpr std::array<RoleInfo, 18> kRoles{{
    {Role::Api, "api", "/api"},
    {Role::Push, "push", "/push"},
    {Role::Stat, "stat", "/stat"},
    {Role::Stat2, "stat2", "/stat2"},
    {Role::Config, "config", "/config"},
    {Role::AdConfig, "adconfig", "/adconfig"},
    {Role::Ad, "ad", "/ad"},
    {Role::TopicAd, "topicad", "/topicad"},
    {Role::LaunchAd, "launchad", "/launchad"},
    {Role::AdExpose, "adexpose", "/adexpose"},
    {Role::DevUpload, "devupload", "/devupload"},
    {Role::User, "user", "/user"},
    {Role::Comment, "comment", "/comment"},
    {Role::VideoXml, "videoxml", "/videoxml"},
    {Role::PlayCount, "playcount", "/playcount"},
    {Role::NewsClient, "newsclient", "/newsclient"},
    {Role::DnsTool, "dnstool", "/dnstool"},
    {Role::Feedback, "feedback", "/feedback"},
}};

// Media files (clips, live stream, audio, pictures) live under this prefix; not a host role.
inline constexpr std::string_view kMediaPrefix = "/media";
// Plain web pages (share pages, news lists, download page) live under this prefix.
inline constexpr std::string_view kWebPrefix = "/web";
// Control endpoints of the sandbox itself (request log, fault switches); never logged.
inline constexpr std::string_view kControlPrefix = "/_sandbox";

inline constexpr const RoleInfo& roleInfo(Role role)
{
    return kRoles[static_cast<size_t>(role)];
}

inline constexpr std::string_view roleName(Role role)
{
    return roleInfo(role).name;
}
inline constexpr std::string_view rolePrefix(Role role)
{
    return roleInfo(role).prefix;
}

inline std::optional<Role> roleByName(std::string_view name)
{
    for (const auto& info : kRoles) {
        if (info.name == name)
            return info.role;
    }
    return std::nullopt;
}

// The base URL of a role on a sandbox at `sandboxUrl` (e.g. "http://127.0.0.1:8080").
inline std::string roleBaseUrl(std::string_view sandboxUrl, Role role)
{
    std::string url(sandboxUrl);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    url += rolePrefix(role);
    return url;
}

// The full sandbox path of a request path of a role: ("api/launchApp", Api) -> "/api/api/launchApp".
inline std::string rolePath(Role role, std::string_view path)
{
    std::string full(rolePrefix(role));
    if (!path.empty()) {
        if (path.front() != '/')
            full += '/';
        full += path;
    }
    return full;
}

} // namespace sandbox
