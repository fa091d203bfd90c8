#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Value.h"

class OVTabbarUpdate;

// What the API client asks of the application above it: the application delegate's
// state that the launch reply sets, the system-search index, the tab-bar skin entity,
// and the requests of the families that the launch reply starts but that come with the
// rest of the client (self-media categories, device upload). The shell installs its
// delegate at start-up (CommonNetwork::setDelegate); until then each call does nothing
// and the skin is not stored.
class CommonNetworkDelegate {
public:
    virtual ~CommonNetworkDelegate() = default;

    // The server clock offset in seconds (positive: the device runs ahead).
    virtual void setTimeDifference(double /*seconds*/) { }
    virtual void setIsInReview(bool /*inReview*/) { }
    // The count of failed device uploads.
    virtual void setUpLoadTimes(int64_t /*times*/) { }
    // Compares the running version with the server's (after a launch reply).
    virtual void checkUpdateAndLaunchRequestStatus() { }
    // Rebuilds the system-search index of home videos.
    virtual void addSearchItemsArray() { }
    // Replaces the stored skin when online, deletes it when offline; the stored skin or nothing.
    virtual std::shared_ptr<OVTabbarUpdate> saveTabbarUpdate(const base::Value& /*tarbar*/, bool /*isOnline*/)
    {
        return nullptr;
    }
    // Follow-up requests of the launch reply; their callbacks ignore the result.
    virtual void requestWeMediaTypeList() { }
    virtual void upLoadUserInfo() { }
};
