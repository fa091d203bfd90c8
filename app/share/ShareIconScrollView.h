#pragma once

#include <memory>
#include <vector>

#include "app/share/ShareStyle.h"
#include "platform/ui/ScrollView.h"

// What a row reports a tap to, by the item's position (from 0): a network row
// (style 0) calls webShareAction, a link-action row any other style weblinkAction.
class ShareIconScrollViewDelegate {
public:
    virtual ~ShareIconScrollViewDelegate() = default;
    virtual void webShareAction(int /*index*/) { }
    virtual void weblinkAction(int /*index*/) { }
};

// A horizontally scrolling row of share icons in the panel's browser form.
class ShareIconScrollView : public ui::ScrollView {
public:
    // The frame passed in is not used: the row places itself by its style.
    ShareIconScrollView(const ui::Rect& frame, unsigned style);

    void setContentWithShareItem(const std::vector<ShareItem>& items);
    void setShareDelegate(std::weak_ptr<ShareIconScrollViewDelegate> delegate) { shareDelegate = std::move(delegate); }

    std::vector<ShareItem> buttonList;
    std::weak_ptr<ShareIconScrollViewDelegate> shareDelegate;
    unsigned style = 0;

private:
    void iconAction(long tag);
    void linkAction(long tag);
};
