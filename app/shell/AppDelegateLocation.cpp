// The application delegate's location: one fix per activation, its region by reverse
// geocoding, the settings the region fills and the launch record that waits for it.
#include "app/foundation/GeneralUtils.h"
#include "platform/base/Json.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/Settings.h"

namespace {

// The part of a name before a separator; "" when the separator does not occur.
std::string before(const std::string& separator, const std::string& text)
{
    return GeneralUtils::getTargetStringWithSepStr(separator, text).value_or("");
}

// Builds the address object sent with the launch record by copying six placemark address values
// under the same key names.
base::Value launchAddress(const services::Placemark& placemark)
{
    base::Value address = base::Value::object();
    for (const char* key : {"City", "Country", "Name", "State", "Street", "SubLocality"})
        address[key] = placemark.addressValue(key);
    return address;
}

} // namespace

// When location services are off, the failure handler runs at once, so the token is still
// registered and a pending launch record goes out with an empty address. Otherwise the manager,
// built on demand, asks for when-in-use permission and starts updates, whose results reach
// locationManagerDidUpdateLocations or the failure handler.
void AppDelegate::authorizeLocation()
{
    if (!services::LocationManager::locationServicesEnabled()) {
        locationManagerDidFailWithError("disabled");
        return;
    }
    auto manager = locationManager();
    manager->requestWhenInUseAuthorization();
    manager->startUpdatingLocation();
}

void AppDelegate::locationManagerDidUpdateLocations(const std::vector<services::Coordinate>& locations)
{
    // Only the newest coordinate of a batch is used; an empty batch is ignored and updates keep
    // running.
    if (!locations.empty())
        getLocationInfo(locations.back());
}

void AppDelegate::getLocationInfo(const services::Coordinate& location)
{
    // The stored coordinate keeps latitude under "x" and longitude under "y".
    cooridinate = base::Value{{"x", location.latitude}, {"y", location.longitude}};
    base::Settings& settings = base::Settings::standard();
    settings.setDouble("latitude", location.latitude);
    settings.setDouble("longitude", location.longitude);
    // The geocoder's reply holds only a weak reference, so a delegate released before the reply
    // arrives is not called.
    std::weak_ptr<base::Object> weak = weak_from_this();
    services::Geocoder::reverseGeocodeLocation(
        location, [weak](const std::vector<services::Placemark>& placemarks, const std::string& error) {
            if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
                self->didReverseGeocode(placemarks, error);
        });
    // Stopping and releasing the manager right after the first usable fix gives one lookup per
    // activation; the geocoding already started does not depend on the manager.
    stopLocation();
}

void AppDelegate::didReverseGeocode(const std::vector<services::Placemark>& placemarks, const std::string& error)
{
    // On failure or with no placemark, no setting changes and the token is not re-sent. A pending
    // launch record still goes out once, with an empty address object, and the flag is cleared so
    // it is not sent twice.
    if (!error.empty() || placemarks.empty()) {
        if (isNeedSendLaunchApp) {
            sendLaunchApp(base::Value::object());
            isNeedSendLaunchApp = false;
        }
        return;
    }
    const services::Placemark& place = placemarks.front();
    base::Settings& settings = base::Settings::standard();
    std::string region;
    // Each level is looked at only when the one above it was complete.
    if (place.country == "中国" && !place.administrativeArea.empty()) {
        // Holds the whole administrative area, before any separator is cut off.
        settings.setString("ProvinceCity", place.administrativeArea);
        // Takes the text before "省", or failing that before "市"; with neither present, no region
        // is built at all.
        std::string province = before("省", place.administrativeArea);
        if (province.empty())
            province = before("市", place.administrativeArea);
        if (!province.empty()) {
            settings.setString("Province", province);
            // Worked example: area "A省", locality "B市", sub-locality "C区" store Province A, City B
            // and District C, and build region "L:A,L:A_B,L:A_B_C".
            region = "L:" + province;
            if (!place.locality.empty()) {
                settings.setString("LatestAddress", place.locality);
                const std::string city = before("市", place.locality);
                if (!city.empty()) {
                    settings.setString("City", city);
                    const std::string provinceCity = province + "_" + city;
                    region += ",L:" + provinceCity;
                    if (!place.subLocality.empty()) {
                        std::string district = before("区", place.subLocality);
                        if (district.empty())
                            district = before("县", place.subLocality);
                        if (!district.empty()) {
                            settings.setString("District", district);
                            region += ",L:" + provinceCity + "_" + district;
                        }
                    }
                }
            }
        }
    }
    const auto stored = settings.getOptString("PushAddress");
    // Compared before PushAddress is overwritten. A missing stored value counts as changed even
    // when the region is empty, and stored "L:A" against new "L:A,L:A_B" is changed.
    const bool changed = !stored || *stored != region;
    if (!place.country.empty())
        settings.setString("Country", place.country);
    // An empty region never overwrites PushAddress, so the previous region stays stored.
    if (!region.empty())
        settings.setString("PushAddress", region);
    // Written before sendToken runs, because pushTagList reads PushAddress back from the settings.
    settings.synchronize();
    if (isNeedSendLaunchApp) {
        sendLaunchApp(launchAddress(place));
        isNeedSendLaunchApp = false;
    }
    // A changed region registers the push token again, at most once a run.
    ++sendTokenCount;
    // The count rises on every successful geocode, changed or not, so an unchanged first result
    // uses up the run's only re-registration.
    if (sendTokenCount <= 1 && changed)
        sendToken();
}

void AppDelegate::locationManagerDidFailWithError(const std::string&)
{
    // Also reached from authorizeLocation when services are off. sendToken itself decides, through
    // its handler or setting, whether anything is registered; the manager is then stopped and
    // released.
    sendToken();
    if (isNeedSendLaunchApp) {
        sendLaunchApp(base::Value::object());
        isNeedSendLaunchApp = false;
    }
    stopLocation();
}
