/*
 * Fills a scrolling row with share items, each an item view under a transparent button of the same
 * frame. A tap goes to the delegate with the button's tag, which is the item's index. The style
 * given at construction picks the row's top offset and whether a tap goes to webShareAction or
 * weblinkAction.
 */
#include "app/share/ShareIconScrollView.h"

#include "app/share/ShareItemView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <algorithm>

ShareIconScrollView::ShareIconScrollView(const ui::Rect& /*frame*/, unsigned rowStyle)
    : style(rowStyle)
{
    using ShareStyle::metric;
    const ui::Rect screen = ui::Screen::main().bounds();
    // The width is the screen's shorter side in either orientation; the height is one item: icon,
    // label gap and label.
    setFrame(ui::Rect(0, metric(style == 0 ? "Share_top_web" : "Share_top_other"),
                      std::min(screen.width(), screen.height()),
                      metric("Share_leading") + metric("Share_height") + metric("Share_itemSizeW")));
    setScrollEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

void ShareIconScrollView::setContentWithShareItem(const std::vector<ShareItem>& items)
{
    using ShareStyle::metric;
    buttonList = items;
    const double width = metric("Share_itemSizeW");
    const double height = metric("Share_leading") + metric("Share_height") + width;
    for (size_t i = 0; i < items.size(); ++i) {
        // E.g. origin 10, width 50, gap 20: item 2 starts at 10 + 2 × 70 = 150.
        const ui::Rect frame(metric("Share_itemOriginX") + double(i) * (width + metric("Share_content_leading")), 0,
                             width, height);
        auto itemView = std::make_shared<ShareItemView>(frame);
        addSubview(itemView);
        auto button = std::make_shared<ui::Button>(frame, ui::ButtonType::Custom);
        button->setTag(long(i));
        std::weak_ptr<ShareIconScrollView> weak = self<ShareIconScrollView>();
        button->addTarget(
            [weak](ui::Control& sender) {
                auto row = weak.lock();
                if (!row)
                    return;
                if (row->style == 0)
                    row->iconAction(sender.tag());
                else
                    row->linkAction(sender.tag());
            },
            ui::ControlEventTouchUpInside);
        addSubview(button);
        itemView->setItem(items[i]);
        // The content ends one left margin past the last item's right edge; with no items the
        // content size is left as it was.
        if (i + 1 == items.size())
            setContentSize(ui::Size{metric("Share_itemOriginX") + frame.maxX(), frame.height()});
    }
}

void ShareIconScrollView::iconAction(long tag)
{
    if (auto delegate = shareDelegate.lock())
        delegate->webShareAction(int(tag));
}

void ShareIconScrollView::linkAction(long tag)
{
    if (auto delegate = shareDelegate.lock())
        delegate->weblinkAction(int(tag));
}
