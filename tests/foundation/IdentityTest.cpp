/*
 * Checks how DeviceInfo derives and keeps the device identifiers. The fixture feeds fake
 * advertising and vendor identifiers, counting how often the advertising source is asked. It can
 * also wipe the settings while the keychain stays, as after a reinstall. An identifier-based id is
 * 32 lower-case hex digits with the hyphens removed, stored in settings and the keychain, and
 * these copies are read before any source. A zero or missing identifier falls through to the next
 * source, and finally to a clock-made number.
 */
#include "app/foundation/OVKeyChain.h"
#include "platform/base/Json.h"
#include "platform/base/Files.h"
#include "platform/base/Keychain.h"
#include "platform/base/Log.h"
#include "tests/foundation/FoundationTest.h"

#include <atomic>
#include <cctype>
#include <thread>

namespace {

class Identity : public FoundationTest {
protected:
    void useIdentifiers(std::optional<std::string> ad, std::optional<std::string> vendor)
    {
        // The advertising lambda captures this to bump adAsked, so a test can prove a stored value
        // was used and the advertising source was never consulted.
        DeviceInfo::setIdentifierSources(
            [this, ad] {
                ++adAsked;
                return ad;
            },
            [vendor] { return vendor; });
    }

    // What a reinstall leaves: the keychain, but no settings.
    void wipeSettingsFile()
    {
        base::fs::remove(settings().path());
        settings().reset();
    }

    static bool isHex32(const std::string& s)
    {
        return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c));
               });
    }

    int adAsked = 0;
};

const char* kAdId = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
const char* kVendorId = "1B7F3E0C-55AA-4F11-9C3D-2A8E6B4C0D9F";
const char* kZeroId = "00000000-0000-0000-0000-000000000000";

TEST_F(Identity, FirstStartWithAnAdvertisingIdentifier)
{
    useIdentifiers(kAdId, kVendorId);
    const std::string expected = "6d92078a82464ba4ae5b76104861e7dc";
    EXPECT_EQ(DeviceInfo::ADSuppertUUID(), expected);
    EXPECT_EQ(DeviceInfo::GetUserKey(), expected);
    EXPECT_EQ(DeviceInfo::GetOpenUDID(), expected);
    EXPECT_EQ(DeviceInfo::getIDAC(), expected);
    // Reloading from disk shows the three keys were written to the file, not only held in memory.
    settings().reloadFromDisk();
    for (const char* key : {"ruradUdadiADSuppertUUID", "ruradUdadiUserKey", "ruradUdadiIDAC"})
        EXPECT_EQ(settings().getString(key), expected) << key;
}

TEST_F(Identity, FallbackChainWhenIdentifiersAreMissing)
{
    // The zero advertising identifier is cached as it is but never becomes the id.
    useIdentifiers(kZeroId, kVendorId);
    EXPECT_EQ(DeviceInfo::ADSuppertUUID(), "1b7f3e0c55aa4f119c3d2a8e6b4c0d9f");
    EXPECT_EQ(settings().getString("ruradUdadiIDAC"), std::string(32, '0'));
}

TEST_F(Identity, ClockMadeIdentifierWhenTheDeviceGivesNone)
{
    useIdentifiers(std::nullopt, std::string(kZeroId));
    std::string id = DeviceInfo::ADSuppertUUID();
    // A clock-made id starts with the digits of GetCurSystemTime followed by three more, then one
    // or two further digits. Nothing is written under IDAC, since there was no advertising
    // identifier.
    EXPECT_TRUE(id.size() == 14 || id.size() == 15) << id;
    EXPECT_EQ(id.substr(0, 13), "1700000000000");
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), ::isdigit));
    EXPECT_FALSE(settings().contains("ruradUdadiIDAC"));
    // Moving the clock on leaves the id unchanged, so the first value is kept instead of being
    // made again.
    advance(5);
    EXPECT_EQ(DeviceInfo::ADSuppertUUID(), id);
}

TEST_F(Identity, DeviceKeyIsRestoredFromTheKeychainAfterAReinstall)
{
    useIdentifiers(kAdId, kVendorId);
    const std::string key = DeviceInfo::GetUserKey();

    wipeSettingsFile();
    // After the reinstall the device hands out other identifiers.
    useIdentifiers("11111111-2222-4333-8444-555555555555", "99999999-8888-4777-8666-555555555555");
    adAsked = 0;
    EXPECT_EQ(DeviceInfo::GetUserKey(), key);
    EXPECT_EQ(DeviceInfo::ADSuppertUUID(), key);
    // adAsked stays zero because the keychain copy answers both getters before any source is
    // asked.
    EXPECT_EQ(adAsked, 0);
}

TEST_F(Identity, KeychainCopyIsNormalisedAndAnEmptySettingIsMadeAgain)
{
    OVKeyChain::save("cn.lanyu.video.uuid", base::Value("ABCDEF01-2345-4678-89AB-CDEF01234567"));
    // An empty setting counts as absent, so the keychain copy is used. That copy is given in upper
    // case with hyphens, and it is both returned and written back normalised.
    settings().setString("ruradUdadiADSuppertUUID", "");
    useIdentifiers(kAdId, kVendorId);
    EXPECT_EQ(DeviceInfo::ADSuppertUUID(), "abcdef012345467889abcdef01234567");
    EXPECT_EQ(adAsked, 0);
    EXPECT_EQ(OVKeyChain::load("cn.lanyu.video.uuid"), base::Value("abcdef012345467889abcdef01234567"));

    // A zero copy is of no use: the vendor identifier follows and replaces it.
    OVKeyChain::save("cn.lanyu.video.uuid", base::Value(std::string(32, '0')));
    settings().remove("ruradUdadiADSuppertUUID");
    EXPECT_EQ(DeviceInfo::ADSuppertUUID(), "1b7f3e0c55aa4f119c3d2a8e6b4c0d9f");
    EXPECT_EQ(OVKeyChain::load("cn.lanyu.video.uuid"), base::Value("1b7f3e0c55aa4f119c3d2a8e6b4c0d9f"));
}

