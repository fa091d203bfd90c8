#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Device identity, device facts, the network state and the carrier, as class
// operations. Identifiers that are made rather than read are kept in the settings.
class DeviceInfo {
public:
    DeviceInfo() = delete;

    // ---- Identity ----
    // The most durable device identifier: the settings copy, the keychain copy, the
    // advertising identifier, the vendor identifier, or one made from the clock.
    static std::string ADSuppertUUID();
    // The device key sent with every request: the first advertising-support id, kept for good.
    static std::string GetUserKey();
    // The advertising identifier, lower case without hyphens; nothing when there is none.
    static std::optional<std::string> getIDAC();
    static std::string GetUSerID();
    static std::string GetOpenUDID();
    static std::string GetLoginUserId();
    static std::string GetNewsAppSigValue();
    static std::string GetNewsSDKSigValue();
    static std::string GetPublishID();
    static std::string md5ForKey(std::string_view text);
    static std::string md5Digest();

    // Where the signed-in user's id comes from (the stored user, once the model is up).
    static void setLoginUserIdSource(std::function<std::string()> source);
    // The platform's advertising and vendor identifiers. This machine hands out
    // synthetic ones, made once per process; tests set others or none.
    static void setIdentifierSources(std::function<std::optional<std::string>()> advertisingIdentifier,
                                     std::function<std::optional<std::string>()> identifierForVendor);
    static void resetIdentifierSources();

    // ---- Screen and device ----
    static std::string GetDeviceScreen();
    static std::string GetADDeviceScreen();
    static std::string GetDeviceScreenWidth();
    static std::string GetDeviceScreenHeight();
    static std::string GetUserDevice();
    static bool checkIsLowIPhone();
    static std::string GetDeviceModel();
    static std::string GetDeviceLocalName();
    static std::string GetMachine();
    static std::string GetMobileOS();
    static bool currentDeviceIsIPad();
    static std::string GetSystemVersion();
    static std::string GetCurSoftVersion();
    static std::string GetDeviceUserName();
    static std::string GetDeviceCurrentLanguage();
    static std::optional<std::string> GetMacAddress();
    static std::string GetLoginTime();
    static std::string GetCurSystemTime();
    static bool checkSystemPushStateClosed();
    // Whether the user switched every notification kind off (the push client answers).
    static void setPushStateSource(std::function<bool()> closed);

    // ---- Location texts of the last reverse geocoding ----
    static std::string GetDeviceCity();
    static std::string GetDeviceCountry();
    static std::string GetDeviceProvince();
    static std::string GetDeviceIntelligentCity();
    static std::string GetDeviceIntelligentProvince();
    static std::string GetDeviceIntelligentDistrict();

    // ---- Network ----
    // 0 not reachable, 1 mobile network, 2 Wi-Fi; 0 while there is no watch.
    static int checkNetworkStatus();
    static bool isNetWorkAvaliable();
    static std::optional<std::string> checkNetworkAvailable();
    static std::string GetNetWorkState();
    static std::optional<std::string> GetWifiName();

    // ---- Carrier ----
    static std::string getOperatorName();
    static std::string GetNetOPeratorType();
    static std::string GetOperatorChineseName();
    static std::string getCellularProviderName();

    // ---- Host lookups (blocking; run them off the main thread) ----
    static std::optional<std::string> getIPAddressByHostName(const std::string& host);
    static std::string realmToIP(const std::string& host);
};
