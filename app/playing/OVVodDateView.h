#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

// One grey line at the view's bottom: the publish day as "yyyy年MM月dd日" and "发布".
class OVVodDateView : public ui::View {
public:
    OVVodDateView();
    ~OVVodDateView() override;

    // A server date ("yyyy-MM-dd HH:mm:ss" or with "/"); one that cannot be read leaves
    // the line empty.
    void setDateContent(const std::optional<std::string>& date);
    void updateLayoutConstraints();

    std::shared_ptr<ui::Label> dateLabel;

private:
    double fontSize() const;
};
