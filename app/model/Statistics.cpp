#include "app/model/Statistics.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription Statistics::entityDescription()
{
    return store::EntityDescription(kEntityName)
        .attribute("method", AttributeType::Text)
        .attribute("network", AttributeType::Text)
        .attribute("session", AttributeType::Text)
        .objectClass<Statistics>();
}

std::shared_ptr<Statistics> Statistics::insertLogModelWithMethod(const std::string& method, const std::string& network,
                                                                 const std::string& session)
{
    auto row = OrvelDB::context().create<Statistics>(kEntityName);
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
    if (!row)
        return;
    OrvelDB::context().deleteObject(row);
    OrvelDB::save();
}

store::EntityDescription LogModel::entityDescription()
{
    return store::EntityDescription(kEntityName)
        .attribute("network", AttributeType::Text)
        .attribute("session", AttributeType::Text)
        .objectClass<LogModel>();
}
