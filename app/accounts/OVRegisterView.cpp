/*
 * Builds the registration form's subviews once in the constructor and lays them out in the first
 * constraint pass, because the constraints refer to the form and its siblings. Every tappable
 * button funnels through orvelButtonAction, which forwards its tag to the weak delegate. The
 * password row's return key moves the keyboard to the captcha row, and the captcha row's return
 * key closes it. An ended touch inside the form takes the keyboard from whichever row holds it.
 */
#include "app/accounts/OVRegisterView.h"

#include <cmath>

#include "app/accounts/AccountForms.h"
#include "app/accounts/AccountStyle.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/foundation/StringFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "platform/ui/gfx/Image.h"

namespace {

constexpr const char* kAgreementWords = "我已阅读并同意";
constexpr const char* kAgreementTitle = "《澜屿通行证注册协议》";

ui::KeyboardAppearance darkKeyboard()
{
    return AccountForms::systemBelow("7.0") ? ui::KeyboardAppearance::Default : ui::KeyboardAppearance::Dark;
}

// Builds one labelled row. The keyboard type and appearance go on the row's inner text field, and
// the title and placeholder go through the row itself. The caller adds the row as a subview and
// sets options for that row, such as secure entry or the return key.
std::shared_ptr<RegisterTextFieldView> ovRegisterViewMakeRow(const std::string& title, const std::string& placeholder,
                                                             ui::KeyboardType keyboard)
{
    auto row = std::make_shared<RegisterTextFieldView>();
    row->textField->setKeyboardType(keyboard);
    row->getRegisterLeftTitle(title, placeholder);
    row->textField->setKeyboardAppearance(darkKeyboard());
    return row;
}

} // namespace

double OVRegisterView::smallFontSize()
{
    return AccountStyle::isThreeTimesScreen() ? 14 : 12;
}

OVRegisterView::OVRegisterView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    initSubViews();
    // The constraints name the form itself, so they are made in its first constraint pass.
    setNeedsUpdateConstraints();
}

// Makes a custom button with this tag whose touch-up calls orvelButtonAction with the same tag, so
// the delegate sees exactly the tag given here. The caller still sets images or titles and adds
// the button to the tree.
std::shared_ptr<ui::Button> OVRegisterView::makeButton(long tag)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTag(tag);
    ui::View* raw = this;
    // The button lives in this form's tree, so the form is there when it is tapped.
    button->addTarget([raw, tag](ui::Control&) { static_cast<OVRegisterView*>(raw)->orvelButtonAction(tag); },
                      ui::ControlEventTouchUpInside);
    return button;
}

void OVRegisterView::initSubViews()
{
    ui::View* raw = this;
    numTextField = ovRegisterViewMakeRow("账号", "请输入手机号", ui::KeyboardType::PhonePad);
    addSubview(numTextField);

    pwdTwxtField = ovRegisterViewMakeRow("密码", "请设置密码(6-20位字符)", ui::KeyboardType::ASCIICapable);
    pwdTwxtField->textField->setSecureTextEntry(true);
    pwdTwxtField->textField->setReturnKeyType(ui::ReturnKeyType::Next);
    // Return on the password row fires EditingDidEndOnExit, which hands the keyboard to the
    // captcha row through nextInput.
    pwdTwxtField->textField->addTarget([raw](ui::Control&) { static_cast<OVRegisterView*>(raw)->nextInput(); },
                                       ui::ControlEventEditingDidEndOnExit);
    addSubview(pwdTwxtField);

    autorTextField = ovRegisterViewMakeRow("验证码", "请输入验证码", ui::KeyboardType::ASCIICapable);
    autorTextField->textField->setReturnKeyType(ui::ReturnKeyType::Done);
    // The captcha row's own underline is hidden; the form's lineView is laid out under this row
    // instead and spans the full width.
    autorTextField->lineView->setHidden(true);
    // Return on the captcha row only closes the keyboard; nothing is submitted from here.
    autorTextField->textField->addTarget([raw](ui::Control&) { static_cast<OVRegisterView*>(raw)->colseKeybord(); },
                                         ui::ControlEventEditingDidEndOnExit);
    addSubview(autorTextField);

    authorButton = makeButton(kCaptchaPictureTag);
    authorButton->setBackgroundColor(AccountStyle::waitingGrey());
    addSubview(authorButton);

    refreshButton = makeButton(kRefreshTag);
    refreshButton->setImage(ui::Image::named("mine_auth_refresh"), ui::ControlStateNormal);
    addSubview(refreshButton);

    agreeButton = makeButton(kAgreeTag);
    agreeButton->setImage(ui::Image::named("mine_register_unagree"), ui::ControlStateNormal);
    agreeButton->setImage(ui::Image::named("mine_register_agree"), ui::ControlStateSelected);
    // The tick box starts selected, so the agreement counts as accepted until the user taps it
    // off. The controller's pre-submit check reads this selected state.
    agreeButton->setSelected(true);
    addSubview(agreeButton);

    // The agreement label and the title button use the same font that addContraintsForSubViews
    // measures them with, so the measured widths match what is drawn.
    const ui::Font small = ui::Font::system(smallFontSize());
    orvelAgreement = std::make_shared<ui::Label>();
    orvelAgreement->setTextAlignment(ui::TextAlignment::Left);
    orvelAgreement->setFont(small);
    orvelAgreement->setTextColor(AccountStyle::waitingGrey());
    orvelAgreement->setText(kAgreementWords);
    addSubview(orvelAgreement);

    protocolButton = makeButton(kProtocolTag);
    protocolButton->setTitle(kAgreementTitle, ui::ControlStateNormal);
    protocolButton->setTitleColor(AccountStyle::rgb(42, 144, 215), ui::ControlStateNormal);
    protocolButton->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    protocolButton->titleLabel()->setFont(small);
    addSubview(protocolButton);

    // The wide button comes from AccountForms rather than makeButton, so its tag and touch-up
    // target are wired here by hand with kNextTag.
    nextButton =
        AccountForms::makeWideButton("获取短信验证码", AccountStyle::fieldFontSize(), AccountStyle::activeRed());
    nextButton->setTag(kNextTag);
    nextButton->addTarget([raw](ui::Control&) { static_cast<OVRegisterView*>(raw)->orvelButtonAction(kNextTag); },
                          ui::ControlEventTouchUpInside);
    addSubview(nextButton);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(AccountStyle::lineColor());
    addSubview(lineView);
}

