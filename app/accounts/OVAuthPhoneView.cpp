/*
 * Builds the SMS-code form as a plain view. The constructor creates all the subviews, and the
 * first constraint pass lays them out once, guarded by m_constrained. The controller drives the
 * form through setPhoneNumber, which rebuilds the attributed notice line, and through setTbtTitle,
 * which passes countdown titles to the shared button styling only when the title changes. Touches
 * on the form only end editing.
 */
#include "app/accounts/OVAuthPhoneView.h"

#include "app/accounts/AccountForms.h"
#include "app/accounts/AccountStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

// "验证码已发送到:" is eight characters; the blank and the number follow.
constexpr const char* kNoticePrefix = "验证码已发送到: ";
// Used in createAttributedStringByString both as the start of the red range and as the length the
// text must exceed before any colour is applied.
constexpr size_t kNumberStart = 8;

} // namespace

double OVAuthPhoneView::timeFontSize()
{
    // Only the three-times mode gets the larger 12-point title.
    return AccountStyle::isThreeTimesScreen() ? 12 : 11;
}

OVAuthPhoneView::OVAuthPhoneView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    // Subviews are created before constraints are requested, so each one is already in the tree
    // when addConstraintsForSubViews refers to it.
    initSubViews();
    // The constraints name the form itself, so they are made in its first constraint pass.
    setNeedsUpdateConstraints();
}

void OVAuthPhoneView::initSubViews()
{
    const ui::Font font = AccountStyle::fieldFont();
    phoneLabel = std::make_shared<ui::Label>();
    phoneLabel->setFont(font);
    phoneLabel->setTextColor(AccountStyle::bodyText());
    phoneLabel->setTextAlignment(ui::TextAlignment::Left);
    addSubview(phoneLabel);

    bgView = std::make_shared<ui::View>();
    // Uses the same radius rule as the wide buttons, so the frame and the finish button share
    // rounded ends.
    bgView->setCornerRadius(AccountStyle::metric("Mine_login_buthg") / 2);
    bgView->setBorderColor(AccountStyle::lineColor());
    bgView->setBorderWidth(AccountStyle::hairline());
    bgView->setClipsToBounds(true);
    addSubview(bgView);

    authField = std::make_shared<ui::TextField>();
    authField->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
    authField->setTextColor(AccountStyle::bodyText());
    authField->setFont(font);
    authField->setPlaceholder("请输入验证码");
    authField->setBorderStyle(ui::TextBorderStyle::None);
    authField->setTextAlignment(ui::TextAlignment::Left);
    authField->setBackgroundColor(ui::Color::clear());
    authField->setKeyboardType(ui::KeyboardType::EmailAddress);
    authField->setKeyboardAppearance(ui::KeyboardAppearance::Default);
    authField->setReturnKeyType(ui::ReturnKeyType::Done);
    authField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    authField->setAutocorrectionType(ui::AutocorrectionType::No);
    authField->setAutocapitalizationType(ui::AutocapitalizationType::None);
    // The Done key stays disabled until the field has text.
    authField->setEnablesReturnKeyAutomatically(true);
    addSubview(authField);

    // Built counting: the screen's countdown starts as the form appears.
    timeButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    timeButton->titleLabel()->setFont(ui::Font::system(timeFontSize()));
    timeButton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    timeButton->setTitle("60秒后重试", ui::ControlStateNormal);
    timeButton->setUserInteractionEnabled(false);
    timeButton->setBackgroundColor(AccountStyle::waitingGrey());
    timeButton->setCornerRadius(AccountStyle::metric("Mine_auth_tbthg") / 2);
    timeButton->setClipsToBounds(true);
    addSubview(timeButton);

    finishButton = AccountForms::makeWideButton("完成注册", AccountStyle::fieldFontSize(), AccountStyle::activeRed());
    addSubview(finishButton);
}

void OVAuthPhoneView::updateConstraints()
{
    ui::View::updateConstraints();
    // Later constraint passes skip this block; making the constraints again on every pass would
    // stack duplicates.
    if (!m_constrained) {
        m_constrained = true;
        addConstraintsForSubViews();
    }
}

