/*
 * Checks the DeviceInfo getters against the simulated device that FoundationTest sets up. Each
 * table test drives one input at a time: the reachability override and watcher, the machine
 * telephony, the device profile or a settings key. It then reads every getter that depends on that
 * input, so one row pins several answers at once. Tests that change a hook, such as the push-state
 * source, set it back before they end.
 */
#include "app/foundation/GeneralUtils.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class DeviceFacts : public FoundationTest {
protected:
    // Reads, changes and writes back the profile. Fields the lambda leaves alone keep the values
    // of the profile current at the call, so changes can be stacked within one test.
    void setProfile(const std::function<void(base::DeviceProfile&)>& change)
    {
        base::DeviceProfile p = base::DeviceProfile::current();
        change(p);
        base::DeviceProfile::setCurrent(p);
    }
};

using Status = net::Reachability::Status;
using T = TelephonyNetworkInfo;

TEST_F(DeviceFacts, NetworkStateTable)
{
    // One row per network situation. The status field is the numeric answer: 0 for none, 1 for
    // cellular and 2 for Wi-Fi. It also indexes the availability array below.
    struct {
        bool watch;
        std::optional<Status> reach;
        std::optional<std::string> radio;
        int status;
        const char* state;
    } cases[] = {
        {false, Status::ReachableViaWiFi, T::LTE, 0, "offline"},
        {true, Status::NotReachable, T::LTE, 0, "offline"},
        {true, Status::ReachableViaWiFi, T::GPRS, 2, "wifi"},
        {true, Status::ReachableViaWiFi, std::nullopt, 2, "wifi"},
        {true, Status::ReachableViaWWAN, std::nullopt, 1, "unknown"},
        {true, Status::ReachableViaWWAN, T::GPRS, 1, "2g"},
        {true, Status::ReachableViaWWAN, T::Edge, 1, "2g"},
        {true, Status::ReachableViaWWAN, T::CDMA1x, 1, "3g"},
        {true, Status::ReachableViaWWAN, T::WCDMA, 1, "3g"},
        {true, Status::ReachableViaWWAN, T::HSDPA, 1, "3g"},
        {true, Status::ReachableViaWWAN, T::HSUPA, 1, "3g"},
        {true, Status::ReachableViaWWAN, T::CDMAEVDORev0, 1, "3g"},
        {true, Status::ReachableViaWWAN, T::CDMAEVDORevA, 1, "3g"},
        {true, Status::ReachableViaWWAN, T::CDMAEVDORevB, 1, "3g"},
        {true, Status::ReachableViaWWAN, T::eHRPD, 1, "3g"},
        {true, Status::ReachableViaWWAN, T::LTE, 1, "4g"},
        {true, Status::ReachableViaWWAN, std::string("CTRadioAccessTechnologyNR"), 1, "unknown"},
    };
    // Indexed by status. For example, a cellular row with status 1 expects checkNetworkAvailable
    // to return wwan, and a row with status 0 expects NotReachable.
    const char* availability[] = {"NotReachable", "wwan", "wifi"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.radio.value_or("-"));
        // With no watcher, the first row reads offline even though the override says Wi-Fi. The
        // override only counts once the state holds a reachability object.
        state->reachability = c.watch ? net::Reachability::forInternet() : nullptr;
        net::Reachability::setOverride(c.reach);
        // Over Wi-Fi the radio makes no difference. Over cellular, a missing radio or an unlisted
        // name such as the NR string gives unknown instead of a generation.
        TelephonyNetworkInfo::setMachineTelephony(c.radio, std::nullopt);
        EXPECT_EQ(DeviceInfo::checkNetworkStatus(), c.status);
        EXPECT_EQ(DeviceInfo::isNetWorkAvaliable(), c.status != 0);
        EXPECT_EQ(DeviceInfo::checkNetworkAvailable(), availability[c.status]);
        EXPECT_EQ(DeviceInfo::GetNetWorkState(), c.state);
    }
}

