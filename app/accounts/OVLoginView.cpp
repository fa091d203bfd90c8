/*
 * Builds the login form as a scroll view whose single contentView holds every control, and lays
 * them out with constraints rebuilt on each constraint pass. The three init methods create the
 * controls once in the constructor, and the three constraint methods run from updateConstraints on
 * every pass. m_isShowAuthor is the one piece of layout state; setIsShowAuthor changes it and asks
 * for a new pass, which moves the login button below either the password or the captcha row. Taps
 * reach the delegate as tags through report, which first closes the keyboard. layoutSubviews
 * copies the content view's laid-out size into the scroll content size so the form can scroll.
 */
#include "app/accounts/OVLoginView.h"

#include <cmath>

#include "app/accounts/AccountStyle.h"
#include "app/accounts/OVImgTextView.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "platform/base/Settings.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "platform/ui/gfx/Image.h"

namespace {

// Used both as the button's title and for measuring its width in orvelLoginViewsConstraints, so
// the measured width always matches the drawn text.
constexpr const char* kForgetTitle = "忘记密码";

} // namespace

// Builds the form through make_shared, so the static_pointer_cast has an owning pointer to hand to
// setDelegate; the form is its own scroll delegate so scrollViewWillBeginDragging reaches it.
std::shared_ptr<OVLoginView> OVLoginView::initWithFrame(const ui::Rect& frame)
{
    auto form = std::make_shared<OVLoginView>(frame);
    form->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(form));
    return form;
}

OVLoginView::OVLoginView(const ui::Rect& frame)
    : ui::ScrollView(frame)
{
    setBounces(false);
    // contentView must exist before the init methods run, because each of them adds its controls
    // to it.
    contentView = std::make_shared<ui::View>();
    contentView->setBackgroundColor(ui::Color::clear());
    addSubview(contentView);
    initOtherPlatformView();
    initMiddleViews();
    initOrvelLoginViews();
    // Controls are only created above; this marks the view so the first constraint pass positions
    // them.
    setNeedsUpdateConstraints();
}

double OVLoginView::forgetFontSize()
{
    // Also used as the forgotten-password button's height, so button height and font size change
    // together.
    return AccountStyle::isThreeTimesScreen() ? 12 : 11;
}

// Makes one social-network tile, adds it to contentView and wires a tap to report(tag); the raw
// pointer is captured so the closure does not hold a shared_ptr back to the form.
std::shared_ptr<OVImgTextView> OVLoginView::makeTile(const std::string& title, const std::string& picture, long tag)
{
    auto tile = std::make_shared<OVImgTextView>();
    tile->setBackgroundColor(ui::Color::clear());
    tile->setFontSize(13);
    tile->setImgWh(AccountStyle::metric("Mine_login_iconWH"));
    tile->setTitleString(title);
    tile->setImgUrl(picture);
    tile->setTag(tag);
    ui::View* raw = this;
    auto tap = std::make_shared<ui::TapGestureRecognizer>([raw, tag](ui::GestureRecognizer&) {
        // The recogniser lives in the form's tree, so the form is there when it fires.
        static_cast<OVLoginView*>(raw)->report(tag);
    });
    tile->addGestureRecognizer(tap);
    contentView->addSubview(tile);
    return tile;
}

// Builds a titled input row with ASCII keyboard and Done key; unlike makeTile, it does not add the
// row to contentView, so each caller does that itself.
std::shared_ptr<RegisterTextFieldView> OVLoginView::makeRow(const std::string& title, const std::string& placeholder)
{
    auto row = std::make_shared<RegisterTextFieldView>();
    row->getRegisterLeftTitle(title, placeholder);
    auto& field = *row->textField;
    field.setKeyboardType(ui::KeyboardType::ASCIICapable);
    field.setReturnKeyType(ui::ReturnKeyType::Done);
    field.setKeyboardAppearance(ui::KeyboardAppearance::Default);
    field.setFont(AccountStyle::fieldFont());
    return row;
}

void OVLoginView::initOtherPlatformView()
{
    // The tag passed here is what report hands the delegate when the tile is tapped.
    wxLoginButton = makeTile("微信账号登录", "mine_login_weixin", kWeChatTag);
    qqLoginButton = makeTile("QQ账号登录", "mine_login_qq", kQQTag);
    sinaLoginButton = makeTile("新浪微博登录", "mine_login_sina", kSinaTag);
}

