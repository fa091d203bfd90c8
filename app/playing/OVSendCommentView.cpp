/*
 * A comment sheet whose growing text input sends on the return key. The factory creates the sheet
 * and makes it its input's delegate. The constructor builds the subviews and lays them out. Each
 * edit updates the counter through countWord and showLength. The return key checks the length
 * before it hands the text to commentDelegate. When the input changes height, the sheet moves its
 * own top edge by the same amount.
 */
#include "app/playing/OVSendCommentView.h"

#include <algorithm>
#include <cmath>

#include "app/playing/DetailViewParts.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"

using namespace DetailViewParts;

namespace {

const ui::Color kSheetGrey = rgb(189, 192, 195);

} // namespace

// The delegate is set here, not in the constructor, because shared_from_this cannot be used before
// a shared_ptr owns the object.
std::shared_ptr<OVSendCommentView> OVSendCommentView::initWithFrame(const ui::Rect& frame)
{
    auto sheet = std::make_shared<OVSendCommentView>(frame);
    sheet->contentView->delegate = std::static_pointer_cast<ui::GrowingTextViewDelegate>(sheet);
    return sheet;
}

OVSendCommentView::OVSendCommentView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    initElementView();
    layoutElements();
}

OVSendCommentView::~OVSendCommentView()
{
    // The input's delegate pointer is cleared so it does not outlive the sheet.
    if (contentView)
        contentView->delegate.reset();
}

double OVSendCommentView::sheetHeight()
{
    // bySize picks one of the three heights by the screen.
    return bySize(87, 80, 71);
}

long OVSendCommentView::countWord(const std::string& text)
{
    long blanks = 0, ascii = 0, other = 0;
    // Counts by UTF-16 unit: a character outside the basic plane counts as two units.
    for (char16_t unit : base::toUtf16(text)) {
        if (unit == u' ' || unit == u'\t')
            ++blanks;
        else if (unit <= 127)
            ++ascii;
        else
            ++other;
    }
    // Blanks alone give 0, so a text of spaces counts nothing.
    if (ascii + other == 0)
        return 0;
    // Half-weight units are rounded up once over the whole text. For "ab c中" that is 1 space, 3
    // ASCII units and 1 other unit, so 1 + ceil(4 / 2) = 3.
    return other + static_cast<long>(std::ceil(static_cast<float>(blanks + ascii) / 2.0f));
}

void OVSendCommentView::initElementView()
{
    rulesButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    rulesButton->setTitle(std::string(kRulesTitle), ui::ControlStateNormal);
    rulesButton->setTitle(std::string(kRulesTitle), ui::ControlStateHighlighted);
    rulesButton->setTitleColor(kSheetGrey, ui::ControlStateNormal);
    rulesButton->setTitleColor(kSheetGrey, ui::ControlStateHighlighted);
    rulesButton->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    rulesButton->titleLabel()->setFont(avenirMedium(isLarge() ? 14 : 13));
    addSubview(rulesButton);

    contentBGView = std::make_shared<ui::View>();
    contentBGView->setBackgroundColor(rgb(246, 246, 246));
    contentBGView->setBorderColor(rgb(219, 219, 219));
    contentBGView->setBorderWidth(isLarge() ? 0.4 : 0.5);
    contentBGView->setCornerRadius(5);
    addSubview(contentBGView);

    contentView = std::make_shared<ui::GrowingTextView>();
    contentView->setIsScrollable(false);
    contentView->setContentInset({0, 5, 0, 5});
    contentView->setMaxHeight(kInputMaxHeight);
    contentView->setKeyboardType(ui::KeyboardType::Default);
    contentView->setReturnKeyType(ui::ReturnKeyType::Send);
    contentView->setEnablesReturnKeyAutomatically(true);
    contentView->setTextColor(rgb(54, 54, 54));
    contentView->setBackgroundColor(ui::Color::clear());
    contentView->setFont(avenirMedium(isLarge() ? 15.5 : 15));
    contentView->setPlaceholder(kPlaceholder);
    contentView->setPlaceholderColor(kSheetGrey);
    addSubview(contentView);

    // Both counter labels use one font, so "n" and "/300" match.
    const ui::Font counterFont = avenirMedium(isLarge() ? 12.5 : 11.5);
    currentLabel = std::make_shared<ui::Label>();
    currentLabel->setText("0");
    currentLabel->setTextColor(kSheetGrey);
    currentLabel->setTextAlignment(ui::TextAlignment::Right);
    currentLabel->setFont(counterFont);
    addSubview(currentLabel);

    totalLabel = std::make_shared<ui::Label>();
    totalLabel->setText(kLimitText);
    totalLabel->setTextColor(kSheetGrey);
    totalLabel->setTextAlignment(ui::TextAlignment::Left);
    totalLabel->setFont(counterFont);
    addSubview(totalLabel);
}

