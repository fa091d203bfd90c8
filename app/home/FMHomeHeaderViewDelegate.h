#pragma once

#include <memory>

class FMRecommendBody;

// Hears the "更多" tap of an audio card's header (optional).
class FMHomeHeaderViewDelegate {
public:
    virtual ~FMHomeHeaderViewDelegate() = default;
    virtual void recommendColumnClick(const std::shared_ptr<FMRecommendBody>& /*card*/) { }
};
