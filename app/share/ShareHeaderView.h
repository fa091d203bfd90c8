#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace ui {
class Label;
}

// A header titled "分享到：" in white; part of the sharing views, shown by no screen.
class ShareHeaderView : public ui::CollectionReusableView {
public:
    ShareHeaderView();
    explicit ShareHeaderView(const ui::Rect& frame);

    static std::string identifier() { return "ShareHeaderView"; }

    std::shared_ptr<ui::Label> titleLabel;
};