TEST_F(Identity, DeviceKeyOutlivesANewAdvertisingSupportId)
{
    useIdentifiers(kAdId, kVendorId);
    const std::string key = DeviceInfo::GetUserKey();
    // With the support id and its keychain copy gone, the id is rebuilt from the vendor
    // identifier. The user key still keeps its first value, so the two are stored apart.
    settings().remove("ruradUdadiADSuppertUUID");
    settings().remove("ruradUdadiIDAC");
    base::Keychain::remove("cn.lanyu.video.uuid", "cn.lanyu.video.uuid");
    useIdentifiers(std::nullopt, kVendorId);
    EXPECT_EQ(DeviceInfo::ADSuppertUUID(), "1b7f3e0c55aa4f119c3d2a8e6b4c0d9f");
    EXPECT_EQ(DeviceInfo::GetUserKey(), key);
}

TEST_F(Identity, KeychainItemThatDoesNotUnarchiveReadsAsNone)
{
    // Static so the lambda given to setLogSink can append to it without captures. It is cleared
    // first in case the test runs more than once in one process.
    static std::vector<std::string> lines;
    lines.clear();
    base::setLogSink([](base::LogLevel, std::string_view line) { lines.emplace_back(line); });
    base::Keychain::set("cn.lanyu.video.uuid", "cn.lanyu.video.uuid", "not an archive");
    EXPECT_FALSE(OVKeyChain::load("cn.lanyu.video.uuid"));
    base::setLogSink(nullptr);
    // A bad archive yields exactly one log line and none. ADSuppertUUID then falls back to the
    // advertising identifier.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Unarchive of cn.lanyu.video.uuid failed"), std::string::npos);

    useIdentifiers(kAdId, kVendorId);
    EXPECT_EQ(DeviceInfo::ADSuppertUUID(), "6d92078a82464ba4ae5b76104861e7dc");

    base::Value query = OVKeyChain::getKeychainQuery("n");
    EXPECT_EQ(query["class"], "kSecClassGenericPassword");
    EXPECT_EQ(query["svce"], "n");
    EXPECT_EQ(query["acct"], "n");
    OVKeyChain::deleteItem("cn.lanyu.video.uuid");
    EXPECT_FALSE(OVKeyChain::load("cn.lanyu.video.uuid"));
}

TEST_F(Identity, FirstComputationIsOnceAcrossThreads)
{
    std::vector<std::string> keys(8);
    std::vector<std::thread> threads;
    // Eight threads race on a fresh home. All must get the same key, which shows the first
    // computation happens only once.
    for (size_t i = 0; i < keys.size(); ++i)
        threads.emplace_back([&keys, i] { keys[i] = DeviceInfo::GetUserKey(); });
    for (auto& t : threads)
        t.join();
    for (const auto& k : keys)
        EXPECT_EQ(k, keys[0]);
    EXPECT_TRUE(isHex32(keys[0])) << keys[0];
}

TEST_F(Identity, InstallIdsAndTokens)
{
    std::string uid = DeviceInfo::GetUSerID();
    EXPECT_EQ(uid.substr(0, 13), "1700000000000");
    // The install id starts with the same 13 digits as the clock-made id and stays stable across
    // calls.
    EXPECT_TRUE(uid.size() >= 14 && uid.size() <= 17) << uid;
    EXPECT_EQ(DeviceInfo::GetUSerID(), uid);

    // The tokens are random, so removing the stored copies for 200 rounds samples many of them
    // against the allowed shape.
    for (int round = 0; round < 200; ++round) {
        settings().remove("newsappsig");
        settings().remove("newssdksig");
        for (const std::string& token : {DeviceInfo::GetNewsAppSigValue(), DeviceInfo::GetNewsSDKSigValue()}) {
            ASSERT_EQ(token.size(), 47u) << token;
            EXPECT_EQ(token.find('z'), std::string::npos) << token;
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(token.front())) || token.front() == '-') << token;
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(token.back()))) << token;
            EXPECT_TRUE(std::all_of(token.begin(), token.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'y') || c == '-';
            })) << token;
        }
    }
    std::string app = DeviceInfo::GetNewsAppSigValue();
    EXPECT_EQ(DeviceInfo::GetNewsAppSigValue(), app);
    // Once made, the app token is stored under newsappsig and returned again unchanged.
    EXPECT_EQ(settings().getString("newsappsig"), app);

    EXPECT_EQ(DeviceInfo::GetPublishID(), "20001");
    EXPECT_EQ(DeviceInfo::md5ForKey(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_TRUE(isHex32(DeviceInfo::md5Digest()));
}

TEST_F(Identity, SignedInUserId)
{
    EXPECT_EQ(DeviceInfo::GetLoginUserId(), "");
    DeviceInfo::setLoginUserIdSource([] { return std::string(); });
    EXPECT_EQ(DeviceInfo::GetLoginUserId(), "");
    DeviceInfo::setLoginUserIdSource([] { return std::string("u-42"); });
    EXPECT_EQ(DeviceInfo::GetLoginUserId(), "u-42");
}

} // namespace
