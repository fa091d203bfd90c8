#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

// One quick-share platform: the word it is known by, its button's picture (the pressed
// picture is the name with "High" after it) and the index the share panel takes:
// 0 Sina Weibo, 1 WeChat chat, 2 WeChat moments, 3 QQ.
class OVVodSharObject : public base::Object {
public:
    OVVodSharObject(std::string title, std::string iconName, unsigned long platForm);

    std::string title;
    std::string iconName;
    unsigned long platForm = 0;

    // The platforms of the quick-share rows, in button order: WeChat and moments when
    // WeChat is installed, Sina Weibo always, QQ when QQ is installed (as the sharing
    // client answers now).
    static std::vector<std::shared_ptr<OVVodSharObject>> quickShareItems();
};
