/*
 * Builds and runs the feedback form inside a scroll view. setUp lays out the text view with its
 * remaining-count label, then the contact field, a caption and the QQ group button, each placed
 * below the frame of the block before it, so the layout calls must run in that order. The view is
 * the delegate of its own text view and text field: each edit updates the counter and tells the
 * screen whether there is text to submit. rightButtonClick disables the sender, checks the text
 * and contact, shows a HUD and sends the feedback. It enables the sender again on every early
 * return and on failure. isFirst stays true while the placeholder text still fills the text view.
 */
#include "app/mine/FeedBackView.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ScreenMode.h"
#include "app/mine/MineStyle.h"
#include "app/model/ModelResources.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TopMessage.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// Action log event sent on every submit tap, before any check runs.
constexpr ActionLogEventType kSubmitEvent = 62;
// Set as the text view's real text in grey rather than as a placeholder property; the first edit
// clears it, and until then isFirst makes submission treat the form as empty.
constexpr const char* kPlaceholder = " 输入您的吐槽意见~";

// Scales a design value to the current screen through GeneralUtils; most layout constants below
// pass through it.
double S(double value)
{
    return GeneralUtils::autoSaleUIWithValue(value, 0, true);
}

// Shared form font: 15 pt on three-times screens (MineStyle::isPlus), 14 pt otherwise.
ui::Font formFont()
{
    return GeneralUtils::getSystemFontWith(MineStyle::isPlus() ? 15 : 14, false);
}

std::string configValue(const char* key)
{
    // Loaded on the first call and then cached; a missing list or a root that is not an object
    // yields an empty string for every key.
    static const std::optional<base::Value> config = ModelResources::propertyList("FeedbackConfig");
    if (!config || !config->is_object())
        return {};
    const base::Value* value = base::find(*config, key);
    // A value that is not a string also gives an empty string, so callers can't tell a missing key
    // from a mistyped one.
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// ASCII letters only; every byte of a multibyte UTF-8 character fails this test and isDigit, so
// the contact validators reject any non-ASCII text.
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Returns true for an empty view, so callers must check length or emptiness themselves.
bool allOf(std::string_view text, bool (*test)(char))
{
    for (char c : text)
        if (!test(c))
            return false;
    return true;
}

} // namespace

FeedBackView::FeedBackView(const ui::Rect& frame)
    : ui::ScrollView(frame)
{
    // Content height is the long screen side minus 20, whatever frame is passed in; bouncing is
    // off so the form does not rubber-band.
    setContentSize(ui::Size{MineStyle::screenWidth(), MineStyle::screenHeight() - 20});
    setBounces(false);
    setBackgroundColor(ui::Color::clear());
}

void FeedBackView::setUp()
{
    // Order matters: the contact row is placed from the text view's frame, the caption from the
    // contact field's frame, and the QQ button from the caption's frame.
    setFeedBackLayOut();
    setContactLayOut();
    setOtherFeedBackLayOut();
    setQQLayOut();
}

std::string FeedBackView::qqGroupNumber()
{
    return configValue("QQGroupNumber");
}

std::string FeedBackView::qqGroupKey()
{
    return configValue("QQGroupKey");
}

