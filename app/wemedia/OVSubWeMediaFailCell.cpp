/*
 * Builds one table row that holds four full-size state faces stacked on top of each other:
 * failure, waiting, sign-in prompt and no subscriptions, all hidden at first. setCellStyle shows
 * exactly one of them by index. The failure and sign-in faces carry tap recognizers that find the
 * row and report to its weak delegate. The no-subscriptions button gets no target here, so its
 * owner must wire it. The text faces are laid out once in the constructor from layout keys.
 */
#include "app/wemedia/OVSubWeMediaFailCell.h"

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {

// One text size, 16 on large screens and 14 elsewhere, serves every label and also sets the height
// of each label's box.
double stateRowTextSize()
{
    return isLarge() ? 16 : 14;
}

} // namespace

OVSubWeMediaFailCell::OVSubWeMediaFailCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::white());
    const ui::Color grey = rgb(0x99, 0x99, 0x99);
    const ui::Font textFont = font(stateRowTextSize());

    loadFailView = std::make_shared<OVLoadDataFailView>();
    loadFailView->setHidden(true);
    // the row answers the tap itself, through its delegate
    loadFailView->removeFailViewTapGesture();
    // The recognizer finds the row from its view when tapped instead of holding it, and it ignores
    // taps when no row is found.
    loadFailView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer& g) {
        if (auto* self = enclosing<OVSubWeMediaFailCell>(g.view()))
            self->responseFailViewTap(g);
    }));
    waitingView = std::make_shared<OVWaitingView>();
    waitingView->setHidden(true);

    noLoginLabelOne = createLabel();
    noLoginLabelOne->setFont(textFont);
    noLoginLabelOne->setTextAlignment(ui::TextAlignment::Center);
    // The four-character prompt gets the shared font throughout. Its first two characters are grey
    // and its last two take a second colour.
    ui::AttributedString prompt("点击登录");
    prompt.setFont(ui::TextRange{0, 4}, textFont);
    prompt.setColor(ui::TextRange{0, 2}, grey);
    prompt.setColor(ui::TextRange{2, 2}, rgb(0xF5, 0x43, 0x43));
    noLoginLabelOne->setAttributedText(prompt);
    noLoginLabelTwo = createLabel();
    noLoginLabelTwo->setFont(textFont);
    noLoginLabelTwo->setTextColor(grey);
    noLoginLabelTwo->setTextAlignment(ui::TextAlignment::Center);
    noLoginLabelTwo->setText("查看已订阅内容");
    noLoginView = std::make_shared<ui::View>();
    noLoginView->setBackgroundColor(ui::Color::white());
    noLoginView->setHidden(true);
    noLoginView->addSubview(noLoginLabelOne);
    noLoginView->addSubview(noLoginLabelTwo);
    noLoginView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer& g) {
        if (auto* self = enclosing<OVSubWeMediaFailCell>(g.view()))
            self->userLoginAction(g);
    }));

    noDataLabel = createLabel();
    noDataLabel->setFont(textFont);
    noDataLabel->setTextColor(grey);
    noDataLabel->setTextAlignment(ui::TextAlignment::Center);
    noDataLabel->setText("您还没有订阅内容");
    weMediaButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    weMediaButton->setImage(ui::Image::named("sub_noData_button"), ui::ControlStateNormal);
    // The same image is used for the normal and highlighted states, so pressing the button does
    // not change its look.
    weMediaButton->setImage(ui::Image::named("sub_noData_button"), ui::ControlStateHighlighted);
    noDataView = std::make_shared<ui::View>();
    noDataView->setBackgroundColor(ui::Color::white());
    noDataView->setHidden(true);
    noDataView->addSubview(noDataLabel);
    noDataView->addSubview(weMediaButton);

    for (const auto& face :
         std::initializer_list<std::shared_ptr<ui::View>>{loadFailView, waitingView, noDataView, noLoginView})
        contentView()->addSubview(face);
    configureLayoutConstraints();
}

OVSubWeMediaFailCell::~OVSubWeMediaFailCell() = default;

// Every label of the state faces comes from the shared one-line factory.
std::shared_ptr<ui::Label> OVSubWeMediaFailCell::createLabel()
{
    return oneLineLabel();
}

void OVSubWeMediaFailCell::configureLayoutConstraints()
{
    auto row = contentView();
    // Each face fills the whole row, so whichever one is visible covers it.
    for (const auto& face :
         std::initializer_list<std::shared_ptr<ui::View>>{noDataView, noLoginView, waitingView, loadFailView})
        face->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*row); });
    const double size = stateRowTextSize();
    const double padding = key("Sub_failcell_toppadding");
    const double buttonHeight = key("Sub_failcell_bottonHeight");
    // the text and the button stand centred together in a row of the subscribe tab's height
    const double top = (key("Sub_cell_height") - size - padding - buttonHeight) / 2;
    noDataLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*row);
        make.right.equalTo(*row);
        make.height.equalTo(size);
        make.top.equalTo(noDataView->topAnchor()).offset(top);
    });
    weMediaButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(noDataLabel->bottomAnchor()).offset(padding);
        make.width.equalTo(key("Sub_failcell_bottonWidth"));
        make.height.equalTo(buttonHeight);
        make.centerX.equalTo(*row);
    });
    // The sign-in text sits at a fixed top offset, and its second line hangs one key offset below
    // the first.
    noLoginLabelOne->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(noLoginView->topAnchor()).offset(key("Sub_nologin_title_top"));
        make.left.equalTo(*row);
        make.right.equalTo(*row);
        make.height.equalTo(size);
    });
    noLoginLabelTwo->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(noLoginLabelOne->bottomAnchor()).offset(key("Sub_subTitle_topOffset"));
        make.left.equalTo(*row);
        make.right.equalTo(*row);
        make.height.equalTo(size);
    });
}

// Values above 3 return before anything changes, so the face already showing stays. Style 0 first
// picks the failure look from the network: 1 when a network is available, 0 otherwise. The four
// setHidden calls then leave only the face matching the style visible.
void OVSubWeMediaFailCell::setCellStyle(unsigned long style)
{
    if (style > 3)
        return;
    if (style == 0)
        loadFailView->setFailStyle(DeviceInfo::isNetWorkAvaliable() ? 1 : 0);
    loadFailView->setHidden(style != 0);
    waitingView->setHidden(style != 1);
    noLoginView->setHidden(style != 2);
    noDataView->setHidden(style != 3);
}

// Passes true, so only the sections still without data are asked again.
void OVSubWeMediaFailCell::responseFailViewTap(ui::GestureRecognizer&)
{
    if (auto target = delegate.lock())
        target->requestAllData(true);
}

void OVSubWeMediaFailCell::userLoginAction(ui::GestureRecognizer&)
{
    if (auto target = delegate.lock())
        target->userLoginInAction();
}
