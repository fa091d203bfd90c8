/*
 * Imports audio file rows from a reply list, and deletes all of them at once with an immediate
 * save.
 */
#include "app/model/FMFileInfo.h"

#include "app/model/OrvelDB.h"

FMFileInfoList FMFileInfo::saveFMFileInfo(const base::Value& files)
{
    return store::castAll<FMFileInfo>(OrvelDB::context().importObjects(kEntityName, files));
}

void FMFileInfo::deleteFMFileInfo()
{
    OrvelDB::context().truncate(kEntityName);
    OrvelDB::save();
}
