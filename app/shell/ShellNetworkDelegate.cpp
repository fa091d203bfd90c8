/*
 * Routes the API client's callbacks to the application delegate. install registers the ad context
 * and then one delegate that holds the application delegate weakly, so the client never keeps it
 * alive. Each forwarding method locks that weak pointer and does nothing once the application
 * delegate is gone. The tab-bar store and the two follow-up requests call their own classes
 * directly and do not use it.
 */
#include "app/shell/ShellNetworkDelegate.h"

#include "app/api/CommonNetwork.h"
#include "app/api/CommonNetworkADContext.h"
#include "app/model/OVTabbarUpdate.h"
#include "app/shell/AppDelegate.h"

void ShellNetworkDelegate::install(const std::shared_ptr<AppDelegate>& app)
{
    CommonNetworkADContext::install();
    CommonNetwork::setDelegate(std::make_shared<ShellNetworkDelegate>(app));
}

void ShellNetworkDelegate::setTimeDifference(double seconds)
{
    if (auto app = m_app.lock())
        app->timeDifference = seconds;
}

void ShellNetworkDelegate::setIsInReview(bool inReview)
{
    if (auto app = m_app.lock())
        app->setIsInReview(inReview);
}

void ShellNetworkDelegate::setUpLoadTimes(int64_t times)
{
    if (auto app = m_app.lock())
        app->upLoadTimes = times;
}

void ShellNetworkDelegate::checkUpdateAndLaunchRequestStatus()
{
    if (auto app = m_app.lock())
        app->checkUpdateAndLaunchRequestStatus();
}

std::shared_ptr<OVTabbarUpdate> ShellNetworkDelegate::saveTabbarUpdate(const base::Value& tarbar, bool isOnline)
{
    return OVTabbarUpdate::saveTabbarUpdate(tarbar, isOnline);
}

void ShellNetworkDelegate::requestWeMediaTypeList()
{
    // The reply's list is dropped: the empty callback only starts the request.
    CommonNetwork::requestWeMediaTypeListWithBlock([](auto) {});
}

void ShellNetworkDelegate::upLoadUserInfo()
{
    CommonNetwork::upLoadUserInfoWith();
}

void ShellNetworkDelegate::addSearchItemsArray()
{
    if (auto app = m_app.lock())
        app->addSearchItemsArray();
}