void FeedBackView::setFeedBackLayOut()
{
    // The owning pointer is taken only so the text view can get a weak delegate reference to the
    // form.
    auto self = std::static_pointer_cast<FeedBackView>(shared_from_this());
    feedBackTextView_ = std::make_shared<ui::TextView>(ui::Rect(S(42), S(42), S(1158), S(480)));
    feedBackTextView_->setTag(kTextTag);
    feedBackTextView_->setBackgroundColor(ui::Color::white());
    // The grey colour marks the placeholder; textViewDidBeginEditing switches to the main text
    // colour when it clears it.
    feedBackTextView_->setTextColor(MineStyle::rgb(204, 204, 204));
    feedBackTextView_->setFont(formFont());
    feedBackTextView_->setKeyboardType(ui::KeyboardType::Default);
    feedBackTextView_->setReturnKeyType(ui::ReturnKeyType::Done);
    feedBackTextView_->setKeyboardAppearance(ui::KeyboardAppearance::Dark);
    feedBackTextView_->setBorderColor(MineStyle::hairlineColor());
    feedBackTextView_->setBorderWidth(MineStyle::hairline());
    feedBackTextView_->setCornerRadius(2);
    // The bottom inset of 10 leaves room under the last line; textViewDidChange subtracts it when
    // deciding whether to scroll the caret into view.
    feedBackTextView_->setContentInset(ui::EdgeInsets{0, 0, 10, 0});
    feedBackTextView_->setText(kPlaceholder);
    feedBackTextView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
    addSubview(feedBackTextView_);

    countWordLabel = std::make_shared<ui::Label>();
    // Starts at the kMaxWords value; textViewDidChange rewrites it with the remaining count.
    countWordLabel->setText("500");
    countWordLabel->setFont(ui::Font::system(10));
    countWordLabel->setBackgroundColor(ui::Color::clear());
    countWordLabel->setTextAlignment(ui::TextAlignment::Right);
    countWordLabel->setTextColor(MineStyle::rgb(204, 204, 204));
    const ui::Rect text = feedBackTextView_->frame();
    // The label is as tall as its font size (10 pt). With the frame below, its bottom sits S(12)
    // above the text view's bottom, and the right-aligned text ends S(12) short of the text view's
    // right edge.
    const double height = countWordLabel->font().pointSize();
    // The counter sits over the text view's lower right corner, in the form.
    countWordLabel->setFrame(ui::Rect(text.minX(), text.maxY() - S(12) - height, text.width() - S(12), height));
    addSubview(countWordLabel);
}

void FeedBackView::setContactLayOut()
{
    auto self = std::static_pointer_cast<FeedBackView>(shared_from_this());
    const ui::Rect text = feedBackTextView_->frame();
    contactLabel = std::make_shared<ui::Label>();
    contactLabel->setText("联系方式:");
    contactLabel->setFont(formFont());
    contactLabel->setBackgroundColor(ui::Color::clear());
    contactLabel->setTextAlignment(ui::TextAlignment::Left);
    contactLabel->setTextColor(MineStyle::secondaryText());
    // Natural single-line width, rounded up so the text is not cut; the 1e4 fit size just means
    // unbounded.
    const double labelWidth = std::ceil(contactLabel->sizeThatFits(ui::Size{1e4, 1e4}).width);
    // Placed S(42) below the text view; its height S(132) matches the field, so both share one
    // row.
    contactLabel->setFrame(ui::Rect(S(42), text.maxY() + S(42), labelWidth, S(132)));
    addSubview(contactLabel);

    contactTextField_ = std::make_shared<ui::TextField>();
    contactTextField_->setTag(kContactTag);
    contactTextField_->setBackgroundColor(ui::Color::white());
    contactTextField_->setTextColor(MineStyle::mainText());
    contactTextField_->setFont(formFont());
    contactTextField_->setPlaceholder("Email、QQ或手机号");
    contactTextField_->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
    contactTextField_->setKeyboardType(ui::KeyboardType::EmailAddress);
    contactTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
    contactTextField_->setKeyboardAppearance(ui::KeyboardAppearance::Dark);
    // An empty 10-point left view pads the typed text away from the border; Always keeps that
    // padding while editing and while empty.
    contactTextField_->setLeftView(std::make_shared<ui::View>(ui::Rect(0, 0, 10, S(132))));
    contactTextField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    contactTextField_->setBorderColor(MineStyle::hairlineColor());
    contactTextField_->setBorderWidth(MineStyle::hairline());
    contactTextField_->setCornerRadius(2);
    const double left = contactLabel->frame().maxX() + S(30);
    // The field runs from S(30) right of the label to the text view's right edge, so both rows end
    // flush.
    contactTextField_->setFrame(ui::Rect(left, text.maxY() + S(42), text.maxX() - left, S(132)));
    contactTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    addSubview(contactTextField_);
}

void FeedBackView::setOtherFeedBackLayOut()
{
    otherLabel = std::make_shared<ui::Label>();
    otherLabel->setText("其他吐槽方式:");
    otherLabel->setFont(formFont());
    otherLabel->setTextAlignment(ui::TextAlignment::Left);
    otherLabel->setTextColor(MineStyle::secondaryText());
    // At least 200 points wide, even when the text needs less.
    const double width = std::max(200.0, std::ceil(otherLabel->sizeThatFits(ui::Size{1e4, 1e4}).width));
    otherLabel->setFrame(
        ui::Rect(S(42), contactTextField_->frame().maxY() + S(42), width, otherLabel->font().pointSize()));
    addSubview(otherLabel);
}

