/*
 * Builds the phone-binding form as a scroll view with one content view. It holds three input rows
 * (the number, a captcha text beside the captcha picture and refresh button, and the SMS code
 * beside the countdown button), the grey bind button and two separator lines. Every button reports
 * its tag through orvelBindAction to the weak bindDelegate, which decides what the tap does. The
 * form itself only handles the keyboard and the countdown look. Create it through initWithFrame so
 * it also becomes its own scroll delegate.
 */
#include "app/accounts/OVBindPhoneView.h"

#include "app/accounts/AccountForms.h"
#include "app/accounts/AccountStyle.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "platform/ui/gfx/Image.h"

namespace {

// This resting title shows only until the first countdown ends; after that, setCountdownLook
// supplies its own title for std::nullopt.
constexpr const char* kSmsTitle = "点击获取";

std::shared_ptr<RegisterTextFieldView> makeRow(const std::string& title, const std::string& placeholder,
                                               ui::KeyboardType keyboard)
{
    auto row = std::make_shared<RegisterTextFieldView>();
    row->getRegisterLeftTitle(title, placeholder);
    row->textField->setKeyboardType(keyboard);
    row->textField->setReturnKeyType(ui::ReturnKeyType::Done);
    row->textField->setKeyboardAppearance(ui::KeyboardAppearance::Default);
    return row;
}

} // namespace

std::shared_ptr<OVBindPhoneView> OVBindPhoneView::initWithFrame(const ui::Rect& frame)
{
    auto form = std::make_shared<OVBindPhoneView>(frame);
    // The delegate can be set only once a shared_ptr owns the form. A form built directly with the
    // constructor is not its own scroll delegate, so dragging does not close the keyboard.
    form->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(form));
    return form;
}

OVBindPhoneView::OVBindPhoneView(const ui::Rect& frame)
    : ui::ScrollView(frame)
{
    setBounces(false);
    setBackgroundColor(ui::Color::white());
    initSubViews();
    // The constraints name the form itself, so they are made in its first constraint pass.
    setNeedsUpdateConstraints();
}

std::shared_ptr<ui::Button> OVBindPhoneView::makeButton(long tag)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTag(tag);
    // A raw pointer is used because initSubViews runs inside the constructor, before any
    // shared_ptr owns the form.
    ui::View* raw = this;
    // The button lives in this form's tree, so the form is there when it is tapped.
    button->addTarget([raw, tag](ui::Control&) { static_cast<OVBindPhoneView*>(raw)->orvelBindAction(tag); },
                      ui::ControlEventTouchUpInside);
    return button;
}

void OVBindPhoneView::initSubViews()
{
    ui::View* raw = this;
    contentView = std::make_shared<ui::View>();
    contentView->setUserInteractionEnabled(true);
    addSubview(contentView);

    phoneTextFieldView = makeRow("手机号", "请输入要绑定的手机号码", ui::KeyboardType::NumberPad);
    contentView->addSubview(phoneTextFieldView);

    authorImgTextFieldView = makeRow("验证码", "请输入验证码", ui::KeyboardType::ASCIICapable);
    // The captcha and code rows end short of their buttons, so their own lines are hidden;
    // oneLineView and twoLineView span the full width under them instead.
    authorImgTextFieldView->lineView->setHidden(true);
    // Only the captcha row closes the keyboard from its return key; the other rows rely on
    // touches, dragging or the bind tap.
    authorImgTextFieldView->textField->addTarget(
        [raw](ui::Control&) { static_cast<OVBindPhoneView*>(raw)->colseKeybord(); },
        ui::ControlEventEditingDidEndOnExit);
    contentView->addSubview(authorImgTextFieldView);

    authorImgButton = makeButton(kCaptchaPictureTag);
    authorImgButton->setBackgroundColor(ui::Color::white());
    contentView->addSubview(authorImgButton);

    refreshImgButton = makeButton(kRefreshTag);
    refreshImgButton->setBackgroundColor(ui::Color::clear());
    refreshImgButton->setImage(ui::Image::named("mine_auth_refresh"), ui::ControlStateNormal);
    contentView->addSubview(refreshImgButton);

    authorNumTextFieldView = makeRow("验证码", "请输入验证码", ui::KeyboardType::ASCIICapable);
    authorNumTextFieldView->textField->setSecureTextEntry(true);
    authorNumTextFieldView->lineView->setHidden(true);
    contentView->addSubview(authorNumTextFieldView);

    timeButton = makeButton(kSmsTag);
    timeButton->setTitle(kSmsTitle, ui::ControlStateNormal);
    timeButton->titleLabel()->setFont(ui::Font::system(12));
    timeButton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    timeButton->setBackgroundColor(AccountStyle::activeRed());
    timeButton->setCornerRadius(AccountStyle::metric("Mine_auth_tbthg") / 2);
    timeButton->setClipsToBounds(true);
    timeButton->setUserInteractionEnabled(true);
    contentView->addSubview(timeButton);

    // The bind button starts grey and untappable and stays so until a caller turns it on, for
    // example with setWideButtonState, which also turns it red.
    bindingButton = AccountForms::makeWideButton("确认绑定", 18, AccountStyle::waitingGrey());
    bindingButton->setTag(kBindTag);
    bindingButton->setUserInteractionEnabled(false);
    // The bind button is not made by makeButton, so it gets its own target routed through the same
    // tag path.
    bindingButton->addTarget([raw](ui::Control&) { static_cast<OVBindPhoneView*>(raw)->orvelBindAction(kBindTag); },
                             ui::ControlEventTouchUpInside);
    contentView->addSubview(bindingButton);

    for (auto* line : {&oneLineView, &twoLineView}) {
        *line = std::make_shared<ui::View>();
        (*line)->setBackgroundColor(AccountStyle::lineColor());
        contentView->addSubview(*line);
    }
}