void OVLoginView::initMiddleViews()
{
    orvelLoginLabel = std::make_shared<ui::Label>();
    orvelLoginLabel->setFont(ui::Font::system(14));
    orvelLoginLabel->setTextColor(AccountStyle::bodyText());
    orvelLoginLabel->setTextAlignment(ui::TextAlignment::Left);
    orvelLoginLabel->setText("澜屿通行证登录");
    contentView->addSubview(orvelLoginLabel);

    separLine = std::make_shared<ui::View>();
    separLine->setBackgroundColor(AccountStyle::lineColor());
    contentView->addSubview(separLine);
}

void OVLoginView::initOrvelLoginViews()
{
    ui::View* raw = this;
    // Shared by the four buttons below; each tap reports the tapped control's own tag, so the tag
    // set on a button decides which action the delegate takes.
    auto buttonAction = [raw](ui::Control& control) { static_cast<OVLoginView*>(raw)->report(control.tag()); };

    accountTextField = makeRow("账号", "请输入手机号");
    // Prefills the account with the value the controller saves after a successful login; an empty
    // or absent value leaves the placeholder showing.
    const std::string lastAccount = base::Settings::standard().getString("lastLoginerAccount");
    if (!lastAccount.empty())
        accountTextField->textField->setText(lastAccount);
    contentView->addSubview(accountTextField);

    autorTextField = makeRow("验证码", "请输入验证码");
    // Pressing return in the captcha field closes only that field's keyboard.
    autorTextField->textField->addTarget([raw](ui::Control&) { static_cast<OVLoginView*>(raw)->colseKeybord(); },
                                         ui::ControlEventEditingDidEndOnExit);
    autorTextField->lineView->setHidden(true);
    // The captcha row, picture and refresh buttons start hidden; orvelLoginViewsConstraints
    // unhides them once m_isShowAuthor is true.
    autorTextField->setHidden(true);
    contentView->addSubview(autorTextField);

    authorButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    authorButton->setTag(kCaptchaPictureTag);
    authorButton->setBackgroundColor(AccountStyle::waitingGrey());
    authorButton->addTarget(buttonAction, ui::ControlEventTouchUpInside);
    authorButton->setHidden(true);
    contentView->addSubview(authorButton);

    refreshButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    refreshButton->setTag(kCaptchaRefreshTag);
    refreshButton->setImage(ui::Image::named("mine_auth_refresh"), ui::ControlStateNormal);
    refreshButton->addTarget(buttonAction, ui::ControlEventTouchUpInside);
    refreshButton->setHidden(true);
    contentView->addSubview(refreshButton);

    secretTextField = makeRow("密码", "请输入密码");
    secretTextField->textField->setSecureTextEntry(true);
    contentView->addSubview(secretTextField);

    authLineView = std::make_shared<ui::View>();
    authLineView->setBackgroundColor(AccountStyle::lineColor());
    contentView->addSubview(authLineView);

    loginButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    loginButton->setTitle("登 录", ui::ControlStateNormal);
    loginButton->titleLabel()->setFont(AccountStyle::fieldFont());
    loginButton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    loginButton->setContentEdgeInsets(ui::EdgeInsets{1.5, 0, 0, 0});
    loginButton->setTag(kLoginTag);
    // Half the button's height, which the constraints set from the same metric, rounds the ends
    // into a pill shape; clipsToBounds clips the background image to it.
    loginButton->setCornerRadius(AccountStyle::metric("Mine_login_buthg") / 2);
    loginButton->setClipsToBounds(true);
    loginButton->setBackgroundImage(GeneralUtils::createImageWithColor(AccountStyle::disabledGrey()),
                                    ui::ControlStateNormal);
    // The button starts grey and ignores taps; the controller enables it once the required fields
    // are filled.
    loginButton->setUserInteractionEnabled(false);
    loginButton->addTarget(buttonAction, ui::ControlEventTouchUpInside);
    contentView->addSubview(loginButton);

    forgetPWButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    forgetPWButton->setBackgroundColor(ui::Color::clear());
    forgetPWButton->setTitle(kForgetTitle, ui::ControlStateNormal);
    forgetPWButton->titleLabel()->setFont(ui::Font::system(forgetFontSize()));
    forgetPWButton->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    forgetPWButton->setTitleColor(AccountStyle::waitingGrey(), ui::ControlStateNormal);
    forgetPWButton->setTag(kForgetPasswordTag);
    forgetPWButton->addTarget(buttonAction, ui::ControlEventTouchUpInside);
    contentView->addSubview(forgetPWButton);
}