void FeedBackView::setQQLayOut()
{
    const double W = MineStyle::screenWidth();
    // The title carries the configured group number; an empty config leaves only the prefix.
    qqButton = commonButtonWithTitle("QQ群:  " + qqGroupNumber(), "feedback_qq");
    // The right inset is the button width (W - 2*S(42)) minus S(90) and S(21). With S(21) on the
    // left, the image is held to an S(90)-wide slot and scaled by aspect fit.
    qqButton->setImageEdgeInsets(ui::EdgeInsets{S(21), S(21), S(21), W - 2 * S(42) - S(90) - S(21)});
    // Shifts the title S(21)+S(9) right of its default place beside the image and keeps S(21)
    // clear on the right.
    qqButton->setTitleEdgeInsets(ui::EdgeInsets{0, S(21) + S(9), 0, S(21)});
    // Replaces the radius 6 set in commonButtonWithTitle, because this call runs after it.
    qqButton->setCornerRadius(2);
    qqButton->setFrame(ui::Rect(S(42), otherLabel->frame().maxY() + S(42), W - 2 * S(42), S(132)));
    addSubview(qqButton);

    accessImgqq = createImgView();
    const ui::Size size = accessImgqq->frame().size;
    const ui::Rect button = qqButton->frame();
    // The accessory icon keeps its own size and sits S(30) inside the button's right edge, centred
    // vertically. It is added to the form as a sibling over the button, not inside it.
    accessImgqq->setFrame(
        ui::Rect(button.maxX() - S(30) - size.width, button.midY() - size.height / 2, size.width, size.height));
    addSubview(accessImgqq);
}

std::shared_ptr<ui::Button> FeedBackView::commonButtonWithTitle(const std::string& title, const std::string& image)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStateNormal);
    button->setImage(ui::Image::named(image), ui::ControlStateNormal);
    button->setTitleColor(MineStyle::secondaryText(), ui::ControlStateNormal);
    button->setBackgroundColor(ui::Color::white());
    button->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    button->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Title size steps with the screen: 15 on three-times screens, 14 on the two listed pixel
    // modes, 13 otherwise.
    const auto& p = base::DeviceProfile::current();
    double size = 13;
    if (ScreenMode::isThreeTimes(p))
        size = 15;
    else if (ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001))
        size = 14;
    button->titleLabel()->setFont(ui::Font::system(size));
    button->setBorderColor(MineStyle::hairlineColor());
    button->setBorderWidth(MineStyle::hairline());
    button->setCornerRadius(6);
    button->setClipsToBounds(true);
    return button;
}

std::shared_ptr<ui::ImageView> FeedBackView::createImgView()
{
    auto view = std::make_shared<ui::ImageView>(ui::Image::named("fm_accessIcon"));
    return view;
}

void FeedBackView::textViewDidBeginEditing(ui::TextView& textView)
{
    // Only the first begin clears the text, and only for the feedback text view; later edits keep
    // the user's text.
    if (textView.tag() == kTextTag && isFirst) {
        textView.setText("");
        textView.setTextColor(MineStyle::mainText());
        isFirst = false;
    }
}

