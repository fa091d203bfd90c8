#pragma once

#include "platform/base/Object.h"

// Hears which button of a standard alert was tapped: cancel is 0, the others follow from 1.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(base::Object& /*alert*/, long /*buttonIndex*/) {}
};
