/*
 * Adapts the ad models' request context to the shared API client. install makes a fresh instance
 * and registers it as the current context, and both overrides pass their arguments straight to the
 * matching CommonNetwork statics, so replies come back through the same blocks.
 */
#include "app/api/CommonNetworkADContext.h"

#include "app/api/CommonNetwork.h"

void CommonNetworkADContext::install()
{
    ADRequestContext::setCurrent(std::make_shared<CommonNetworkADContext>());
}

std::shared_ptr<net::Task> CommonNetworkADContext::requestADListWithInfo(const std::shared_ptr<OVADConfigSubInfo>& slot,
                                                                         unsigned type, bool isMore, ListBlock block)
{
    return CommonNetwork::requestADListWithInfo(slot, type, isMore, std::move(block));
}

void CommonNetworkADContext::requestADServiceWithFinishedBlock(std::function<void(bool)> block)
{
    CommonNetwork::requestADServiceWithFinishedBlock(std::move(block));
}
