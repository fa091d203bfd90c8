#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace ui {
class Button;
}
class OVSectionHeadView;

// One keyword chip of a search grid: a rounded outlined button inside the cell. The host
// sets what it shows, adds its own tap target and tags the button; a chip without a
// keyword shows nothing (an empty place in the grid).
class OVSearchKeyCell : public ui::CollectionViewCell {
public:
    explicit OVSearchKeyCell(const ui::Rect& frame = ui::Rect());
    ~OVSearchKeyCell() override;

    std::shared_ptr<ui::Button> keyWordBotton();
    const std::optional<std::string>& keyWord() const { return m_keyWord; }
    void setKeyWord(const std::optional<std::string>& keyWord);

private:
    std::shared_ptr<ui::Button> m_keyWordBotton;
    std::optional<std::string> m_keyWord;
};

// The head of a keyword grid's section: a section head view filling it.
class OVSearchSectionHeadView : public ui::CollectionReusableView {
public:
    explicit OVSearchSectionHeadView(const ui::Rect& frame = ui::Rect());
    ~OVSearchSectionHeadView() override;
    std::shared_ptr<OVSectionHeadView> headView();

private:
    std::shared_ptr<OVSectionHeadView> m_headView;
};

// The foot closing a keyword grid's section: white, with a grey strip along its bottom.
class OVSearchSectionFootView : public ui::CollectionReusableView {
public:
    explicit OVSearchSectionFootView(const ui::Rect& frame = ui::Rect());
    ~OVSearchSectionFootView() override;
    std::shared_ptr<ui::View> grayView();

private:
    std::shared_ptr<ui::View> m_grayView;
};
