#pragma once

#include <memory>

#include "app/api/CommonNetworkDelegate.h"

class AppDelegate;

// The API client's way to the application delegate: the launch reply's server clock,
// review flag and upload count, the version comparison, the tab-bar skin store and the
// launch reply's follow-up requests.
class ShellNetworkDelegate : public CommonNetworkDelegate {
public:
    explicit ShellNetworkDelegate(std::weak_ptr<AppDelegate> app)
        : m_app(std::move(app))
    {
    }

    // Installs a delegate for the application delegate, and the ad models' context.
    static void install(const std::shared_ptr<AppDelegate>& app);

    void setTimeDifference(double seconds) override;
    void setIsInReview(bool inReview) override;
    void setUpLoadTimes(int64_t times) override;
    void checkUpdateAndLaunchRequestStatus() override;
    std::shared_ptr<OVTabbarUpdate> saveTabbarUpdate(const base::Value& tarbar, bool isOnline) override;
    void requestWeMediaTypeList() override;
    void upLoadUserInfo() override;
    void addSearchItemsArray() override;

private:
    std::weak_ptr<AppDelegate> m_app;
};
