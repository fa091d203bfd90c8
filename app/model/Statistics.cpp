/*
 * Describes two store entities and handles the Statistics rows. Rows are created with method,
 * network and session and saved at once, listed in store order with findAll, and deleted one at a
 * time. LogModel only gets an entity description here.
 */
#include "app/model/Statistics.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription Statistics::entityDescription()
{
    store::EntityDescription e(kEntityName);
// The .def include turns each attribute and column into a description entry on e, so both macros
// must be defined before it.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/Statistics.def"
    e.objectClass<Statistics>();
    return e;
}

std::shared_ptr<Statistics> Statistics::insertLogModelWithMethod(const std::string& method, const std::string& network,
                                                                 const std::string& session)
{
    auto row = OrvelDB::context().create<Statistics>(kEntityName);
    // If the store makes no row, nothing is set or saved and the caller gets nullptr.
    if (!row)
        return nullptr;
    row->setMethod(method);
    row->setNetwork(network);
    row->setSession(session);
    OrvelDB::save();
    return row;
}

StatisticsList Statistics::findAll()
{
    return store::castAll<Statistics>(OrvelDB::context().findAll(kEntityName));
}

void Statistics::deleteLogModel(const std::shared_ptr<Statistics>& row)
{
    // A null row is ignored and causes no save.
    if (!row)
        return;
    OrvelDB::context().deleteObject(row);
    OrvelDB::save();
}

store::EntityDescription LogModel::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/LogModel.def"
    e.objectClass<LogModel>();
    return e;
}
