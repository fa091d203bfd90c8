#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class FMColumnList;
using FMColumnListRows = std::vector<std::shared_ptr<FMColumnList>>;

// One entry of the list of audio columns (programmes).
class FMColumnList : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "FMColumnList";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/FMColumnList.def"

    // A page of the column list; the first page replaces the stored entries. The rows in
    // order; left for the next save of the store.
    static FMColumnListRows saveFMColumnList(const base::Value& columns, bool isUpdate);
};
