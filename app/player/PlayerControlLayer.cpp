/*
 * Holds the installed maker in a function-local static; make() builds a plain layer when no maker
 * is set or the maker returns null.
 */
#include "app/player/PlayerControlLayer.h"

namespace {
PlayerControlLayer::Maker& maker()
{
    static PlayerControlLayer::Maker m;
    return m;
}
} // namespace

std::shared_ptr<PlayerControlLayer> PlayerControlLayer::make()
{
    if (maker()) {
        if (auto layer = maker()())
            return layer;
    }
    return std::make_shared<PlayerControlLayer>();
}

void PlayerControlLayer::setMaker(Maker m)
{
    maker() = std::move(m);
}
