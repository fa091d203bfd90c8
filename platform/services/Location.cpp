/*
 * Simulates the phone's location services and geocoder. A never-destroyed LocationServices
 * singleton holds, under one mutex, the enabled flag, the authorization, the answer the first
 * request will get, the position and a journal; LocationManager reads it and reports to its
 * delegate on the main queue. The geocoder answers reverse lookups from registered circular
 * places, or with a preset failure, under its own mutex, and always completes on the main queue.
 */
#include "platform/services/Location.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Dispatch.h"

namespace services {

namespace {

std::optional<Coordinate> positionFromEnvironment()
{
    // Accepts exactly "latitude,longitude": "31.2,121.5" parses, while "31.2,121.5x" fills the %c
    // as well, returns 3 and is rejected. Out-of-range values are rejected too; writing the test
    // negated also turns away NaN, since every comparison with NaN is false.
    const char* text = std::getenv("LANYU_LOCATION");
    if (!text || !*text)
        return std::nullopt;
    Coordinate c;
    char tail = 0;
    if (std::sscanf(text, "%lf,%lf%c", &c.latitude, &c.longitude, &tail) != 2)
        return std::nullopt;
    if (!(std::fabs(c.latitude) <= 90 && std::fabs(c.longitude) <= 180))
        return std::nullopt;
    return c;
}

// A circle on the map; a lookup inside it returns its placemark.
struct Place {
    Coordinate centre;
    double radiusKm = 0;
    Placemark placemark;
};

// A non-empty failure makes every lookup fail with that text, whatever places are registered.
struct GeocoderState {
    std::mutex mutex;
    std::vector<Place> places;
    std::string failure;
};

GeocoderState& geocoder()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static GeocoderState* state = new GeocoderState();
    return *state;
}

// Haversine great-circle distance on a 6371 km sphere: two points one degree of latitude apart on
// one meridian come out at about 111.2 km. The min keeps asin inside its domain when rounding
// pushes the root just above 1.
double distanceKm(const Coordinate& a, const Coordinate& b)
{
    constexpr double kEarthKm = 6371;
    const double rad = M_PI / 180;
    const double dLat = (b.latitude - a.latitude) * rad;
    const double dLon = (b.longitude - a.longitude) * rad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthKm * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace

LocationServices& LocationServices::shared()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static LocationServices* services = new LocationServices();
    return *services;
}

LocationServices::LocationServices()
{
    // The position is read from the environment once here and again on reset.
    m_position = positionFromEnvironment();
}

bool LocationServices::enabled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_enabled;
}

void LocationServices::setEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = enabled;
}

LocationServices::Authorization LocationServices::authorization() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_authorization;
}

void LocationServices::setAnswer(Authorization answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = answer;
}

std::optional<Coordinate> LocationServices::position() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_position;
}

void LocationServices::setPosition(std::optional<Coordinate> position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_position = position;
}

std::vector<std::string> LocationServices::journal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

void LocationServices::record(const std::string& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal.push_back(entry);
}

void LocationServices::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = true;
    m_authorization = Authorization::NotDetermined;
    m_answer = Authorization::WhenInUse;
    m_position = positionFromEnvironment();
    m_journal.clear();
}

void LocationServices::requestWhenInUse()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal.push_back("requestWhenInUseAuthorization");
    // The user is asked once; later requests keep the first answer.
    if (m_authorization == Authorization::NotDetermined)
        m_authorization = m_answer;
}

bool LocationManager::locationServicesEnabled()
{
    return LocationServices::shared().enabled();
}

void LocationManager::requestWhenInUseAuthorization()
{
    LocationServices::shared().requestWhenInUse();
}

void LocationManager::startUpdatingLocation()
{
    auto& services = LocationServices::shared();
    services.record("startUpdatingLocation");
    m_updating = true;
    // Each start bumps the generation; the posted block reports only if the manager still lives,
    // is still updating and no later start came in between, so a stop or a restart before the main
    // queue runs silences it. One start gives one report.
    const unsigned generation = ++m_generation;
    std::weak_ptr<base::Object> weak = weak_from_this();
    base::dispatch::main([weak, generation] {
        auto self = std::dynamic_pointer_cast<LocationManager>(weak.lock());
        if (!self || !self->m_updating || self->m_generation != generation)
            return;
        auto delegate = self->m_delegate.lock();
        if (!delegate)
            return;
        auto& services = LocationServices::shared();
        // Authorization still NotDetermined does not block the report; only disabled services or
        // Denied give "denied", and a missing position gives "unknown".
        if (!services.enabled() || services.authorization() == LocationServices::Authorization::Denied) {
            delegate->locationManagerDidFailWithError("denied");
            return;
        }
        if (auto position = services.position())
            delegate->locationManagerDidUpdateLocations({*position});
        else
            delegate->locationManagerDidFailWithError("unknown");
    });
}

void LocationManager::stopUpdatingLocation()
{
    // Only a running update is journaled, so repeated stops record one entry.
    if (m_updating)
        LocationServices::shared().record("stopUpdatingLocation");
    m_updating = false;
}

std::string Placemark::addressValue(const std::string& key) const
{
    // Unknown keys give an empty string.
    if (key == "City")
        return locality;
    if (key == "Country")
        return country;
    if (key == "Name")
        return name;
    if (key == "State")
        return administrativeArea;
    if (key == "Street")
        return thoroughfare;
    if (key == "SubLocality")
        return subLocality;
    return "";
}

void Geocoder::reverseGeocodeLocation(const Coordinate& position, Completion completion)
{
    std::vector<Placemark> found;
    std::string error;
    {
        auto& state = geocoder();
        std::lock_guard<std::mutex> lock(state.mutex);
        error = state.failure;
        // Every place whose circle holds the position matches, edge included, in the order added;
        // an empty match becomes "no result", and a set failure skips the search.
        if (error.empty()) {
            for (const Place& place : state.places)
                if (distanceKm(place.centre, position) <= place.radiusKm)
                    found.push_back(place.placemark);
            if (found.empty())
                error = "no result";
        }
    }
    if (!error.empty())
        found.clear();
    // Errors too are reported later on the main queue; an empty completion is skipped.
    base::dispatch::main([completion = std::move(completion), found = std::move(found), error] {
        if (completion)
            completion(found, error);
    });
}

void Geocoder::addPlace(const Coordinate& centre, double radiusKm, const Placemark& placemark)
{
    auto& state = geocoder();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Places are not deduplicated; overlapping ones all match.
    state.places.push_back({centre, radiusKm, placemark});
}

void Geocoder::setFailure(const std::string& error)
{
    auto& state = geocoder();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.failure = error;
}

void Geocoder::reset()
{
    auto& state = geocoder();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.places.clear();
    state.failure.clear();
}

} // namespace services