void OVLoginView::setIsShowAuthor(bool show)
{
    // Returning on an unchanged value keeps repeated calls from asking for extra constraint passes
    // or bumping the counter.
    if (show == m_isShowAuthor)
        return;
    m_isShowAuthor = show;
    askForConstraintPass();
}

// Marks both the scroll view and contentView for constraints and layout, so updateConstraints and
// then layoutSubviews run again.
void OVLoginView::askForConstraintPass()
{
    ++m_passesAsked;
    setNeedsUpdateConstraints();
    contentView->setNeedsUpdateConstraints();
    setNeedsLayout();
}

// Every group uses remakeConstraints, so each pass replaces the controls' earlier constraints
// instead of adding duplicates.
void OVLoginView::updateConstraints()
{
    ui::ScrollView::updateConstraints();
    otherPlatformViewConstraints();
    middleViewsConstraints();
    orvelLoginViewsConstraints();
}

// QQ is centred at the top; WeChat sits one gap to its left and Sina one gap to its right, all
// three square tiles of the same size.
void OVLoginView::otherPlatformViewConstraints()
{
    const double zone = AccountStyle::metric("Mine_login_thirdzone");
    const double space = AccountStyle::metric("Mine_login_iconspace");
    auto& c = *contentView;
    qqLoginButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(c).offset(AccountStyle::metric("Mine_login_icontop"));
        make.centerX.equalTo(c);
        make.width.equalTo(zone);
        make.height.equalTo(zone);
    });
    wxLoginButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(qqLoginButton->topAnchor());
        make.right.equalTo(qqLoginButton->leftAnchor()).offset(-space);
        make.width.equalTo(zone);
        make.height.equalTo(zone);
    });
    sinaLoginButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(qqLoginButton->topAnchor());
        make.left.equalTo(qqLoginButton->rightAnchor()).offset(space);
        make.width.equalTo(zone);
        make.height.equalTo(zone);
    });
}

// The heading's top is measured from contentView's top, independent of the tiles, and the hairline
// separator follows under it at full width.
void OVLoginView::middleViewsConstraints()
{
    auto& c = *contentView;
    orvelLoginLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(c).offset(AccountStyle::metric("Mine_login_iconnabtspace"));
        make.left.equalTo(c).offset(AccountStyle::metric("Mine_login_lrspace"));
        make.right.equalTo(c);
        make.height.equalTo(14);
    });
    separLine->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(orvelLoginLabel->bottomAnchor()).offset(AccountStyle::metric("Mine_login_namebtlineTop"));
        make.left.equalTo(c);
        make.right.equalTo(c);
        make.height.equalTo(AccountStyle::hairline());
    });
}