void FeedBackView::textViewDidChange(ui::TextView& textView)
{
    const ui::Rect caret = textView.caretRect();
    const ui::EdgeInsets inset = textView.contentInset();
    const ui::Point offset = textView.contentOffset();
    // overflow is how far the caret's bottom lies below the visible area, which is the offset plus
    // the height minus both insets. Example: caret bottom 250, offset 0, height 240, insets bottom
    // 10 and top 0 give 250 - 230 = 20, so the view scrolls to 27, adding a 7-point margin.
    const double overflow =
        (caret.minY() + caret.height()) - (offset.y + textView.bounds().height() - inset.bottom - inset.top);
    if (overflow > 0)
        textView.setContentOffset(ui::Point{offset.x, offset.y + overflow + 7}, true);

    // Caret scrolling applies to any text view this delegate serves; the counter applies only to
    // the feedback text view.
    if (&textView != feedBackTextView_.get())
        return;
    const long n = countWord(textView.text());
    char buffer[64];
    // Within the limit the label shows what is left, e.g. 120 counted gives 380 in grey. Past the
    // limit it turns red and reports the excess, e.g. 510 counted reports 10 over.
    if (kMaxWords - n >= 0) {
        std::snprintf(buffer, sizeof buffer, "%ld", kMaxWords - n);
        countWordLabel->setTextColor(MineStyle::rgb(175, 175, 175));
    } else {
        std::snprintf(buffer, sizeof buffer, "已超过%ld个字", n - kMaxWords);
        countWordLabel->setTextColor(MineStyle::rgb(255, 0, 0));
    }
    countWordLabel->setText(buffer);
    // Skipped while isFirst is set. After that the screen learns only whether the text is
    // non-empty, not whether it is within the limit.
    if (!isFirst)
        if (auto delegate = delegateFeedBack.lock())
            delegate->feedBackCanSubmitOrNot(!textView.text().empty());
}