// The telephony object appears on the state holder only when a network or carrier question is
// first asked. Later questions reuse the same pointer, and clearing the pointer makes the next
// question build a new one.
TEST_F(DeviceFacts, TelephonyObjectIsMadeOnceAndKeptOnTheDelegate)
{
    EXPECT_FALSE(state->networkInfo);
    DeviceInfo::GetNetWorkState();
    auto info = state->networkInfo;
    ASSERT_TRUE(info);
    DeviceInfo::getOperatorName();
    EXPECT_EQ(state->networkInfo, info);
    // This machine has no SIM and no radio.
    EXPECT_FALSE(info->carrierName());
    EXPECT_FALSE(info->currentRadioAccessTechnology());
    // Dropped when the app leaves the foreground, made again on the next question.
    state->networkInfo = nullptr;
    DeviceInfo::GetNetOPeratorType();
    EXPECT_TRUE(state->networkInfo);
}

TEST_F(DeviceFacts, CarrierTable)
{
    struct {
        std::optional<std::string> carrier;
        const char* code;
        const char* type;
        const char* chinese;
        const char* provider;
    } cases[] = {
        {std::nullopt, "unknown", "0", "", "Unknown"},
        {std::string(""), "unknown", "0", "", "Unknown"},
        {std::string("中国移动"), "cmcc", "1", "移动", "中国移动"},
        {std::string("中国联通"), "cucc", "2", "联通", "中国联通"},
        {std::string("中国电信"), "ctcc", "3", "电信", "中国电信"},
        {std::string("Vodafone UK"), "other", "0", "", "VodafoneUK"},
        {std::string("   "), "other", "0", "", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carrier.value_or("(none)"));
        TelephonyNetworkInfo::setMachineTelephony(std::nullopt, c.carrier);
        EXPECT_EQ(DeviceInfo::getOperatorName(), c.code);
        EXPECT_EQ(DeviceInfo::GetNetOPeratorType(), c.type);
        EXPECT_EQ(DeviceInfo::GetOperatorChineseName(), c.chinese);
        // Each row sets only a carrier name, with no radio. The provider name drops spaces, so a
        // foreign name loses its space. A name made only of spaces becomes empty and falls back to
        // Unknown, even though its code is other.
        EXPECT_EQ(DeviceInfo::getCellularProviderName(), c.provider);
    }
}

// Each named profile gives its size joined by an asterisk for GetDeviceScreen and by an x for the
// ad variant, plus each side as its own text.
TEST_F(DeviceFacts, ScreenTextsFollowTheProfile)
{
    struct {
        const char* mode;
        const char* screen;
        const char* ad;
        const char* w;
        const char* h;
    } cases[] = {
        {"1242x2208", "1242*2208", "1242x2208", "1242", "2208"},
        {"750x1334", "750*1334", "750x1334", "750", "1334"},
        {"640x1136", "640*1136", "640x1136", "640", "1136"},
    };
    for (auto c : cases) {
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named(c.mode));
        EXPECT_EQ(DeviceInfo::GetDeviceScreen(), c.screen);
        EXPECT_EQ(DeviceInfo::GetADDeviceScreen(), c.ad);
        EXPECT_EQ(DeviceInfo::GetDeviceScreenWidth(), c.w);
        EXPECT_EQ(DeviceInfo::GetDeviceScreenHeight(), c.h);
    }
    // Held in landscape the shorter side still comes first.
    setProfile([](base::DeviceProfile& p) {
        p.pixelWidth = 2208;
        p.pixelHeight = 1242;
    });
    EXPECT_EQ(DeviceInfo::GetDeviceScreen(), "1242*2208");
}

