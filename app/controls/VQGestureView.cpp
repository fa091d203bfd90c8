/*
 * Builds the panels shown while the user drags over the picture. VQGestureView stacks a background
 * image, a left or right icon, a time label and a thin progress bar from top to bottom, each
 * placed below the one before it, and passes every touch on to its superview so the drag keeps
 * reaching whatever handles it there. VQGestureBrightnessView lays out a fixed-frame label, a grey
 * track and a row of white cells over the track; its two step methods light cells for the screen's
 * current brightness and then move the brightness by 0.05.
 */
#include "app/controls/VQGestureView.h"

#include "app/controls/ControlMetrics.h"
#include "app/foundation/GeneralUtils.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Screen.h"

namespace {

double bubbleFontSize()
{
    // 12 points on the first size class and 11 on the other two; the time label's height is set to
    // this size as well.
    return ControlMetrics::byClass(12.0, 11.0, 11.0);
}

const ui::Color kPanelGrey = ui::Color::rgba255(94, 94, 94);

} // namespace

VQGestureView::VQGestureView()
{
    const double fontSize = bubbleFontSize();
    bgImageView = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_gesture_bg"));
    progress = std::make_shared<VQProgressView>();
    iconView = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_gesture_left"));
    timeLabel = std::make_shared<ui::Label>();
    timeLabel->setTextAlignment(ui::TextAlignment::Center);
    timeLabel->setTextColor(ui::Color::white());
    timeLabel->setBackgroundColor(ui::Color::clear());
    timeLabel->setFont(GeneralUtils::getSystemFontWith(float(fontSize), false));
    // The subviews are added in this order, so the background image lies under the icon, the time
    // label and the progress bar.
    for (auto& view : std::initializer_list<std::shared_ptr<ui::View>>{bgImageView, progress, iconView, timeLabel})
        addSubview(view);
    bgImageView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    iconView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(0.0);
        make.top.equalTo(82.0 / 3);
        make.width.equalTo(77.5);
        make.height.equalTo(46.5);
    });
    timeLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.top.equalTo(iconView->bottomAnchor()).offset(10);
        make.height.equalTo(fontSize);
    });
    progress->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(16.0);
        make.right.equalTo(-16.0);
        make.top.equalTo(timeLabel->bottomAnchor()).offset(8);
        make.height.equalTo(2.0);
    });
}

void VQGestureView::setIsLeftImage(bool left)
{
    iconView->setImage(ui::Image::named(left ? "OVPlayer_gesture_left" : "OVPlayer_gesture_right"));
}

void VQGestureView::setTimeValue(const std::string& text, size_t length, double value)
{
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Center;
    ui::TextAttributes attributes;
    attributes.font = timeLabel->font();
    attributes.paragraph = paragraph;
    attributes.color = timeLabel->textColor();
    ui::AttributedString styled(text, attributes);
    // Only the first length characters turn red; the rest keep the label's own colour, and the
    // whole text stays centred.
    styled.setColor(ui::TextRange{0, length}, ui::Color::rgba255(245, 67, 67));
    timeLabel->setAttributedText(styled);
    progress->setProgress(value, true);
}

void VQGestureView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event)
{
    // The panel covers part of the picture, so forwarding keeps a drag that passes over it working
    // as a drag on the view below.
    if (auto parent = superview())
        parent->touchesBegan(touches, event);
}

void VQGestureView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event)
{
    if (auto parent = superview())
        parent->touchesMoved(touches, event);
}

void VQGestureView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    if (auto parent = superview())
        parent->touchesEnded(touches, event);
}

void VQGestureView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event)
{
    if (auto parent = superview())
        parent->touchesCancelled(touches, event);
}

// ---- The brightness panel ----

VQGestureBrightnessView::VQGestureBrightnessView()
{
    brightnessLabel = std::make_shared<ui::Label>(ui::Rect(0, 12, 155, 17));
    brightnessLabel->setText("亮度");
    brightnessLabel->setTextAlignment(ui::TextAlignment::Center);
    brightnessLabel->setFont(ui::Font::boldSystem(16));
    brightnessLabel->setTextColor(kPanelGrey);
    brightnessLabel->setBackgroundColor(ui::Color::clear());
    addSubview(brightnessLabel);
    brightnessBlackView = std::make_shared<ui::View>(ui::Rect(13, 132.5, 129, 7));
    brightnessBlackView->setBackgroundColor(kPanelGrey);
    addSubview(brightnessBlackView);
    iconImageView = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_brightness"));
    iconImageView->setFrame(ui::Rect(44, 44, 67, 67));
    addSubview(iconImageView);
    for (int i = 0; i < kCells; ++i) {
        // Each cell is 7 points wide and starts 8 points after the previous one, which leaves a
        // 1-point gap; the first cell starts 1 point inside the track's left edge.
        auto cell = std::make_shared<ui::Label>(ui::Rect(14 + 8 * i, 133.5, 7, 5));
        cell->setBackgroundColor(ui::Color::white());
        cell->setHidden(true);
        cell->setTag(i);
        brightnessQueue.push_back(cell);
        addSubview(cell);
    }
}

int VQGestureBrightnessView::litCells(double brightness)
{
    // the tenths of the level as the screen reports it, a float
    const int n = int(10.0f * float(brightness));
    if (n <= 0)
        return 0;
    // This rounds 1.6 cells per tenth up, capped at kCells; for example, brightness 0.5 gives n =
    // 5 and (80 + 9) / 10 = 8 cells.
    return std::min(kCells, (16 * n + 9) / 10);
}

void VQGestureBrightnessView::showCells(int count)
{
    // showCells never hides cells, so in this method cells lit by earlier steps stay lit.
    for (int i = 0; i < count && i < kCells; ++i)
        brightnessQueue[size_t(i)]->setHidden(false);
}

void VQGestureBrightnessView::addBrightness()
{
    auto& screen = ui::Screen::main();
    const float b = float(screen.brightness());
    showCells(litCells(b));
    // The cells show the level from before the change. Within 0.1 of full the brightness jumps to
    // 1, otherwise it rises by 0.05; for example, 0.5 becomes 0.55.
    screen.setBrightness(b + 0.1f >= 1 ? 1.0 : double(b + 0.05f));
}

void VQGestureBrightnessView::lessenBrightness()
{
    auto& screen = ui::Screen::main();
    const float b = float(screen.brightness());
    // All cells are hidden first, so a lower level can show fewer cells than the previous step
    // did.
    for (auto& cell : brightnessQueue)
        cell->setHidden(true);
    showCells(litCells(b));
    // Within 0.1 of zero the brightness drops to 0, otherwise it falls by 0.05; for example, 0.5
    // becomes 0.45.
    screen.setBrightness(b - 0.1f <= 0 ? 0.0 : double(b - 0.05f));
}
