#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/base/Json.h"
#include "platform/base/UnderWay.h"

namespace services {

// The social-sharing client of the phone. The social networks' apps do not exist on this
// machine, so this stand-in plays their part: it keeps the registration, answers the
// installed and supported queries from settable knobs, and answers each share or
// authorisation with the outcome a test set (success by default). Every call is kept in
// a journal with its parameters; secrets given at registration are kept out of it.
namespace platform {
// Networks as the client names them. The families are what the app registers and asks
// about (is WeChat installed); a share goes to one of the networks inside a family.
constexpr int Unknown = 0;
constexpr int SinaWeibo = 1;
constexpr int AlipayFriends = 50;
constexpr int Wechat = 997;
constexpr int QQ = 998;
constexpr int WechatSession = 9971;
constexpr int WechatTimeline = 9972;
constexpr int QQFriend = 9981;
constexpr int QZone = 9982;
// Offered by the client beyond what the app uses.
constexpr int Facebook = 10;
constexpr int Twitter = 11;
} // namespace platform

// The family a network belongs to (WeChat for WeChat moments); the network itself otherwise.
int platformFamily(int platform);

enum class ShareState { Begin, Success, Fail, Cancel, Other };
enum class ContentType { Auto = 0, Text = 1, Image = 2, WebPage = 3, Video = 4 };

// What a test makes the next share or authorisation answer. None answers nothing at all,
// BeginOnly only the begin state of a share.
enum class Outcome { Success, Fail, Cancel, Other, BeginOnly, None };

// Where callbacks run: posted to the main loop, or on a background thread (as the phone's
// client may do; callers move to the main queue themselves).
enum class CallbackThread { Main, Background };

struct ShareError {
    int code = 0;
    std::string message;
};

// An image handed to a network: a web address or a file path, loaded by the network.
struct ShareImage {
    std::string url;
};

// The parameter set of a share: one dictionary per network, filled by the set-up calls.
class ShareParameters {
public:
    const base::Value& forPlatform(int platform) const;
    bool has(int platform) const;
    bool empty() const { return m_values.empty(); }
    const base::Value& all() const { return m_values; }

    // The set-up calls of each network; optional entries left empty are not written.
    void setupSinaWeibo(const std::string& text, const std::string& title, const std::optional<ShareImage>& image,
                        const std::string& url, double latitude, double longitude, const std::string& objectId,
                        ContentType type);
    void setupWechat(const std::string& text, const std::string& title, const std::string& url,
                     const std::optional<ShareImage>& thumb, const std::optional<ShareImage>& image,
                     const std::string& musicFileUrl, const std::string& extInfo, const std::string& fileData,
                     const std::string& emoticonData, ContentType type, int subPlatform);
    void setupQQ(const std::string& text, const std::string& title, const std::string& url,
                 const std::optional<ShareImage>& thumb, const std::optional<ShareImage>& image, ContentType type,
                 int subPlatform);
    void setupAlipay(const std::string& text, const std::optional<ShareImage>& image, const std::string& title,
                     const std::string& url, ContentType type, int subPlatform);

private:
    base::Value& slot(int platform);
    base::Value m_values = base::Value::object();
};

// A network account the client authorised.
struct SocialUser {
    std::string token; // the credential's token
    std::string uid; // the credential's uid
    std::string nickname;
    std::string icon;
    base::Value rawData = base::Value::object();
};

// The page the client shows when it authorises without the network's app.
struct AuthPageStyle {
    uint8_t barRed = 0, barGreen = 0, barBlue = 0;
    double barAlpha = 1;
    std::string title;
    uint8_t titleRed = 0, titleGreen = 0, titleBlue = 0;
    bool portrait = true;
    bool landscape = false;
};

// Given to the import step: the app hands over the client libraries of a network.
class LibraryConnector {
public:
    explicit LibraryConnector(int platform)
        : m_platform(platform)
    {
    }
    void connect(const std::string& library) { m_libraries.push_back(library); }
    int platform() const { return m_platform; }
    const std::vector<std::string>& libraries() const { return m_libraries; }

private:
    int m_platform;
    std::vector<std::string> m_libraries;
};

class SharingClient {
public:
    static SharingClient& shared();

