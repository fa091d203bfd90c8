/*
 * Turns an alert's or action sheet's button clicks into a callback through three attachments on
 * the view: the delegate it had first, one shared OwnDelegate, and the callback. attach saves the
 * first delegate only once and points the view's weak delegate at the OwnDelegate, which its
 * attachment keeps alive. On a click OwnDelegate runs the callback and then restores the saved
 * delegate.
 */
#include "app/foundation/ViewBlockView.h"

#include <memory>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"

namespace ViewBlockView {

namespace {

// Held by the view itself: the delegate a view with a callback answers its clicks with.
constexpr const char* kOwnDelegateKey = "blockViewOwnDelegate";

class OwnDelegate : public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
public:
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override { clicked(alert, index); }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override { clicked(sheet, index); }

private:
    template <class V> static void clicked(V& view, long index)
    {
        using Delegate = typename std::remove_reference_t<decltype(*view.delegate())>;
        // Without a callback attachment the click is ignored and the old delegate is not restored.
        auto handler = view.template attachmentOr<CompletionHandler>(completionHandlerKey, {});
        if (!handler)
            return;
        handler(int64_t(index));
        // the callback stays attached; the old delegate takes the view back
        view.setDelegate(view.template attachmentOr<std::weak_ptr<Delegate>>(oldDelegateKey, {}));
    }
};

template <class V> void attach(V& view, CompletionHandler handler)
{
    using Delegate = typename std::remove_reference_t<decltype(*view.delegate())>;
    // Saved only on the first attach, so a later attach never records the OwnDelegate as the old
    // delegate.
    if (!view.hasAttachment(oldDelegateKey))
        view.setAttachment(oldDelegateKey, view.weakDelegate());
    // One OwnDelegate per view, reused by later attaches.
    auto own = view.template attachmentOr<std::shared_ptr<OwnDelegate>>(kOwnDelegateKey, nullptr);
    if (!own) {
        own = std::make_shared<OwnDelegate>();
        view.setAttachment(kOwnDelegateKey, own);
    }
    // The view holds its delegate weakly; the kOwnDelegateKey attachment is what keeps the
    // OwnDelegate alive.
    view.setDelegate(std::weak_ptr<Delegate>(std::static_pointer_cast<Delegate>(own)));
    // A new callback replaces any earlier one.
    view.setAttachment(completionHandlerKey, std::move(handler));
}

} // namespace

void showWithCompletionHandler(ui::AlertView& alert, CompletionHandler handler)
{
    // An empty handler leaves the delegate and the attachments as they are.
    if (handler)
        attach(alert, std::move(handler));
    alert.show();
}

void config(ui::AlertView& alert, CompletionHandler handler)
{
    // Unlike showWithCompletionHandler, attaches even an empty handler.
    attach(alert, std::move(handler));
}

void config(ui::ActionSheet& sheet, CompletionHandler handler)
{
    attach(sheet, std::move(handler));
}

void showInView(ui::ActionSheet& sheet, ui::View& view, CompletionHandler handler)
{
    config(sheet, std::move(handler));
    sheet.showInView(view);
}

void showFromToolbar(ui::ActionSheet& sheet, ui::View& toolbar, CompletionHandler handler)
{
    config(sheet, std::move(handler));
    sheet.showFromToolbar(toolbar);
}

void showFromTabBar(ui::ActionSheet& sheet, ui::View& tabBar, CompletionHandler handler)
{
    config(sheet, std::move(handler));
    sheet.showFromTabBar(tabBar);
}

void showFromRect(ui::ActionSheet& sheet, const ui::Rect& rect, ui::View& view, bool animated,
                  CompletionHandler handler)
{
    config(sheet, std::move(handler));
    sheet.showFromRect(rect, view, animated);
}

void showFromBarButtonItem(ui::ActionSheet& sheet, ui::BarButtonItem& item, bool animated, CompletionHandler handler)
{
    config(sheet, std::move(handler));
    sheet.showFromBarButtonItem(item, animated);
}

} // namespace ViewBlockView
