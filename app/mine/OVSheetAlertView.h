#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Json.h"
#include "platform/base/Value.h"
#include "platform/ui/View.h"

class OVSheetAlertView;
namespace ui {
class Button;
class Control;
class Label;
} // namespace ui

class OVSheetAlertViewDelegate {
public:
    virtual ~OVSheetAlertViewDelegate() = default;
    // The action button was tapped (the sheet has closed already).
    virtual void sheetAlertView(OVSheetAlertView&, ui::Button& /*clickedButtonAction*/) { }
};

// A confirmation sheet over the whole window: a dim layer and, at the bottom, a white panel
// with an optional bold title, grey lines, an optional red action button and, 8 points
// lower, "取消". It slides up, then the dim fades in. Only the action button reaches the
// delegate; cancel and a touch elsewhere just close it.
class OVSheetAlertView : public ui::View {
public:
    static constexpr long kCancelTag = 1;
    static constexpr long kActionTag = 2;

    // Lines that are not texts are skipped. The sheet is laid out, not shown.
    static std::shared_ptr<OVSheetAlertView> initSheetAlertWithTitle(const std::optional<std::string>& title,
                                                                     const base::Value& subTitles,
                                                                     const std::optional<std::string>& actionTitle,
                                                                     const std::string& cancleTitle,
                                                                     std::weak_ptr<OVSheetAlertViewDelegate> delegate);

    // Slides up over the application's window; nothing while visible.
    void show();
    // Closes at once.
    void hidden();
    void sheetAction(ui::Control& button);
    bool isVisible() const { return m_isVisible; }

    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    std::optional<std::string> title;
    base::Value subTitles;
    std::optional<std::string> acitontitle;
    // Kept; the cancel button always reads "取消".
    std::string cancleTitle;
    std::weak_ptr<OVSheetAlertViewDelegate> sheetDelegate;

    std::shared_ptr<ui::Label> titleLabel;
    std::vector<std::shared_ptr<ui::Label>> subLabels;
    std::shared_ptr<ui::Button> actionButton;
    std::shared_ptr<ui::Button> cancleButton;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> upBgView;
    std::shared_ptr<ui::View> bgView;

    // Heights measured upward from the cancel button's top.
    static constexpr double kButtonHeight = 54;
    static constexpr double kPanelGap = 8;

private:
    OVSheetAlertView();
    std::shared_ptr<ui::Button> makeButton(long tag, const std::string& title, const ui::Color& colour);
    void layoutSheet();

    bool m_isVisible = false;
};