    using ImportStep = std::function<void(int platform, LibraryConnector& connector)>;
    // The record is an empty dictionary the app fills with the network's credentials.
    using ConfigureStep = std::function<void(int platform, base::Value& record)>;
    // state, user data, content entity (its "rawData" names the network shared to), error
    using ShareCallback =
        std::function<void(ShareState, const base::Value&, const base::Value&, const std::optional<ShareError>&)>;
    using OneStepCallback = std::function<void(int platform, ShareState, const base::Value&, const base::Value&,
                                               const std::optional<ShareError>&)>;
    using AuthorizeCallback =
        std::function<void(ShareState, const std::optional<SocialUser>&, const std::optional<ShareError>&)>;

    // Registration: the key and the networks in order. Networks the client does not offer,
    // and repeats, are skipped; the import and configure steps run once for each of the rest.
    void registerApp(const std::string& appKey, const std::vector<int>& platforms, const ImportStep& onImport,
                     const ConfigureStep& onConfigure);
    bool isRegistered() const;
    // The registered networks, in the order given.
    std::vector<int> registeredPlatforms() const;
    // The libraries handed over and the record filled for a network.
    std::vector<std::string> connectedLibraries(int platform) const;
    base::Value configuration(int platform) const;

    // The installed query of the client (asked with a family or one of its networks).
    bool isClientInstalled(int platform) const;
    // The network's client library: whether the installed app supports its share or open
    // interface (false when it is not installed).
    bool isApiSupported(int platform) const;

    ShareImage imageWithUrl(const std::string& url) const { return ShareImage{url}; }

    void share(int platform, const ShareParameters& params, ShareCallback callback);
    // One parameter set to several networks: one answer per network.
    void shareOneStep(const std::vector<int>& platforms, const ShareParameters& params, OneStepCallback callback);

    void setAuthPageStyle(const AuthPageStyle& style);
    AuthPageStyle authPageStyle() const;
    // settings: a dictionary such as {"scopes": ["follow_app_official_microblog"]}, or null.
    void authorize(int platform, const base::Value& settings, AuthorizeCallback callback);
    bool hasAuthorized(int platform) const;
    void cancelAuthorize(int platform);

    // --- knobs for tests and the demo ---
    void setInstalled(int platform, bool installed);
    void setApiSupported(int platform, bool supported);
    // Outcomes are used in order, one per share (per network of a one-step share) or
    // authorisation; Success when none is left.
    void queueShareOutcome(Outcome outcome);
    void queueAuthorizeOutcome(Outcome outcome);
    // The account an authorisation of the network yields (a made-up one by default).
    void setUser(int platform, const SocialUser& user);
    void setCallbackThread(CallbackThread thread);

    struct Entry {
        std::string call;
        int platform = platform::Unknown;
        base::Value details = base::Value::object();
    };
    std::vector<Entry> journal() const;
    std::vector<Entry> journalOf(const std::string& call) const;
    // Answers (of shares and authorisations) given and not yet run to their end: 0 once
    // every callback has returned, on whichever thread it runs.
    size_t answersUnderWay() const { return m_answersUnderWay.count(); }

    // Forgets registration, authorisations and the journal; every network's app installed
    // and current, outcomes success, callbacks on the main loop (between tests).
    void reset();

private:
    SharingClient() { reset(); }
    void record(Entry entry);
    Outcome nextOutcome(std::deque<Outcome>& queue);
    void deliver(std::function<void()> fn) const;
    SocialUser userFor(int platform) const;
    // Why a share to the network cannot start; nullopt when it can.
    std::optional<ShareError> shareBlocker(int platform) const;

    mutable std::mutex m_mutex;
    bool m_registered = false;
    std::vector<int> m_platforms;
    std::map<int, std::vector<std::string>> m_libraries;
    std::map<int, base::Value> m_configs;
    std::set<int> m_installed; // families
    std::set<int> m_unsupported;
    std::deque<Outcome> m_shareOutcomes;
    std::deque<Outcome> m_authOutcomes;
    std::map<int, SocialUser> m_users;
    std::map<int, SocialUser> m_authorized;
    AuthPageStyle m_style;
    CallbackThread m_thread = CallbackThread::Main;
    std::vector<Entry> m_journal;
    mutable base::UnderWay m_answersUnderWay;
};

} // namespace services
