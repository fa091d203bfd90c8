#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class Statistics;
using StatisticsList = std::vector<std::shared_ptr<Statistics>>;

// One statistics request that found no network, kept until a resend pass delivers it.
class Statistics : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "Statistics";
    static store::EntityDescription entityDescription();

    // Routing key of the resend pass: "appsta.js", "apperr.js", "newsapp",
    // "newssdk_get", "newssdk_post" or "playNums".
    OV_TEXT_ATTRIBUTE(method, setMethod)
    // The network state when the row was stored ("offline", "wifi", "4g", ...).
    OV_TEXT_ATTRIBUTE(network, setNetwork)
    // The record text; for "playNums" the guid of the played video.
    OV_TEXT_ATTRIBUTE(session, setSession)

    // Makes a row and saves at once.
    static std::shared_ptr<Statistics> insertLogModelWithMethod(const std::string& method, const std::string& network,
                                                                const std::string& session);
    // Every row, in store order.
    static StatisticsList findAll();
    // Removes one row and saves at once, so a delivered row never comes back after a crash.
    static void deleteLogModel(const std::shared_ptr<Statistics>& row);
};

// An older entity of the same store: no operation reads or writes it.
class LogModel : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "LogModel";
    static store::EntityDescription entityDescription();

    OV_TEXT_ATTRIBUTE(network, setNetwork)
    OV_TEXT_ATTRIBUTE(session, setSession)
};
