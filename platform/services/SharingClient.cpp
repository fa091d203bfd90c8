/*
 * Simulates a social-sharing client whose state lives in one mutex-guarded singleton. registerApp
 * stores the accepted networks with their libraries and configuration, and the knob setters change
 * the installed and supported sets or queue outcomes. share, shareOneStep and authorize check that
 * state, take the next queued outcome, journal the call and hand callbacks to deliver, which posts
 * them to the main or a background queue. Registration and installation checks use the family that
 * platformFamily gives. Parameters, users and authorisations are keyed by the exact number.
 */
#include "platform/services/SharingClient.h"
#include "platform/base/Json.h"

#include "platform/base/Dispatch.h"

#include <algorithm>
#include <thread>

namespace services {

namespace {

const std::set<int>& offeredPlatforms()
{
    // Only family numbers are offered, so registerApp drops a network inside a family, such as
    // WechatSession 9971. Facebook and Twitter can be registered, though reset leaves them not
    // installed.
    static const std::set<int> offered{platform::SinaWeibo, platform::AlipayFriends, platform::Wechat,
                                       platform::QQ,        platform::Facebook,      platform::Twitter};
    return offered;
}

// Networks whose share needs the network's own app on the phone.
bool needsApp(int family)
{
    // Sina Weibo, Facebook and Twitter are outside this list, so shareBlocker lets them share
    // whether or not they are marked installed.
    return family == platform::Wechat || family == platform::QQ || family == platform::AlipayFriends;
}

// Registration fields that are secrets: the journal says they were given, not what they are.
bool isSecretField(const std::string& key)
{
    // Compares in lower case, so "AppSecret" and "apiKey" both match; any name merely containing
    // "key", such as "monkey", is masked too.
    std::string k;
    for (char c : key)
        k += char(std::tolower(static_cast<unsigned char>(c)));
    return k.find("secret") != std::string::npos || k.find("key") != std::string::npos;
}

base::Value maskSecrets(const base::Value& record)
{
    // Only top-level fields are masked; a non-object record comes back unchanged, and nested
    // dictionaries are copied as they are.
    if (!record.is_object())
        return record;
    base::Value out = base::Value::object();
    for (auto it = record.begin(); it != record.end(); ++it)
        out[it.key()] = isSecretField(it.key()) ? base::Value("(set)") : it.value();
    return out;
}

const char* sharingClientStateName(ShareState state)
{
    switch (state) {
    case ShareState::Begin: return "begin";
    case ShareState::Success: return "success";
    case ShareState::Fail: return "fail";
    case ShareState::Cancel: return "cancel";
    case ShareState::Other: return "other";
    }
    return "";
}

std::optional<ShareState> finalState(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Success: return ShareState::Success;
    case Outcome::Fail: return ShareState::Fail;
    case Outcome::Cancel: return ShareState::Cancel;
    case Outcome::Other: return ShareState::Other;
    // BeginOnly and None have no final state, so the caller sends at most the begin callback.
    case Outcome::BeginOnly:
    case Outcome::None: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ShareError> errorFor(ShareState state)
{
    // Only Fail carries an error; Cancel and Other reach the callback with no error.
    if (state == ShareState::Fail)
        return ShareError{-1, "the network refused the share"};
    return std::nullopt;
}

void putImage(base::Value& dict, const char* key, const std::optional<ShareImage>& image)
{
    // An image with an empty address is left out, as is an unset one.
    if (image && !image->url.empty())
        dict[key] = image->url;
}

void putText(base::Value& dict, const char* key, const std::string& text)
{
    if (!text.empty())
        dict[key] = text;
}

} // namespace

int platformFamily(int p)
{
    // WechatSession 9971 and WechatTimeline 9972 map to Wechat 997, and QQFriend and QZone map to
    // QQ 998; any other number, a family's own included, maps to itself.
    switch (p) {
    case platform::WechatSession:
    case platform::WechatTimeline: return platform::Wechat;
    case platform::QQFriend:
    case platform::QZone: return platform::QQ;
    default: return p;
    }
}

// --- ShareParameters --------------------------------------------------------------------

const base::Value& ShareParameters::forPlatform(int platform) const
{
    static const base::Value empty = base::Value::object();
    // Keys are the decimal text of the exact network number, so a set made with subPlatform 9971
    // is found for 9971 and not for the family 997.
    auto it = m_values.find(std::to_string(platform));
    return it == m_values.end() ? empty : *it;
}

bool ShareParameters::has(int platform) const
{
    return m_values.contains(std::to_string(platform));
}

base::Value& ShareParameters::slot(int platform)
{
    base::Value& v = m_values[std::to_string(platform)];
    // Resets the network's dictionary, so a second set-up call for the same network discards every
    // field of the first.
    v = base::Value::object();
    return v;
}

void ShareParameters::setupSinaWeibo(const std::string& text, const std::string& title,
                                     const std::optional<ShareImage>& image, const std::string& url, double latitude,
                                     double longitude, const std::string& objectId, ContentType type)
{
    base::Value& p = slot(platform::SinaWeibo);
    p["text"] = text;
    p["title"] = title;
    putImage(p, "image", image);
    putText(p, "url", url);
    p["latitude"] = latitude;
    p["longitude"] = longitude;
    putText(p, "objectId", objectId);
    p["type"] = int(type);
}

void ShareParameters::setupWechat(const std::string& text, const std::string& title, const std::string& url,
                                  const std::optional<ShareImage>& thumb, const std::optional<ShareImage>& image,
                                  const std::string& musicFileUrl, const std::string& extInfo,
                                  const std::string& fileData, const std::string& emoticonData, ContentType type,
                                  int subPlatform)
{
    // The dictionary is stored under the subPlatform the caller passes, so share must name that
    // same number to find it.
    base::Value& p = slot(subPlatform);
    p["text"] = text;
    p["title"] = title;
    putText(p, "url", url);
    putImage(p, "thumbImage", thumb);
    putImage(p, "image", image);
    putText(p, "musicFileUrl", musicFileUrl);
    putText(p, "extInfo", extInfo);
    putText(p, "fileData", fileData);
    putText(p, "emoticonData", emoticonData);
    p["type"] = int(type);
}

void ShareParameters::setupQQ(const std::string& text, const std::string& title, const std::string& url,
                              const std::optional<ShareImage>& thumb, const std::optional<ShareImage>& image,
                              ContentType type, int subPlatform)
{
    base::Value& p = slot(subPlatform);
    p["text"] = text;
    p["title"] = title;
    putText(p, "url", url);
    putImage(p, "thumbImage", thumb);
    putImage(p, "image", image);
    p["type"] = int(type);
}

void ShareParameters::setupAlipay(const std::string& text, const std::optional<ShareImage>& image,
                                  const std::string& title, const std::string& url, ContentType type, int subPlatform)
{
    base::Value& p = slot(subPlatform);
    p["text"] = text;
    putImage(p, "image", image);
    p["title"] = title;
    putText(p, "url", url);
    p["type"] = int(type);
}

// --- SharingClient ----------------------------------------------------------------------

SharingClient& SharingClient::shared()
{
    static SharingClient* client = new SharingClient(); // background callbacks may outlive exit
    return *client;
}

void SharingClient::record(Entry entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal.push_back(std::move(entry));
}

std::vector<SharingClient::Entry> SharingClient::journal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

std::vector<SharingClient::Entry> SharingClient::journalOf(const std::string& call) const
{
    std::vector<Entry> out;
    // Copies the journal under the lock, then filters the copy with the lock released.
    for (auto& e : journal())
        if (e.call == call)
            out.push_back(e);
    return out;
}

void SharingClient::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_registered = false;
    m_platforms.clear();
    m_libraries.clear();
    m_configs.clear();
    // Sina Weibo and every network needing an app start installed; Facebook and Twitter start not
    // installed.
    m_installed = {platform::SinaWeibo, platform::Wechat, platform::QQ, platform::AlipayFriends};
    m_unsupported.clear();
    m_shareOutcomes.clear();
    m_authOutcomes.clear();
    m_users.clear();
    m_authorized.clear();
    m_style = AuthPageStyle{};
    m_thread = CallbackThread::Main;
    m_journal.clear();
}

void SharingClient::registerApp(const std::string& appKey, const std::vector<int>& platforms,
                                const ImportStep& onImport, const ConfigureStep& onConfigure)
{
    std::vector<int> accepted;
    // Keeps the first occurrence of each offered number, in the order given: {1, 997, 1, 9971}
    // yields {1, 997}.
    for (int p : platforms)
        if (offeredPlatforms().count(p) && std::find(accepted.begin(), accepted.end(), p) == accepted.end())
            accepted.push_back(p);

    std::map<int, std::vector<std::string>> libraries;
    std::map<int, base::Value> configs;
    // The steps are the app's code: run them without holding the lock.
    for (int p : accepted) {
        LibraryConnector connector(p);
        if (onImport)
            onImport(p, connector);
        libraries[p] = connector.libraries();
        base::Value config = base::Value::object();
        if (onConfigure)
            onConfigure(p, config);
        // A configure step that turns the record into something other than a dictionary has an
        // empty dictionary stored in its place.
        if (!config.is_object())
            config = base::Value::object();
        configs[p] = std::move(config);
    }

    Entry entry{"register", platform::Unknown, base::Value::object()};
    // Only whether a key was given goes into the journal, never the key itself.
    entry.details["appKeyGiven"] = !appKey.empty();
    entry.details["platforms"] = accepted;
    for (int p : accepted) {
        base::Value one = base::Value::object();
        one["libraries"] = libraries[p];
        one["configuration"] = maskSecrets(configs[p]);
        entry.details["networks"][std::to_string(p)] = std::move(one);
    }
    {
        // The new registration replaces the previous one entirely; installed and supported
        // settings, queued outcomes and authorisations are kept.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_registered = true;
        m_platforms = accepted;
        m_libraries = std::move(libraries);
        m_configs = std::move(configs);
    }
    record(std::move(entry));
}

bool SharingClient::isRegistered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registered;
}

