#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace services {

// A position on the globe, degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
};

// The phone's location services. This machine has no positioning hardware, so the one
// position it reports is set from outside: the environment variable LANYU_LOCATION
// ("latitude,longitude") or a test. Services can be switched off and permission refused
// as on the phone; every call is kept in a journal that tests read.
class LocationServices {
public:
    static LocationServices& shared();

    enum class Authorization { NotDetermined, Denied, WhenInUse };

    bool enabled() const;
    void setEnabled(bool enabled);
    Authorization authorization() const;
    // What the user answers when asked for permission (WhenInUse unless a test says Denied).
    void setAnswer(Authorization answer);
    // The position reported; none makes every fix fail.
    std::optional<Coordinate> position() const;
    void setPosition(std::optional<Coordinate> position);

    std::vector<std::string> journal() const;
    void record(const std::string& entry);
    // Enabled, nothing asked, the answer "when in use", the position from LANYU_LOCATION.
    void reset();

private:
    LocationServices();
    friend class LocationManager;
    void requestWhenInUse();

    mutable std::mutex m_mutex;
    bool m_enabled = true;
    Authorization m_authorization = Authorization::NotDetermined;
    Authorization m_answer = Authorization::WhenInUse;
    std::optional<Coordinate> m_position;
    std::vector<std::string> m_journal;
};

// Told of the outcome of a fix, on the main run loop.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateLocations(const std::vector<Coordinate>& locations) = 0;
    // "denied" (permission refused) or "unknown" (no position could be found).
    virtual void locationManagerDidFailWithError(const std::string& error) = 0;
};

// One client of the location services. Updating delivers the position (or the failure)
// on the main run loop, once for each start, until stopped; a stopped or released
// manager reports nothing more.
class LocationManager : public base::Object {
public:
    static bool locationServicesEnabled();

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { m_delegate = std::move(delegate); }
    // Metres; the best accuracy is 0.
    void setDesiredAccuracy(double metres) { m_accuracy = metres; }
    double desiredAccuracy() const { return m_accuracy; }
    // Asks the user once; the answer is known at once.
    void requestWhenInUseAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_updating; }

private:
    std::weak_ptr<LocationManagerDelegate> m_delegate;
    double m_accuracy = 100;
    bool m_updating = false;
    // Counts starts, so a report queued for an earlier start that was stopped is dropped.
    unsigned m_generation = 0;
};

// What reverse geocoding knows of a place. Empty texts for what it does not know.
struct Placemark {
    std::string country;
    std::string administrativeArea; // province
    std::string locality; // city
    std::string subLocality; // district
    std::string name;
    std::string thoroughfare; // street
    // The address dictionary's keys "City", "Country", "Name", "State", "Street", "SubLocality".
    std::string addressValue(const std::string& key) const;
};

// Reverse geocoding. No map data lives on this machine: the places it knows are the ones
// registered (a test, or the desktop run), each a circle around a point; a position in
// none of them answers with the error "no result".
class Geocoder {
public:
    using Completion = std::function<void(const std::vector<Placemark>& placemarks, const std::string& error)>;
    // Answers on the main run loop.
    static void reverseGeocodeLocation(const Coordinate& position, Completion completion);

    static void addPlace(const Coordinate& centre, double radiusKm, const Placemark& placemark);
    // Makes the next answers fail with this error (empty: answer again).
    static void setFailure(const std::string& error);
    static void reset();
};

} // namespace services
