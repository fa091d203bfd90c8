#pragma once

#include <cstdint>
#include <memory>

#include "app/channels/OVChContainerView.h"
#include "app/channels/OVChItemIView.h"
#include "platform/ui/ScrollView.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class Label;
class LongPressGestureRecognizer;
} // namespace ui

// What the two channel order views share: the first title row (title, prompt, edit button,
// separator), the own grid, the temporary tile and the long-press drag that reorders the own
// grid. The home view adds the recommended part and tap moves; the news view reports taps.
class OVChOrderBaseView : public ui::ScrollView, public OVChContainerViewDelegate, public OVChItemIViewDelegate {
public:
    explicit OVChOrderBaseView(const ui::Rect& frame);
    ~OVChOrderBaseView() override;

    std::shared_ptr<ui::Label> orderTitleLabel();
    std::shared_ptr<ui::Label> promptLabel();
    std::shared_ptr<ui::Button> editButton();
    std::shared_ptr<ui::View> lineView();
    // The own grid (made by the view's initialiser).
    const std::shared_ptr<OVChContainerView>& orderContainerView() const { return m_orderContainerView; }
    // The tile that flies in a tap move and follows the finger in a drag.
    std::shared_ptr<OVChItemIView> tempItemView();
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress();

    bool isEdit() const { return m_isEdit; }
    const std::shared_ptr<OVChItemIView>& longPressItemView() const { return m_longPressItemView; }
    int64_t fromTag() const { return m_fromTag; }
    int64_t toTag() const { return m_toTag; }

    // The edit button's action: switches edit mode and tells the delegate.
    void editAction();
    // The long-press recogniser's action: pick-up, drag and put-down.
    void longPressAction(ui::GestureRecognizer& recognizer);
    // Picks up the own tile under a point of the view, if any.
    void longPressActionForItemViewByPoint(ui::Point point);
    // Moves the picked-up tile to the slot under a point of the view.
    void moveItemViesInContainViewByPoint(ui::Point point);

    // The own grid's tiles in on-screen order.
    const std::vector<std::shared_ptr<OVChItemIView>>& currentordertedSortedSubViewsOfChannelOrderView() const;

    virtual void resetSubViewsFrame() = 0;

    // A grid's height for n tiles: rows of H + g, plus g.
    static double gridHeight(size_t count) { return OVChContainerView::heightForCount(count); }

protected:
    // Builds and places the shared subviews; the subclass adds its own around them.
    void makeOrderGrid(const OVChContainerView::ChannelRows& rows, bool isNews);
    // Puts the edit button's centre by the title and the own grid under the separator.
    void placeTitleRowAndGrid();
    void setEditMode(bool isEdit);

    // The delegate's events; each subclass calls its own protocol.
    virtual void editModeDidChange(bool isEdit) = 0;
    virtual void longPressDidBegin() = 0;
    virtual void longPressDidEnd() = 0;
    virtual void longPressDidMove() = 0;
    // Last touches on the dragged tile before it is shown.
    virtual void prepareDraggedTile(OVChItemIView&) { }

    bool m_isEdit = false;

private:
    // Flies the dragged tile back to its slot and shows the picked tile (release or cancel).
    void putDown();

    std::shared_ptr<ui::Label> m_orderTitleLabel;
    std::shared_ptr<ui::Label> m_promptLabel;
    std::shared_ptr<ui::Button> m_editButton;
    std::shared_ptr<ui::View> m_lineView;
    std::shared_ptr<OVChContainerView> m_orderContainerView;
    std::shared_ptr<OVChItemIView> m_tempItemView;
    std::shared_ptr<ui::LongPressGestureRecognizer> m_longPress;
    std::shared_ptr<OVChItemIView> m_longPressItemView;
    int64_t m_fromTag = 0;
    int64_t m_toTag = 0;
    // The running press picked a tile up (fromTag stays set until the put-down ends).
    bool m_pickedUp = false;
};