std::vector<int> SharingClient::registeredPlatforms() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_platforms;
}

std::vector<std::string> SharingClient::connectedLibraries(int platform) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Asked with a network inside a family, this returns what was connected for the family, since
    // registration stores families.
    auto it = m_libraries.find(platformFamily(platform));
    return it == m_libraries.end() ? std::vector<std::string>{} : it->second;
}

base::Value SharingClient::configuration(int platform) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_configs.find(platformFamily(platform));
    return it == m_configs.end() ? base::Value::object() : it->second;
}

bool SharingClient::isClientInstalled(int platform) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_installed.count(platformFamily(platform)) != 0;
}

bool SharingClient::isApiSupported(int platform) const
{
    int family = platformFamily(platform);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A family that is not installed is never supported, whatever setApiSupported said; marking it
    // installed again brings back its earlier supported setting.
    return m_installed.count(family) && !m_unsupported.count(family);
}

void SharingClient::setInstalled(int platform, bool installed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (installed)
        m_installed.insert(platformFamily(platform));
    else
        m_installed.erase(platformFamily(platform));
}

void SharingClient::setApiSupported(int platform, bool supported)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (supported)
        m_unsupported.erase(platformFamily(platform));
    else
        m_unsupported.insert(platformFamily(platform));
}

void SharingClient::queueShareOutcome(Outcome outcome)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shareOutcomes.push_back(outcome);
}

