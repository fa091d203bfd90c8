#pragma once

#include <memory>

#include "app/share/ShareStyle.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One icon of a row of the panel's browser form: the icon read from the package's PNG
// file (empty when there is none) and its name below it.
class ShareItemView : public ui::View {
public:
    explicit ShareItemView(const ui::Rect& frame);

    void setItem(const ShareItem& item);

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> shareLabel;
    ShareItem item;
};
