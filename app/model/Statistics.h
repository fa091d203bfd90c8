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

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/Statistics.def"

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

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/LogModel.def"
};