void SharingClient::queueAuthorizeOutcome(Outcome outcome)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_authOutcomes.push_back(outcome);
}

void SharingClient::setUser(int platform, const SocialUser& user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_users[platform] = user;
}

void SharingClient::setCallbackThread(CallbackThread thread)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_thread = thread;
}

Outcome SharingClient::nextOutcome(std::deque<Outcome>& queue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty queue answers Success, so with nothing queued every share or authorisation
    // succeeds.
    if (queue.empty())
        return Outcome::Success;
    Outcome o = queue.front();
    queue.pop_front();
    return o;
}

void SharingClient::deliver(std::function<void()> fn) const
{
    CallbackThread thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The thread is read when each answer is handed over, so a later setCallbackThread does
        // not move answers already posted.
        thread = m_thread;
    }
    // The answer ends when its block is gone: run, or dropped with the queue it waits in.
    auto answer = [hold = m_answersUnderWay.hold(), fn = std::move(fn)] { fn(); };
    if (thread == CallbackThread::Background)
        base::dispatch::global(std::move(answer));
    else
        base::dispatch::main(std::move(answer));
}

SocialUser SharingClient::userFor(int platform) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_users.find(platform);
    if (it != m_users.end())
        return it->second;
    // The fallback account is built from the number: 997 gives token "token-997", uid "uid-997",
    // nickname "user 997" and an icon address ending in 997.png. The lookup uses the exact number,
    // so an account set for 997 is not used for 9971.
    SocialUser user;
    std::string n = std::to_string(platform);
    user.token = "token-" + n;
    user.uid = "uid-" + n;
    user.nickname = "user " + n;
    user.icon = "http://127.0.0.1/avatar/" + n + ".png";
    return user;
}

std::optional<ShareError> SharingClient::shareBlocker(int platform) const
{
    int family = platformFamily(platform);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Registration is checked on the family, so sharing to 9982 needs QQ 998 registered.
    if (!m_registered || std::find(m_platforms.begin(), m_platforms.end(), family) == m_platforms.end())
        return ShareError{-2, "network not registered"};
    // Installation is checked before support, so an app that is both missing and marked
    // unsupported reports -3.
    if (needsApp(family) && !m_installed.count(family))
        return ShareError{-3, "network app not installed"};
    if (needsApp(family) && m_unsupported.count(family))
        return ShareError{-4, "network app too old"};
    return std::nullopt;
}

