#pragma once

#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/base/Json.h"

namespace web {

// Error codes of failed loads, as the app reads them.
namespace error {
constexpr int Unknown = -1;
// Stopped, or replaced by another load.
constexpr int Cancelled = -999;
constexpr int TimedOut = -1001;
constexpr int UnsupportedURL = -1002;
constexpr int CannotFindHost = -1003;
constexpr int CannotConnectToHost = -1004;
constexpr int NetworkConnectionLost = -1005;
constexpr int NotConnectedToInternet = -1009;
constexpr int BadServerResponse = -1011;
constexpr int SecureConnectionFailed = -1200;
} // namespace error

struct WebError {
    int code = error::Unknown;
    std::string description;
    std::string url;
};

enum class NavigationType { LinkActivated, FormSubmitted, BackForward, Reload, Other };

// A navigation about to start, in the top frame or in a subframe.
struct NavigationAction {
    std::string url;
    bool mainFrame = true;
    NavigationType type = NavigationType::Other;
};

// A message a page posted to a named handler (window.webkit.messageHandlers.NAME.postMessage).
// The engine does not name the sender: a message counts as the top frame's when the top
// document sent it, and originHost is then the host of the view's page; a subframe's
// message has mainFrame false and an empty originHost.
struct ScriptMessage {
    std::string name;
    base::Value body;
    bool mainFrame = false;
    std::string originHost;
    std::string pageURL;
};

enum class InjectionTime { DocumentStart, DocumentEnd };

// A script the view runs in every document it loads (or in those the allow list names:
// patterns such as "http://news.example.test/*"; empty means every page).
struct UserScript {
    std::string source;
    InjectionTime time = InjectionTime::DocumentStart;
    bool mainFrameOnly = true;
    std::vector<std::string> allowList;
};

// Whether the view loads the URL itself: http, https and about:blank. Any other scheme is
// offered to the delegate instead.
bool isLoadableURL(const std::string& url);
// The host of an http(s) URL, lower-cased; "" otherwise.
std::string hostOf(const std::string& url);

} // namespace web
