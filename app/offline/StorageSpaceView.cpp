/*
 * Draws a storage bar from total and free byte counts taken from a replaceable source: a darker
 * subview grows from the left to the used fraction of the portrait width, and a centred label
 * shows both sizes in gigabytes. The source is one function pointer shared by every instance.
 * setSpaceSource swaps it, and null restores the machine's figures. refreshSpace rebuilds the text
 * and both sets of constraints, so the constructor adds both subviews before its first call.
 */
#include "app/offline/StorageSpaceView.h"

#include <cmath>
#include <cstdio>

#include "app/foundation/DiskSpace.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Constraint.h"

namespace {

StorageSpaceView::Space machineSpace()
{
    return {totalSpace(), freeSpace()};
}

// Shared by every StorageSpaceView; set it before a view is made for that view's first measurement
// to use it.
StorageSpaceView::SpaceSource g_source = &machineSpace;

double storageFontSize()
{
    // Also used when measuring the text in refreshSpace, so the measured size matches the font the
    // label draws with.
    return ViewScreenSizes::pick(12, 11, 11);
}

} // namespace

StorageLabel::StorageLabel(const ui::Rect& frame)
    : ui::Label(frame)
{
    setTextAlignment(ui::TextAlignment::Center);
    setFont(ui::Font::system(storageFontSize()));
    setTextColor(ui::Color::white());
    setBackgroundColor(ui::Color::clear());
}

StorageSpaceView::StorageSpaceView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::rgba255(197, 197, 197));
    otherdownLoadView = std::make_shared<ui::View>(ui::Rect());
    otherdownLoadView->setBackgroundColor(ui::Color::rgba255(153, 153, 153));
    addSubview(otherdownLoadView);
    totalSpace = std::make_shared<StorageLabel>(ui::Rect());
    addSubview(totalSpace);
    refreshSpace();
}

StorageSpaceView::~StorageSpaceView() = default;

void StorageSpaceView::setSpaceSource(SpaceSource source)
{
    g_source = source ? source : &machineSpace;
}

std::string StorageSpaceView::getMPSize(double bytes)
{
    char text[64];
    // Divides by 1024 three times, e.g. 1610612736 bytes gives 1.5 and the text "1.5G".
    std::snprintf(text, sizeof text, "%.1fG", bytes * (1.0 / 1024) * (1.0 / 1024) * (1.0 / 1024));
    return text;
}

void StorageSpaceView::refreshSpace()
{
    const Space space = g_source();
    // Negative figures from the source are taken as their magnitude.
    const float total = std::fabs(float(space.total));
    const float free = std::fabs(float(space.free));
    // an unreadable file system (size 0) shows an empty bar
    float used = total > 0 ? (total - free) / total : 0.0f;
    // Clamps the used fraction to 0..1: free larger than total gives a negative value, shown as 0.
    // With 64G total and 16G free, used is 0.75 and the bar is 0.75 × side wide.
    if (!std::isfinite(used) || used < 0)
        used = 0;
    if (used > 1)
        used = 1;
    const double side = ViewScreenSizes::portraitWidth();
    const ui::View& bar = *this;
    otherdownLoadView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.top.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(double(used) * side);
    });
    const std::string text = "总空间:" + getMPSize(total) + "/可用空间:" + getMPSize(free);
    const ui::Size size = StringFormat::sizeWithStringFont(text, ui::Font::system(storageFontSize()), side);
    totalSpace->setText(text);
    totalSpace->remakeConstraints([&](ui::ConstraintMaker& make) {
        // Centres the text across the portrait width: side 375 and a text width of 175 give a left
        // offset of 100.
        make.left.equalTo(bar).offset((side - size.width) / 2);
        make.centerY.equalTo(bar);
        make.width.equalTo(size.width);
        make.height.equalTo(size.height);
    });
}
