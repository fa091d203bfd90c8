#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class GestureRecognizer;
class Label;
class View;
} // namespace ui

class OVLoadDataFailView;
class OVWaitingView;

// What the subscribe tab hears from a section state row; each report is optional.
class OVSubWeMediaFailCellDelegate {
public:
    virtual ~OVSubWeMediaFailCellDelegate() = default;
    // The failure face was tapped: load again the sections without data.
    virtual void requestAllData(bool /*onlyEmpty*/) { }
    // The login prompt was tapped.
    virtual void userLoginInAction() { }
};

// The row a section of the subscribe tab shows in place of its content: 0 failure,
// 1 loading, 2 not signed in, 3 no subscriptions. A new row shows no face.
class OVSubWeMediaFailCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OVSubWeMediaFailCellIdentifier";
    // The tag the tab gives the no-subscriptions button.
    static constexpr long kWeMediaButtonTag = 201;

    OVSubWeMediaFailCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVSubWeMediaFailCell() override;

    // Shows one face; any other value changes nothing.
    void setCellStyle(unsigned long style);

    void responseFailViewTap(ui::GestureRecognizer& gesture);
    void userLoginAction(ui::GestureRecognizer& gesture);

    std::shared_ptr<OVLoadDataFailView> loadFailView;
    std::shared_ptr<OVWaitingView> waitingView;
    std::shared_ptr<ui::Label> noLoginLabelOne;
    std::shared_ptr<ui::Label> noLoginLabelTwo;
    std::shared_ptr<ui::View> noLoginView;
    std::shared_ptr<ui::Label> noDataLabel;
    std::shared_ptr<ui::View> noDataView;
    std::shared_ptr<ui::Button> weMediaButton;
    std::weak_ptr<OVSubWeMediaFailCellDelegate> delegate;

private:
    std::shared_ptr<ui::Label> createLabel();
    void configureLayoutConstraints();
};