bool FeedBackView::textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& replacement)
{
    // A typed return (replacement exactly "\n") dismisses the keyboard instead of inserting;
    // pasted text that contains newlines still passes.
    if (replacement == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    // Only pure insertions are screened, with no selected text replaced. checkInputEmoji matches
    // only a replacement that is exactly one four-byte character, so longer pasted strings are not
    // blocked.
    if (range.length == 0 && checkInputEmoji(replacement)) {
        ui::AlertView::make("不可以输入表情符号哦^_^", "", {}, std::string("知道了"))->show();
        return false;
    }
    return true;
}

bool FeedBackView::textFieldShouldReturn(ui::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

// Each non-ASCII character counts one unit, or two for a four-byte sequence. ASCII characters,
// spaces and tabs included, count half a unit each, rounded up over their total. Example: "ab 中"
// gives 1 + ceil(3 * 0.5) = 3.
long FeedBackView::countWord(const std::string& text)
{
    long blanks = 0, wide = 0, ascii = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        // Sequence length comes from the lead byte; a lone continuation byte (0x80–0xBF) keeps
        // length 1 and still counts one wide unit.
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        if (c < 0x80) {
            if (c == ' ' || c == '\t')
                ++blanks;
            else
                ++ascii;
        } else {
            // Outside the basic plane a character is two UTF-16 units.
            wide += length == 4 ? 2 : 1;
        }
        // Clamped so a sequence cut short at the end of the text cannot step past size().
        i += std::min(length, text.size() - i);
    }
    // Text made only of spaces and tabs counts 0; once anything else is present, blanks count half
    // like other ASCII characters.
    if (wide == 0 && ascii == 0)
        return 0;
    return wide + static_cast<long>(std::ceil(static_cast<float>(blanks + ascii) * 0.5f));
}

// "1" and ten more digits.
bool FeedBackView::CheckInputPhone(const std::string& text)
{
    // The size is checked first, so text[0] is never read on empty input.
    return text.size() == 11 && text[0] == '1' && allOf(text, isDigit);
}

// [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}, the whole text.
bool FeedBackView::CheckInputEmail(const std::string& text)
{
    // Only the first '@' splits the text; a second '@' ends up in the domain and fails its
    // character test.
    const size_t at = text.find('@');
    if (at == std::string::npos || at == 0)
        return false;
    const std::string_view local(text.data(), at);
    const std::string_view domain(text.data() + at + 1, text.size() - at - 1);
    if (!allOf(local, [](char c) {
            return isLetter(c) || isDigit(c) || std::string_view("._%+-").find(c) != std::string_view::npos;
        }))
        return false;
    if (!allOf(domain, [](char c) { return isLetter(c) || isDigit(c) || c == '.' || c == '-'; }))
        return false;
    // Tries endings of 2, 3 and 4 letters. For "b.com", length 2 fails because index 2 is not a
    // dot, and length 3 succeeds with the dot at index 1. Requiring size ≥ ending + 2 keeps at
    // least one character before the dot.
    for (size_t ending = 2; ending <= 4; ++ending) {
        if (domain.size() < ending + 2)
            break;
        const size_t dot = domain.size() - ending - 1;
        if (domain[dot] == '.' && allOf(domain.substr(dot + 1), isLetter))
            return true;
    }
    return false;
}

// 5 to 11 digits, not starting with 0.
bool FeedBackView::CheckInputQQ(const std::string& text)
{
    // The size is checked before text[0], so empty input is never indexed.
    return text.size() >= 5 && text.size() <= 11 && text[0] != '0' && allOf(text, isDigit);
}

bool FeedBackView::checkInputEmoji(const std::string& text)
{
    // One character outside the basic plane: four UTF-8 bytes, a lead byte and three
    // continuation bytes.
    if (text.size() != 4)
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    // Lead bytes F0–F4 begin four-byte sequences; any other lead is rejected here.
    if (lead < 0xF0 || lead > 0xF4)
        return false;
    for (size_t i = 1; i < 4; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return false;
    return true;
}

void FeedBackView::showHUD()
{
    // Created once and reused. Each call adds it again to the form's superview; with no superview
    // nothing is added, but show still runs.
    if (!proressHUD) {
        // Covers the screen minus 64 points, sized apart from the form's own frame.
        proressHUD =
            std::make_shared<ui::ProgressHud>(ui::Rect(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight() - 64));
        proressHUD->setBackgroundColor(ui::Color{0, 0, 0, 0.3});
    }
    if (auto parent = superview())
        parent->addSubview(proressHUD);
    proressHUD->setMode(ui::ProgressHudMode::Indeterminate);
    proressHUD->setLabelText("正在提交,请稍候...");
    proressHUD->show(true);
}

void FeedBackView::hideHUD()
{
    // Only takes it off screen; the instance is kept for showHUD to reuse.
    if (proressHUD)
        proressHUD->removeFromSuperview();
}

// On success the HUD is left up while the screen pops; with no live delegate nothing happens.
void FeedBackView::backAction()
{
    if (auto delegate = delegateFeedBack.lock())
        delegate->feedBackViewDidSubmitSuccess();
}

void FeedBackView::showMessage(ui::Control& sender, const std::string& message)
{
    ui::AlertView::make("", message, {}, std::string("我知道了"))->show();
    // Every validation failure returns through here, so the sender disabled at the start of
    // rightButtonClick becomes tappable again.
    sender.setUserInteractionEnabled(true);
}

void FeedBackView::rightButtonClick(ui::Control& sender)
{
    // Disabled for the whole request to block repeat taps. Each early return and the failure
    // callback enable it again; on success it stays disabled while the screen leaves.
    sender.setUserInteractionEnabled(false);
    feedBackTextView_->resignFirstResponder();
    contactTextField_->resignFirstResponder();
    OVLogsObject::sendActionLogEventType(kSubmitEvent);

    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show("网络未连接，请检查网络设置", ui::TopMessageType::Message);
        sender.setUserInteractionEnabled(true);
        return;
    }
    const std::string text = feedBackTextView_->text();
    // isFirst means the placeholder is still the text, so the form counts as empty.
    if (text.empty() || isFirst) {
        showMessage(sender, "亲，您还没有输入任何内容");
        return;
    }
    if (countWord(text) > kMaxWords) {
        showMessage(sender, "亲，吐槽字数不能超过500字");
        return;
    }
    const std::string contact = contactTextField_->text();
    // The contact is optional, but a non-empty value must pass at least one of the phone, email or
    // QQ checks. E.g. "12345" passes as QQ, while "0123456" fails all three.
    if (!contact.empty() && !CheckInputPhone(contact) && !CheckInputEmail(contact) && !CheckInputQQ(contact)) {
        showMessage(sender, "亲，请输入正确的联系方式");
        return;
    }

    showHUD();
    // The callback holds the form and the sender strongly until the reply comes; the screen is
    // reached only through the weak delegate.
    auto self = std::static_pointer_cast<FeedBackView>(shared_from_this());
    auto button = std::static_pointer_cast<ui::Control>(sender.shared_from_this());
    CommonNetwork::sendFeedbackWithContent(text, contact, 0, [self, button](std::optional<std::string>, bool success) {
        if (success) {
            ui::TopMessage::show("亲,您的反馈已成功提交", ui::TopMessageType::Message);
            self->backAction();
        } else {
            ui::TopMessage::show("提交失败,请重试", ui::TopMessageType::Message);
            self->hideHUD();
            button->setUserInteractionEnabled(true);
        }
    });
}
