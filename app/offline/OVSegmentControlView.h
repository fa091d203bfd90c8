#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

// The two-way "视频" / "电台" switch in the navigation bar of the user's lists: a bordered
// box of labels, the chosen one filled. A tap chooses by its horizontal place; the owner's
// block hears each change. It sizes itself.
class OVSegmentControlView : public ui::View {
public:
    explicit OVSegmentControlView(std::vector<std::string> titles);
    ~OVSegmentControlView() override;

    static std::shared_ptr<OVSegmentControlView> initWithTitles(std::vector<std::string> titles);

    // The width of one item: 97 on the 1242 × 2208 screen, else 90.
    static double itemWidth();

    bool isSelecting = false;
    std::function<void(long)> segmentBlock;
    std::vector<std::string> titles;
    long titlesCount = 0;
    std::vector<std::shared_ptr<ui::Label>> itemsArray;

    void setSegmentBlock(std::function<void(long)> block) { segmentBlock = std::move(block); }
    long selectIndex() const { return m_selectIndex; }
    void setSelectIndex(long index);
    void initItems();
    void changeItemState(long index, bool isHigh);
    // Touches off when they were on, on when they were off (edit mode of the owner).
    void changeSegmentTouchEnabledOrNo();

    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    long m_selectIndex = 0;
};