void SharingClient::share(int platform, const ShareParameters& params, ShareCallback callback)
{
    Entry entry{"share", platform, base::Value::object()};
    entry.details["parameters"] = params.forPlatform(platform);
    auto blocker = shareBlocker(platform);
    // A blocked share fails at once without taking a queued outcome, which leaves that outcome for
    // the next unblocked share.
    Outcome outcome = blocker ? Outcome::Fail : nextOutcome(m_shareOutcomes);
    auto state = finalState(outcome);
    entry.details["outcome"] =
        state ? sharingClientStateName(*state) : (outcome == Outcome::BeginOnly ? "begin" : "none");
    record(std::move(entry));
    // With None, or with no callback, the outcome is still taken and journaled, but nothing is
    // delivered.
    if (outcome == Outcome::None || !callback)
        return;
    // The block captures copies, and the begin state always comes first, even for a blocked share.
    deliver([callback, platform, state, blocker] {
        base::Value none = base::Value::object();
        callback(ShareState::Begin, none, none, std::nullopt);
        if (!state)
            return;
        base::Value entity = base::Value::object();
        if (*state == ShareState::Success)
            entity["rawData"]["platform"] = platform;
        // A blocker's error wins over the generic one, so an unregistered network reports code -2
        // rather than -1.
        callback(*state, none, entity, blocker ? blocker : errorFor(*state));
    });
}

void SharingClient::shareOneStep(const std::vector<int>& platforms, const ShareParameters& params,
                                 OneStepCallback callback)
{
    // Each network takes its own queued outcome, in list order. With Fail then Cancel queued, {1,
    // 997} gives Fail to 1 and Cancel to 997, unless a network is blocked and takes none.
    for (int platform : platforms) {
        Entry entry{"shareOneStep", platform, base::Value::object()};
        entry.details["parameters"] = params.forPlatform(platform);
        auto blocker = shareBlocker(platform);
        Outcome outcome = blocker ? Outcome::Fail : nextOutcome(m_shareOutcomes);
        auto state = finalState(outcome);
        entry.details["outcome"] =
            state ? sharingClientStateName(*state) : (outcome == Outcome::BeginOnly ? "begin" : "none");
        record(std::move(entry));
        // Skipping one network's delivery does not stop the loop; every later network is still
        // journaled and answered.
        if (outcome == Outcome::None || !callback)
            continue;
        deliver([callback, platform, state, blocker] {
            base::Value none = base::Value::object();
            callback(platform, ShareState::Begin, none, none, std::nullopt);
            if (!state)
                return;
            base::Value entity = base::Value::object();
            if (*state == ShareState::Success)
                entity["rawData"]["platform"] = platform;
            callback(platform, *state, none, entity, blocker ? blocker : errorFor(*state));
        });
    }
}

void SharingClient::setAuthPageStyle(const AuthPageStyle& style)
{
    Entry entry{"setAuthPageStyle", platform::Unknown, base::Value::object()};
    // Colours go into the journal as arrays of their components, the bar's with its alpha.
    entry.details["barColor"] = {style.barRed, style.barGreen, style.barBlue, style.barAlpha};
    entry.details["title"] = style.title;
    entry.details["titleColor"] = {style.titleRed, style.titleGreen, style.titleBlue};
    entry.details["portrait"] = style.portrait;
    entry.details["landscape"] = style.landscape;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_style = style;
    }
    record(std::move(entry));
}

AuthPageStyle SharingClient::authPageStyle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_style;
}

void SharingClient::authorize(int platform, const base::Value& settings, AuthorizeCallback callback)
{
    Entry entry{"authorize", platform, base::Value::object()};
    entry.details["settings"] = settings;
    bool known;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Known means the family is registered, so asking for 9971 counts when 997 is registered.
        known = m_registered
            && std::find(m_platforms.begin(), m_platforms.end(), platformFamily(platform)) != m_platforms.end();
    }
    // An unknown network fails without taking a queued authorisation outcome.
    Outcome outcome = known ? nextOutcome(m_authOutcomes) : Outcome::Fail;
    if (outcome == Outcome::BeginOnly)
        outcome = Outcome::None; // an authorisation answers once
    auto state = finalState(outcome);
    entry.details["outcome"] = state ? sharingClientStateName(*state) : "none";
    record(std::move(entry));

    std::optional<SocialUser> user;
    // A success records the account under the exact number before the callback check, so
    // hasAuthorized turns true even without a callback.
    if (state == ShareState::Success) {
        // userFor locks the mutex itself, so it is called before this block takes the lock.
        user = userFor(platform);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_authorized[platform] = *user;
    }
    if (!state || !callback)
        return;
    std::optional<ShareError> error;
    if (*state == ShareState::Fail)
        error = known ? ShareError{-1, "authorisation failed"} : ShareError{-2, "network not registered"};
    deliver([callback, state, user, error] { callback(*state, user, error); });
}

bool SharingClient::hasAuthorized(int platform) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_authorized.count(platform) != 0;
}

void SharingClient::cancelAuthorize(int platform)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Erasing uses the exact number, and the call is journaled even when nothing was
        // authorised.
        m_authorized.erase(platform);
    }
    record(Entry{"cancelAuthorize", platform, base::Value::object()});
}

} // namespace services