TEST_F(DeviceFacts, ModelMachineAndSystem)
{
    // Models map to a lower-case machine name. The iPod counts as iphone in the OS text, and both
    // iPad models give ipad there and in currentDeviceIsIPad.
    struct {
        const char* model;
        const char* machine;
        const char* os;
        bool ipad;
    } cases[] = {{"iPhone", "iphone", "iphone_10.3.1", false},
                 {"iPod touch", "ipod", "iphone_10.3.1", false},
                 {"iPad", "ipad", "ipad_10.3.1", true},
                 {"iPad Air 2", "ipad_air", "ipad_10.3.1", true}};
    for (auto c : cases) {
        setProfile([&](base::DeviceProfile& p) { p.model = c.model; });
        EXPECT_EQ(DeviceInfo::GetMachine(), c.machine) << c.model;
        EXPECT_EQ(DeviceInfo::GetMobileOS(), c.os) << c.model;
        EXPECT_EQ(DeviceInfo::currentDeviceIsIPad(), c.ipad) << c.model;
        EXPECT_EQ(DeviceInfo::GetDeviceModel(), c.model);
    }

    struct {
        const char* machine;
        bool low;
    } machines[] = {
        {"iPad2,7", true}, {"iPhone4,1", true}, {"iPod4,1", true}, {"iPhone5,1", false}, {"iPhone7,2", false}};
    // The raw machine identifier is returned unchanged. In these rows, the iPad2 identifier and
    // those with major number 4 count as low; those with 5 and 7 do not.
    for (auto m : machines) {
        setProfile([&](base::DeviceProfile& p) { p.machine = m.machine; });
        EXPECT_EQ(DeviceInfo::GetUserDevice(), m.machine);
        EXPECT_EQ(DeviceInfo::checkIsLowIPhone(), m.low) << m.machine;
    }

    EXPECT_EQ(DeviceInfo::GetSystemVersion(), "10.3.1");
    EXPECT_EQ(DeviceInfo::GetCurSoftVersion(), "7.3.0");
    EXPECT_EQ(DeviceInfo::GetDeviceUserName(), "Lanyu%20Phone");
    EXPECT_EQ(DeviceInfo::GetCurSystemTime(), "1700000000");
    // Synthetic identifiers only, and no captive-network interface here.
    EXPECT_FALSE(DeviceInfo::GetMacAddress());
    EXPECT_FALSE(DeviceInfo::GetWifiName());
    // Without a source, the push state reads as open. The source is cleared at the end because
    // SetUp does not reset it, and a leftover true would leak into later tests.
    EXPECT_FALSE(DeviceInfo::checkSystemPushStateClosed());
    DeviceInfo::setPushStateSource([] { return true; });
    EXPECT_TRUE(DeviceInfo::checkSystemPushStateClosed());
    DeviceInfo::setPushStateSource(nullptr);
}

TEST_F(DeviceFacts, LocationTextsLoginTimeAndLookups)
{
    // Each location getter reads one settings key and gives an empty string while that key is
    // absent. Writing a distinct value per key proves each getter is wired to its own key.
    EXPECT_EQ(DeviceInfo::GetDeviceCity(), "");
    const std::pair<const char*, std::string (*)()> keys[] = {
        {"LatestAddress", &DeviceInfo::GetDeviceCity},
        {"Country", &DeviceInfo::GetDeviceCountry},
        {"ProvinceCity", &DeviceInfo::GetDeviceProvince},
        {"City", &DeviceInfo::GetDeviceIntelligentCity},
        {"Province", &DeviceInfo::GetDeviceIntelligentProvince},
        {"District", &DeviceInfo::GetDeviceIntelligentDistrict},
    };
    for (const auto& [key, getter] : keys) {
        EXPECT_EQ(getter(), "") << key;
        settings().setString(key, std::string(key) + "值");
        EXPECT_EQ(getter(), std::string(key) + "值");
    }

    EXPECT_EQ(DeviceInfo::GetLoginTime(), "");
    // The login time is read from the LoginTimeData file that writeDataToFile fills, so an absent
    // file reads as empty.
    ASSERT_TRUE(GeneralUtils::writeDataToFile("1699990000", "LoginTimeData"));
    EXPECT_EQ(DeviceInfo::GetLoginTime(), "1699990000");

    // A literal address comes back as it is and a host name is resolved. Empty input gives an
    // empty text, or no address at all.
    EXPECT_EQ(DeviceInfo::realmToIP("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(DeviceInfo::realmToIP("localhost"), "127.0.0.1");
    EXPECT_EQ(DeviceInfo::realmToIP(""), "");
    EXPECT_FALSE(DeviceInfo::getIPAddressByHostName(""));
}

} // namespace