void OVAuthPhoneView::addConstraintsForSubViews()
{
    using AccountStyle::metric;
    const double margin = metric("Mine_login_lrspace");
    const double space = metric("Mine_auth_tbtsp");
    auto& f = *this;
    phoneLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        // The label starts at twice the side margin and ends at the same "Mine_auth_textLf" inset
        // that the code field uses on its left. Its height equals the font size in points.
        make.top.equalTo(f).offset(metric("Mine_auth_texttop"));
        make.left.equalTo(f).offset(2 * margin);
        make.right.equalTo(f).offset(-metric("Mine_auth_textLf"));
        make.height.equalTo(AccountStyle::fieldFontSize());
    });
    bgView->makeConstraints([&](ui::ConstraintMaker& make) {
        // Every control below anchors to bgView, so moving this frame moves the field, the time
        // button and the finish button with it.
        make.top.equalTo(phoneLabel->bottomAnchor()).offset(margin);
        make.left.equalTo(f).offset(margin);
        make.right.equalTo(f).offset(-margin);
        make.height.equalTo(metric("Mine_login_buthg"));
    });
    timeButton->makeConstraints([&](ui::ConstraintMaker& make) {
        // The time button is placed by a top offset, not centred, so the "Mine_auth_tbtsp" metric
        // alone sets its vertical position inside the frame.
        make.right.equalTo(bgView->rightAnchor()).offset(-space);
        make.top.equalTo(bgView->topAnchor()).offset(space);
        make.height.equalTo(metric("Mine_auth_tbthg"));
        make.width.equalTo(metric("Mine_auth_tbtwd"));
    });
    authField->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(bgView->topAnchor());
        make.bottom.equalTo(bgView->bottomAnchor());
        make.left.equalTo(f).offset(metric("Mine_auth_textLf"));
        // The field's right edge stops one space before the time button, so typed text and the
        // clear button never run under it.
        make.right.equalTo(timeButton->leftAnchor()).offset(-space);
    });
    finishButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bgView->leftAnchor());
        make.right.equalTo(bgView->rightAnchor());
        // The offset is measured from the frame's top, not its bottom. "Mine_auth_bttop" must
        // therefore be at least the frame height, "Mine_login_buthg", or the two overlap.
        make.top.equalTo(bgView->topAnchor()).offset(metric("Mine_auth_bttop"));
        make.height.equalTo(metric("Mine_login_buthg"));
    });
}

ui::AttributedString OVAuthPhoneView::createAttributedStringByString(const std::string& number)
{
    // The notice is the fixed prefix followed by the number as given; an empty number leaves only
    // the prefix.
    ui::AttributedString text(kNoticePrefix + number);
    const ui::TextRange whole{0, text.length()};
    text.setFont(whole, AccountStyle::fieldFont());
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Center;
    paragraph.lineSpacing = 10;
    // The minimum and maximum line heights are both 33, so each line is clamped to 33 points
    // whatever the multiple produces.
    paragraph.lineHeightMultiple = 33;
    paragraph.minimumLineHeight = 33;
    paragraph.maximumLineHeight = 33;
    text.setParagraphStyle(whole, paragraph);
    // The blank and the number, however long the number is.
    if (text.length() > kNumberStart)
        text.setColor({kNumberStart, text.length() - kNumberStart}, AccountStyle::activeRed());
    return text;
}

void OVAuthPhoneView::setPhoneNumber(const std::string& number)
{
    // The number is stored before the label is rebuilt, so phoneNumber() always matches the line
    // on screen.
    m_phoneNumber = number;
    phoneLabel->setAttributedText(createAttributedStringByString(number));
}

void OVAuthPhoneView::setTbtTitle(const std::optional<std::string>& title)
{
    // Equal titles, including two std::nullopt values, are dropped, so the button is restyled only
    // when its text actually changes.
    if (title == m_tbtTitle)
        return;
    m_tbtTitle = title;
    AccountForms::setCountdownLook(*timeButton, title);
}

void OVAuthPhoneView::touchesEnded(const ui::TouchSet&, const ui::Event&)
{
    // Not passed on: a touch on the form only closes the keyboard.
    if (authField->isFirstResponder())
        authField->resignFirstResponder();
}
