/*
 * Keeps the installed login centre in a function-local static; a later install replaces it.
 */
#include "app/share/ShareLoginCenter.h"

namespace {

std::shared_ptr<ShareLoginCenter>& slot()
{
    static std::shared_ptr<ShareLoginCenter> center;
    return center;
}

} // namespace

void ShareLoginCenter::install(std::shared_ptr<ShareLoginCenter> center)
{
    slot() = std::move(center);
}

std::shared_ptr<ShareLoginCenter> ShareLoginCenter::installed()
{
    return slot();
}
