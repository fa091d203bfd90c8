#pragma once

#include "platform/base/Object.h"

// Hears which button of a standard alert was tapped: the cancel button is 0 when the
// alert has one, the other buttons follow in order.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(base::Object& /*alert*/, long /*buttonIndex*/) { }
};
