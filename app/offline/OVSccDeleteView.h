#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

// The bar at the bottom of the user's lists in edit mode: "清空" on the left, "删除" with
// the number of chosen rows on the right. The owner adds the buttons' actions, places the
// bar and tells it the count.
class OVSccDeleteView : public ui::View {
public:
    OVSccDeleteView();
    ~OVSccDeleteView() override;

    std::shared_ptr<ui::Button> deleteButton();
    std::shared_ptr<ui::Button> clearButton();
    std::shared_ptr<ui::View> horlineView();
    std::shared_ptr<ui::View> verlineView();

    int64_t deleteCount() const { return m_deleteCount; }
    // "删除" in #262626 for 0 or less, "删除(n)" in #F54343 from 1 on.
    void setDeleteCount(int64_t count);

private:
    int64_t m_deleteCount = 0;
    std::shared_ptr<ui::Button> m_deleteButton;
    std::shared_ptr<ui::Button> m_clearButton;
    std::shared_ptr<ui::View> m_horlineView;
    std::shared_ptr<ui::View> m_verlineView;
};
