#pragma once

#include <memory>
#include <optional>

#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"
#include "platform/ui/ScrollView.h"

// The refresh header and footer slots that OVTableView and OVCollectionView share: the
// components call their request delegate (held weakly, taken at the moment they are
// made), and switching a slot off keeps the component for when it comes back.
namespace refreshslots {

template <class Delegate>
std::shared_ptr<OVRefreshHeader> makeHeader(const std::weak_ptr<Delegate>& delegate,
                                            std::optional<ui::Color> background = std::nullopt)
{
    auto header = ui::RefreshComponent::make<OVRefreshHeader>();
    header->setRefreshingAction([delegate] {
        if (auto d = delegate.lock())
            d->refreshPullingloadData();
    });
    if (background)
        header->setBackgroundColor(*background);
    return header;
}

template <class Delegate>
std::shared_ptr<OVRefreshFooter> makeFooter(const std::weak_ptr<Delegate>& delegate,
                                            std::optional<ui::Color> background = std::nullopt)
{
    auto footer = ui::RefreshComponent::make<OVRefreshFooter>();
    footer->setRefreshingAction([delegate] {
        if (auto d = delegate.lock())
            d->refreshMoreloadData();
    });
    if (background)
        footer->setBackgroundColor(*background);
    return footer;
}

// true ends any refresh of the installed component and empties the slot; false shows
// the kept component, made by `make` when there is none.
template <class Make>
void setHeaderHidden(ui::ScrollView& list, std::shared_ptr<OVRefreshHeader>& kept, bool hidden, Make make)
{
    if (hidden) {
        if (auto installed = list.refreshHeader())
            installed->endRefreshing();
        list.setRefreshHeader(nullptr);
        return;
    }
    if (!kept)
        kept = make();
    list.setRefreshHeader(kept);
}

// The same for the footer; ending its refresh also ends a no-more-data state.
template <class Make>
void setFooterHidden(ui::ScrollView& list, std::shared_ptr<OVRefreshFooter>& kept, bool hidden, Make make)
{
    if (hidden) {
        if (auto installed = list.refreshFooter())
            installed->endRefreshing();
        list.setRefreshFooter(nullptr);
        return;
    }
    if (!kept)
        kept = make();
    list.setRefreshFooter(kept);
}

} // namespace refreshslots