void OVRegisterView::updateConstraints()
{
    ui::View::updateConstraints();
    // m_constrained keeps the constraints to a single set: later passes call only the base
    // implementation and add nothing.
    if (!m_constrained) {
        m_constrained = true;
        addContraintsForSubViews();
    }
}

// Lays out a vertical chain from the form's top: the number, password and captcha rows, each
// rowHeight tall, then the hairline under the captcha row, the tick box, and the wide button under
// the tick. With a rowHeight of 50, the rows start at 0, 50 and 100 and the hairline at 150.
void OVRegisterView::addContraintsForSubViews()
{
    using AccountStyle::metric;
    const double rowHeight = metric("Mine_login_tfHg");
    const double margin = metric("Mine_login_lrspace");
    auto& v = *this;
    numTextField->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(v);
        make.top.equalTo(v);
        make.right.equalTo(v);
        make.height.equalTo(rowHeight);
    });
    pwdTwxtField->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(v);
        make.right.equalTo(v);
        make.top.equalTo(numTextField->bottomAnchor());
        make.height.equalTo(rowHeight);
    });
    autorTextField->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(v);
        make.top.equalTo(pwdTwxtField->bottomAnchor());
        // The captcha field stops short of the right edge by a metric. This leaves room for the
        // refresh button and the captcha picture, which are placed right to left from the margin
        // on the field's centre line.
        make.right.equalTo(v).offset(-metric("Mine_login_authtfrg"));
        make.height.equalTo(rowHeight);
    });
    refreshButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(v).offset(-margin);
        make.centerY.equalTo(autorTextField->centerYAnchor());
        make.width.equalTo(metric("Mine_login_refreshWH"));
        make.height.equalTo(metric("Mine_login_refreshWH"));
    });
    authorButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(refreshButton->leftAnchor()).offset(-metric("Mine_login_autherlf"));
        make.centerY.equalTo(autorTextField->centerYAnchor());
        make.width.equalTo(metric("Mine_login_autherwd"));
        make.height.equalTo(metric("Mine_login_autherhg"));
    });
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(v);
        make.right.equalTo(v);
        make.top.equalTo(autorTextField->bottomAnchor());
        make.height.equalTo(AccountStyle::hairline());
    });
    const double tick = metric("Mine_regiser_agreeWH");
    agreeButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(v).offset(margin);
        make.top.equalTo(lineView->bottomAnchor()).offset(metric("Mine_regiser_agreetop"));
        make.width.equalTo(tick);
        make.height.equalTo(tick);
    });
    // The words and the title are sized to their text once, here.
    const ui::Font small = ui::Font::system(smallFontSize());
    // Rounded up so the label is never a fraction narrower than its text; for example, a measured
    // 97.3 becomes 98. The title button to its right is sized the same way from its own measured
    // width and height.
    const double wordsWidth = std::ceil(StringFormat::sizeWithStringFont(kAgreementWords, small).width);
    orvelAgreement->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(agreeButton->rightAnchor()).offset(metric("Mine_regiser_textLf"));
        make.centerY.equalTo(agreeButton->centerYAnchor());
        make.width.equalTo(wordsWidth);
        make.height.equalTo(smallFontSize());
    });
    const ui::Size title = StringFormat::sizeWithStringFont(kAgreementTitle, small);
    protocolButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(orvelAgreement->rightAnchor());
        make.centerY.equalTo(agreeButton->centerYAnchor());
        make.width.equalTo(std::ceil(title.width));
        make.height.equalTo(std::ceil(title.height));
    });
    nextButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(v).offset(margin);
        make.top.equalTo(agreeButton->bottomAnchor()).offset(metric("Mine_login_lgbuttop"));
        make.right.equalTo(v).offset(-margin);
        make.height.equalTo(metric("Mine_login_buthg"));
    });
}

void OVRegisterView::orvelButtonAction(long tag)
{
    // The delegate is held weakly; once it is gone, the tap is dropped without effect.
    if (auto listener = delegate.lock())
        listener->doActionWithTag(tag, *this);
}

void OVRegisterView::textFieldResignFirstResponse()
{
    // Only a row that currently holds the keyboard is asked to resign; the others are left alone.
    for (const auto& row : {numTextField, pwdTwxtField, autorTextField}) {
        if (row->textField->isFirstResponder())
            row->textField->resignFirstResponder();
    }
}

void OVRegisterView::nextInput()
{
    autorTextField->textField->becomeFirstResponder();
}

void OVRegisterView::colseKeybord()
{
    autorTextField->textField->resignFirstResponder();
}

void OVRegisterView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    // The base handler runs first. Then the first touch whose location falls inside the frame
    // clears the keyboard and the loop stops, so the keyboard is cleared at most once per call.
    ui::View::touchesEnded(touches, event);
    for (const auto& touch : touches) {
        if (frame().contains(touch->locationInView(this))) {
            textFieldResignFirstResponse();
            break;
        }
    }
}
