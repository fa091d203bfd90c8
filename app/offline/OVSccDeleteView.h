#pragma once

#include <cstdint>

#include "app/offline/OVTwoButtonBarView.h"

// The bar at the bottom of the user's lists in edit mode: "清空" on the left, "删除" with
// the number of chosen rows on the right. The owner adds the buttons' actions, places the
// bar and tells it the count.
class OVSccDeleteView : public OVTwoButtonBarView {
public:
    OVSccDeleteView();
    ~OVSccDeleteView() override;

    std::shared_ptr<ui::Button> deleteButton() { return rightButton(); }
    std::shared_ptr<ui::Button> clearButton() { return leftButton(); }

    int64_t deleteCount() const { return m_deleteCount; }
    // "删除" in #262626 for 0 or less, "删除(n)" in #F54343 from 1 on.
    void setDeleteCount(int64_t count);

private:
    int64_t m_deleteCount = 0;
};
