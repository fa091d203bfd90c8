#pragma once

#include <memory>

#include "app/model/ADRequestContext.h"

// The ad models' way to the API client: the slot lists and the exposure upload of the
// ad models go out as the client's requests. The shell installs it once at start-up.
class CommonNetworkADContext : public ADRequestContext {
public:
    // Makes the context and installs it for the ad models.
    static void install();

    std::shared_ptr<net::Task> requestADListWithInfo(const std::shared_ptr<OVADConfigSubInfo>& slot, unsigned type,
                                                     bool isMore, ListBlock block) override;
    void requestADServiceWithFinishedBlock(std::function<void(bool)> block) override;
};
