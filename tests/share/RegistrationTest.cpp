// The networks the start-up registers with the sharing client, and the keys file they
// come from.
#include "tests/share/ShareTest.h"

#include "app/share/ShareManager.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "tests/support/LogCapture.h"

using namespace sharetest;

namespace {

class RegistrationTest : public testsupport::AppTest {
protected:
    // Derives from AppTest, not ShareTest, and resets the client, so the journal holds only what
    // initSharePlatform registers.
    void SetUp() override
    {
        AppTest::SetUp();
        services::SharingClient::shared().reset();
    }
    void TearDown() override
    {
        // Settings are reset as well, dropping the keys-file path a test stored.
        services::SharingClient::shared().reset();
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    static std::string writeKeys(const std::string& json)
    {
        // Written atomically under the app's temporary folder; the setting then points
        // ShareManager at the file.
        const std::string path = base::AppHome::tmp() + "/share-keys.json";
        EXPECT_TRUE(base::fs::writeFileAtomic(path, json));
        base::Settings::standard().setString(ShareManager::kKeysFileSetting, path);
        return path;
    }
};

// A top-level appKey plus one object per network; the tests look these fields up by name.
const char* kKeys = R"({"appKey": "1a2b3c4d5e6",
    "sinaWeibo": {"appKey": "1234567890", "appSecret": "0123456789abcdef0123456789abcdef",
                  "redirectUri": "http://www.lanyu.tv/weibo"},
    "wechat": {"appId": "wx0123456789abcdef", "appSecret": "fedcba9876543210fedcba9876543210"},
    "qq": {"appId": "1104567890", "appKey": "AbBsCiHt73330084"},
    "alipay": {"appId": "2015012345678901"}})";

} // namespace

TEST_F(RegistrationTest, FourNetworksInOrderWithTheirLibrariesAndCredentials)
{
    writeKeys(kKeys);
    // Captures log lines from here on, so the registration's own output can be searched.
    testsupport::LogCapture log;
    ShareManager::initSharePlatform();

    auto& client = services::SharingClient::shared();
    auto entries = client.journalOf("register");
    // Exactly one register call, whose details say whether a top-level key was given rather than
    // holding it.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].details["appKeyGiven"].get<bool>());
    // The four networks are registered in this order.
    EXPECT_EQ(client.registeredPlatforms(), (std::vector<int>{sp::SinaWeibo, sp::Wechat, sp::QQ, sp::AlipayFriends}));
    EXPECT_EQ(client.connectedLibraries(sp::QQ), (std::vector<std::string>{"QQApiInterface", "TencentOAuth"}));
    EXPECT_EQ(client.connectedLibraries(sp::Wechat), (std::vector<std::string>{"WXApi"}));
    // A network the client offers beyond the four is neither connected nor configured.
    EXPECT_TRUE(client.connectedLibraries(sp::Facebook).empty());
    EXPECT_TRUE(client.configuration(sp::Facebook).empty());

    // A nullptr value means the field must be absent. auth_type "both" is expected only for Weibo
    // and QQ.
    struct Case {
        int network;
        const char* field;
        const char* value; // nullptr: the field is absent
    } cases[] = {
        {sp::SinaWeibo, "app_key", "1234567890"},
        {sp::SinaWeibo, "app_secret", "0123456789abcdef0123456789abcdef"},
        {sp::SinaWeibo, "redirect_uri", "http://www.lanyu.tv/weibo"},
        {sp::SinaWeibo, "auth_type", "both"},
        {sp::Wechat, "app_id", "wx0123456789abcdef"},
        {sp::Wechat, "auth_type", nullptr},
        {sp::QQ, "app_key", "AbBsCiHt73330084"},
        {sp::QQ, "auth_type", "both"},
        {sp::AlipayFriends, "app_id", "2015012345678901"},
        {sp::AlipayFriends, "auth_type", nullptr},
    };
    for (const auto& c : cases) {
        const base::Value config = client.configuration(c.network);
        if (c.value)
            EXPECT_EQ(base::getString(config, c.field), c.value) << c.network << " " << c.field;
        else
            EXPECT_FALSE(base::has(config, c.field)) << c.network << " " << c.field;
    }
    // Secrets reach neither the journal nor the log.
    const std::string journal = base::toJson(entries[0].details);
    std::string logged;
    for (const auto& line : log.lines())
        logged += line + "\n";
    for (const char* secret :
         {"0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210", "AbBsCiHt73330084", "1a2b3c4d5e6"}) {
        EXPECT_EQ(journal.find(secret), std::string::npos) << secret;
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    }
}

TEST_F(RegistrationTest, WithoutAKeysFileTheNetworksAreRegisteredWithoutKeysAndItIsLogged)
{
    // Points at a file that is never written, so no keys are found.
    base::Settings::standard().setString(ShareManager::kKeysFileSetting, base::AppHome::tmp() + "/none.json");
    testsupport::LogCapture log;
    ShareManager::initSharePlatform();

    auto& client = services::SharingClient::shared();
    // All four networks are still registered, and Weibo keeps its auth_type while lacking an
    // app_key.
    EXPECT_EQ(client.registeredPlatforms().size(), 4u);
    EXPECT_FALSE(base::has(client.configuration(sp::SinaWeibo), "app_key"));
    EXPECT_EQ(base::getString(client.configuration(sp::SinaWeibo), "auth_type"), "both");
    bool warned = false;
    for (const auto& line : log.lines())
        warned = warned || line.find("no keys file") != std::string::npos;
    EXPECT_TRUE(warned);

    // A file that is not a JSON object is no keys either.
    writeKeys("[1, 2");
    // Reset before the second run so the configuration reflects only that run.
    client.reset();
    ShareManager::initSharePlatform();
    EXPECT_FALSE(base::has(client.configuration(sp::Wechat), "app_id"));
}
