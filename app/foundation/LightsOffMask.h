#pragma once

#include <memory>

#include "platform/ui/View.h"

// The black masks that the refresh header and footer lay over their area while a video
// plays inside a list with the lights-off setting ("closelight") on. The home feed posts
// "showMaskView" and "hiddenMaskView"; the masks fade with the rest of the screen.
namespace LightsOffMask {

inline constexpr const char* kShowNotification = "showMaskView";
inline constexpr const char* kHideNotification = "hiddenMaskView";

// A hidden, transparent black view of the screen's size (shorter side wide, longer side
// high) with its top edge at y.
std::shared_ptr<ui::View> make(double y);

// With "closelight" on: unhide, then fade in to 0.9 over 0.5 s.
void show(ui::View& mask);
// With "closelight" on: fade out over 0.2 s, then hide (unless a new show cut it short).
void hide(ui::View& mask);

// Calls owner.showMaskView() and owner.hiddenMaskView() on the two notifications, from
// any sender, for as long as the owner lives; remove() stops it.
template <class Owner> void observe(Owner& owner);
void remove(const void* owner);

namespace detail {
void observe(const void* owner, std::weak_ptr<base::Object> target, void (*onShow)(base::Object&),
             void (*onHide)(base::Object&));
}

template <class Owner> void observe(Owner& owner)
{
    detail::observe(
        &owner, owner.weak_from_this(),
        [](base::Object& o) {
            if (auto* self = dynamic_cast<Owner*>(&o))
                self->showMaskView();
        },
        [](base::Object& o) {
            if (auto* self = dynamic_cast<Owner*>(&o))
                self->hiddenMaskView();
        });
}

} // namespace LightsOffMask