void OVSendCommentView::layoutElements()
{
    // The rules link sits bottom-left and the 40-point limit label bottom-right. The current count
    // fills the space between them, right-aligned against "/300". The rounded box fills the space
    // above the link, 10 points in from each side, with the input inside it.
    const double a = bySize(22, 19, 20);
    // As wide as the layout gives it, or as its title where this machine's font sets it wider.
    const double linkWidth =
        std::max(bySize(180, 170, 170), std::ceil(rulesButton->titleLabel()->intrinsicContentSize().width));
    const double linkHeight = bySize(40, 33, 25);
    const double limitRight = bySize(6, 6, 1);
    const double boxTop = bySize(10, 10, 9);
    const double inputInset = bySize(2, 0, 0);
    rulesButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(a);
        make.bottom.equalTo(*this);
        make.width.equalTo(linkWidth);
        make.height.equalTo(linkHeight);
    });
    totalLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*this).offset(-limitRight);
        make.bottom.equalTo(*this);
        make.width.equalTo(40);
        make.height.equalTo(linkHeight);
    });
    currentLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(rulesButton->rightAnchor());
        make.right.equalTo(totalLabel->leftAnchor());
        make.top.equalTo(totalLabel->topAnchor());
        make.bottom.equalTo(totalLabel->bottomAnchor());
    });
    contentBGView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this).offset(boxTop);
        make.left.equalTo(*this).offset(10);
        make.right.equalTo(*this).offset(-10);
        make.bottom.equalTo(rulesButton->topAnchor());
    });
    contentView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(contentBGView->topAnchor());
        make.bottom.equalTo(contentBGView->bottomAnchor());
        make.left.equalTo(contentBGView->leftAnchor()).offset(inputInset);
        make.right.equalTo(contentBGView->rightAnchor()).offset(-inputInset);
    });
    // The input's one-line height is the box's height in the sheet's first layout.
    const ui::Rect f = frame();
    // For a frame 87 high, a box top of 10 and a link height of 40, the input's minimum is 37. A
    // frame with no height left for the box sets no minimum.
    const double oneLine = f.height() - boxTop - linkHeight;
    if (oneLine > 0)
        contentView->setMinHeight(oneLine);
}

void OVSendCommentView::showLength(long length)
{
    currentLabel->setText(std::to_string(length));
    // The count turns red once it passes kMaxLength, 300.
    currentLabel->setTextColor(length > kMaxLength ? rgb(255, 0, 0) : kSheetGrey);
}

bool OVSendCommentView::growingTextViewShouldChangeText(ui::GrowingTextView& view, ui::TextRange,
                                                        const std::string& replacement)
{
    // Typing and pasting are never refused; the return key sends instead of breaking the line.
    if (replacement != "\n")
        return true;
    const std::string text = view.text();
    // An over-long text is not sent, and the keyboard stays up.
    if (countWord(text) > kMaxLength) {
        ui::TopMessage::show(kTooLongMessage, ui::TopMessageType::Message);
        return false;
    }
    // Keeps the sheet alive while the keyboard goes down and the delegate handles the text, even
    // if either of them drops the sheet.
    auto keep = shared_from_this();
    view.resignFirstResponder();
    if (auto d = commentDelegate.lock())
        d->sendCommentView(*this, view.text());
    // The newline is never put into the text, whether it was sent or not.
    return false;
}

void OVSendCommentView::growingTextViewDidChange(ui::GrowingTextView& view)
{
    // Reports from any other input are ignored.
    if (&view != contentView.get())
        return;
    showLength(countWord(view.text()));
}

void OVSendCommentView::growingTextViewWillChangeHeight(ui::GrowingTextView& view, double height)
{
    // For an input growing from 37 to 55, d is -18: the sheet moves up 18 and grows 18, so its
    // bottom edge stays where it was.
    const float d = static_cast<float>(view.frame().height() - height);
    const ui::Rect f = frame();
    setFrame(ui::Rect(f.x(), f.y() + d, f.width(), f.height() - d));
    layoutIfNeeded();
}