// Ties contentView to the scroll view's width, so there is no sideways scroll, and its bottom to
// the forgotten-password button plus 20. The content height therefore grows when the captcha row
// is shown.
void OVLoginView::orvelLoginViewsConstraints()
{
    auto& c = *contentView;
    const double rowHeight = AccountStyle::metric("Mine_login_tfHg");
    const double margin = AccountStyle::metric("Mine_login_lrspace");
    contentView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.top.equalTo(*this);
        make.width.equalTo(*this);
        make.bottom.equalTo(forgetPWButton->bottomAnchor()).offset(20);
    });
    accountTextField->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(separLine->bottomAnchor());
        make.left.equalTo(c);
        make.right.equalTo(c);
        make.height.equalTo(rowHeight);
    });
    secretTextField->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(accountTextField->bottomAnchor());
        make.left.equalTo(c);
        make.right.equalTo(c);
        make.height.equalTo(rowHeight);
    });
    // The captcha row goes directly under the password row and is narrower by Mine_login_authtfrg,
    // leaving room on the right for the picture and refresh buttons, which are centred on its
    // vertical middle.
    if (m_isShowAuthor) {
        autorTextField->setHidden(false);
        authorButton->setHidden(false);
        refreshButton->setHidden(false);
        autorTextField->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.top.equalTo(secretTextField->bottomAnchor());
            make.left.equalTo(c);
            make.right.equalTo(c).offset(-AccountStyle::metric("Mine_login_authtfrg"));
            make.height.equalTo(rowHeight);
        });
        refreshButton->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.right.equalTo(accountTextField->rightAnchor()).offset(-margin);
            make.centerY.equalTo(autorTextField->centerYAnchor());
            make.width.equalTo(AccountStyle::metric("Mine_login_refreshWH"));
            make.height.equalTo(AccountStyle::metric("Mine_login_refreshWH"));
        });
        authorButton->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.right.equalTo(refreshButton->leftAnchor()).offset(-AccountStyle::metric("Mine_login_autherlf"));
            make.centerY.equalTo(autorTextField->centerYAnchor());
            make.width.equalTo(AccountStyle::metric("Mine_login_autherwd"));
            make.height.equalTo(AccountStyle::metric("Mine_login_autherhg"));
        });
        authLineView->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(c);
            make.right.equalTo(c);
            make.top.equalTo(autorTextField->bottomAnchor());
            make.height.equalTo(AccountStyle::hairline());
        });
    }
    // The login button hangs below the lowest visible input row: the captcha row when shown, else
    // the password row.
    auto& above = m_isShowAuthor ? autorTextField : secretTextField;
    loginButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(c).offset(margin);
        make.right.equalTo(c).offset(-margin);
        make.top.equalTo(above->bottomAnchor()).offset(AccountStyle::metric("Mine_login_lgbuttop"));
        make.height.equalTo(AccountStyle::metric("Mine_login_buthg"));
    });
    const ui::Font forgetFont = ui::Font::system(forgetFontSize());
    // The title's measured width rounded up plus 20 of padding; a text width of 44.6 gives 45 + 20
    // = 65.
    const double forgetWidth = std::ceil(StringFormat::sizeWithStringFont(kForgetTitle, forgetFont).width) + 20;
    forgetPWButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(c);
        make.top.equalTo(loginButton->bottomAnchor()).offset(AccountStyle::metric("Mine_login_fgTop"));
        make.width.equalTo(forgetWidth);
        make.height.equalTo(forgetFontSize());
    });
}

// After the base layout, contentView's frame reflects the constraints, and its size becomes the
// scroll content size; the comparison avoids resetting an unchanged size on every pass.
void OVLoginView::layoutSubviews()
{
    ui::ScrollView::layoutSubviews();
    const ui::Size size = contentView->frame().size;
    if (contentSize().width != size.width || contentSize().height != size.height)
        setContentSize(size);
}

// The keyboard is closed before the delegate runs; if the delegate has gone, the weak pointer
// fails to lock and the tap is dropped.
void OVLoginView::report(long tag)
{
    resignTextFieldFirstResponser();
    if (auto delegate = orvelLoginDelegate.lock())
        delegate->orvelLoginView(*this, tag);
}

void OVLoginView::resignTextFieldFirstResponser()
{
    // Covers the captcha row too, even while it is hidden.
    for (const auto& row : {accountTextField, secretTextField, autorTextField}) {
        if (row->textField->isFirstResponder())
            row->textField->resignFirstResponder();
    }
}

void OVLoginView::colseKeybord()
{
    autorTextField->textField->resignFirstResponder();
}

// The base handling runs first; the first touch that passes the frame check closes the keyboard,
// and break stops further checks.
void OVLoginView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    ui::ScrollView::touchesEnded(touches, event);
    for (const auto& touch : touches) {
        if (frame().contains(touch->locationInView(this))) {
            resignTextFieldFirstResponser();
            break;
        }
    }
}

// A drag closes the keyboard and jumps the offset back to the top without animation, undoing any
// shift the controller made for the keyboard.
void OVLoginView::scrollViewWillBeginDragging(ui::ScrollView&)
{
    resignTextFieldFirstResponser();
    setContentOffset(ui::Point{0, 0}, false);
}
