#pragma once

#include <optional>
#include <string>

#include "sandbox/Roles.h"

// The publisher's hosts by role. Requests name a role; this table gives its base URL
// (scheme and host, no trailing slash). The roles and the sandbox's prefix for each come
// from one table shared with the sandbox, so the app and the tests agree on it.
//
// A role's URL is, by precedence:
//   1. the sandbox set by setSandboxBaseUrl() (tests) or the environment variable
//      LANYU_SANDBOX ("http://127.0.0.1:PORT", set by ./run), followed by the role's prefix;
//   2. the setting "host_<role name>" ("host_api"), when not empty;
//   3. the publisher's own host.
using HostRole = sandbox::Role;

class ApiHosts {
public:
    ApiHosts() = delete;

    static std::string baseUrl(HostRole role);
    // The base URL followed by "/" and the path ("%@/%@"); the path has no leading slash.
    static std::string url(HostRole role, const std::string& path);

    // Points every role at a sandbox (tests); nullopt goes back to the environment and settings.
    static void setSandboxBaseUrl(std::optional<std::string> url);

    static std::string settingsKey(HostRole role);
    static std::string defaultBaseUrl(HostRole role);
};
