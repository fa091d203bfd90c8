#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui
class OVSectionHeadView;

// "没有搜索结果" under its picture, on white. The host sizes it.
class OVResultNoView : public ui::View {
public:
    explicit OVResultNoView(const ui::Rect& frame = ui::Rect());
    ~OVResultNoView() override;
    std::shared_ptr<ui::ImageView> noRearchImgView;
    std::shared_ptr<ui::Label> noResultLabel;
};

// The result table's row when accounts were found but no videos.
class OVSearchNoResultCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "search_no_resultCellid";
    explicit OVSearchNoResultCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = kReuseIdentifier);
    ~OVSearchNoResultCell() override;
    std::shared_ptr<OVResultNoView> noView;
};

// The head of the no-result grid: the no-result picture and text on a white backdrop, a
// grey gap, then the section head "搜索推荐" at the bottom.
class OVSearchNoResultHeadView : public ui::CollectionReusableView {
public:
    explicit OVSearchNoResultHeadView(const ui::Rect& frame = ui::Rect());
    ~OVSearchNoResultHeadView() override;
    std::shared_ptr<ui::View> bgView();
    std::shared_ptr<OVSectionHeadView> headView();
    std::shared_ptr<OVResultNoView> noView();

private:
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<OVSectionHeadView> m_headView;
    std::shared_ptr<OVResultNoView> m_noView;
};