void OVBindPhoneView::updateConstraints()
{
    ui::ScrollView::updateConstraints();
    // Constraints are made once; later passes would otherwise stack duplicates.
    if (!m_constrained) {
        m_constrained = true;
        addContraintsForSubViews();
    }
}

void OVBindPhoneView::addContraintsForSubViews()
{
    using AccountStyle::metric;
    const double rowHeight = metric("Mine_login_tfHg");
    const double gap = metric("Mine_login_autherlf");
    auto& c = *contentView;
    phoneTextFieldView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(c);
        make.top.equalTo(c);
        make.right.equalTo(c);
        make.height.equalTo(rowHeight);
    });
    // The refresh button is placed first because the captcha row hangs off it: refresh button,
    // then the picture one gap to its left, then the row's right edge one gap further.
    refreshImgButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(authorImgTextFieldView->centerYAnchor());
        make.right.equalTo(c).offset(-metric("Mine_login_lrspace"));
        make.width.equalTo(metric("Mine_login_refreshWH"));
        make.height.equalTo(metric("Mine_login_refreshWH"));
    });
    authorImgButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(refreshImgButton->leftAnchor()).offset(-gap);
        make.centerY.equalTo(authorImgTextFieldView->centerYAnchor());
        make.width.equalTo(metric("Mine_login_autherwd"));
        make.height.equalTo(metric("Mine_login_autherhg"));
    });
    authorImgTextFieldView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(c);
        make.top.equalTo(phoneTextFieldView->bottomAnchor());
        make.right.equalTo(authorImgButton->leftAnchor()).offset(-gap);
        make.height.equalTo(rowHeight);
    });
    timeButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(authorNumTextFieldView->centerYAnchor());
        // The time button shares the refresh button's right edge, so both right-hand controls line
        // up in one column.
        make.right.equalTo(refreshImgButton->rightAnchor());
        make.width.equalTo(metric("Mine_auth_tbtwd"));
        make.height.equalTo(metric("Mine_auth_tbthg"));
    });
    authorNumTextFieldView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(c);
        make.top.equalTo(authorImgTextFieldView->bottomAnchor());
        make.height.equalTo(rowHeight);
        // The code row stops one gap before the time button, so typed text never runs under it.
        make.right.equalTo(timeButton->leftAnchor()).offset(-gap);
    });
    bindingButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(c).offset(metric("Mine_login_lrspace"));
        make.top.equalTo(authorNumTextFieldView->bottomAnchor()).offset(metric("Mine_login_lgbuttop"));
        make.right.equalTo(c).offset(-metric("Mine_login_lrspace"));
        make.height.equalTo(metric("Mine_login_buthg"));
    });
    // The lines sit at the tops of the rows below them and cover the full content width, not the
    // shortened row width.
    oneLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(c);
        make.right.equalTo(c);
        make.top.equalTo(authorImgTextFieldView->bottomAnchor());
        make.height.equalTo(AccountStyle::hairline());
    });
    twoLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(c);
        make.right.equalTo(c);
        make.top.equalTo(authorNumTextFieldView->bottomAnchor());
        make.height.equalTo(AccountStyle::hairline());
    });
    // The content ends 20 points under the bind button: that is the scrollable height.
    contentView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.top.equalTo(*this);
        make.width.equalTo(*this);
        make.bottom.equalTo(bindingButton->bottomAnchor()).offset(20);
    });
}

void OVBindPhoneView::layoutSubviews()
{
    ui::ScrollView::layoutSubviews();
    // The content view's laid-out size becomes the scrollable size; it is written only when it
    // differs, so stable layouts do not reset it on every pass.
    const ui::Size size = contentView->frame().size;
    if (contentSize().width != size.width || contentSize().height != size.height)
        setContentSize(size);
}

void OVBindPhoneView::setTimetitle(const std::optional<std::string>& title)
{
    // Equal titles are dropped, so countdown ticks restyle the button only when the text changes.
    if (title == m_timetitle)
        return;
    m_timetitle = title;
    AccountForms::setCountdownLook(*timeButton, title);
}

void OVBindPhoneView::orvelBindAction(long tag)
{
    // Only the bind tap closes the keyboard first; taps on the SMS, picture and refresh buttons
    // leave editing as it is.
    if (tag == kBindTag)
        resignTextFieldFirstResponser();
    // With no listener, or one already released, the tap does nothing.
    if (auto listener = bindDelegate.lock())
        listener->actionEventInOVBindPhoneView(*this, tag);
}

void OVBindPhoneView::resignTextFieldFirstResponser()
{
    for (const auto& row : {phoneTextFieldView, authorImgTextFieldView, authorNumTextFieldView}) {
        if (row->textField->isFirstResponder())
            row->textField->resignFirstResponder();
    }
}

void OVBindPhoneView::colseKeybord()
{
    authorImgTextFieldView->textField->resignFirstResponder();
}

void OVBindPhoneView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    ui::ScrollView::touchesEnded(touches, event);
    for (const auto& touch : touches) {
        // One touch that passes the test is enough; the loop stops at the first.
        if (frame().contains(touch->locationInView(this))) {
            resignTextFieldFirstResponser();
            break;
        }
    }
}

void OVBindPhoneView::scrollViewWillBeginDragging(ui::ScrollView&)
{
    resignTextFieldFirstResponser();
    // Each drag closes the keyboard and jumps the offset back to the top without animation.
    setContentOffset(ui::Point{0, 0}, false);
}
