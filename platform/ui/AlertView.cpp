/*
 * Builds the older alert out of a cancel title and other titles, with the cancel button at index 0
 * when it is given. show() turns those titles into an AlertViewBox, tells the delegate before and
 * after, and puts the alert into the shared alert window. A tap on the box reaches clicked() only
 * while the alert still exists. The notify hooks pass clicks and dismissals on to the delegate and
 * the click handler. visibleAlerts() picks the alert views out of that window's overlays.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/RunLoop.h"
#include "platform/ui/AlertViewBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
const Color kAlertViewDim = Color::black().withAlpha(0.4);
} // namespace

AlertView::AlertView()
{
    setBackgroundColor(kAlertViewDim);
}

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_delegate(std::move(delegate))
{
    setBackgroundColor(kAlertViewDim);
    if (cancelButtonTitle) {
        // Set before the first button is added so that this button is the one marked as cancel;
        // the other titles follow at 1, 2 and so on.
        m_cancelIndex = 0;
        addButtonWithTitle(*cancelButtonTitle);
    }
    for (auto& t : otherButtonTitles)
        addButtonWithTitle(t);
}

AlertView::~AlertView() = default;

std::shared_ptr<AlertView> AlertView::make(std::string title, std::string message,
                                           std::weak_ptr<AlertViewDelegate> delegate,
                                           std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
                                       std::move(cancelButtonTitle), std::move(otherButtonTitles));
}

// With a cancel button at 0 and two others this returns 1; with no buttons, or only the cancel
// one, it returns -1.
long AlertView::firstOtherButtonIndex() const
{
    for (long i = 0; i < numberOfButtons(); ++i) {
        if (i != m_cancelIndex)
            return i;
    }
    return -1;
}

void AlertView::show()
{
    if (isVisible())
        return;
    // An alert that no shared_ptr owns locks to null here, and show() then does nothing. The
    // strong reference keeps the alert alive while it is handed to the window.
    auto keep = std::static_pointer_cast<AlertView>(weak_from_this().lock());
    if (!keep)
        return;
    std::vector<AlertButtonInfo> items;
    for (long i = 0; i < numberOfButtons(); ++i)
        items.push_back(
            {buttonTitleAtIndex(i), i == m_cancelIndex ? AlertButtonKind::Cancel : AlertButtonKind::Default, true});
    // Drops the box from an earlier showing, so showing again rebuilds the box from the current
    // titles instead of stacking two boxes.
    if (m_box)
        m_box->removeFromSuperview();
    std::weak_ptr<base::Object> weak = keep;
    // The tap closure holds only a weak reference, so the box does not keep the alert alive, and
    // `this` is used only while that reference has not expired.
    m_box = std::make_shared<AlertViewBox>(m_title, m_message, std::move(items), [weak, this](size_t i) {
        if (!weak.expired())
            clicked(long(i));
    });
    addSubview(m_box);
    if (auto d = delegate())
        d->willPresentAlertView(*this);
    markShown();
    alertwindow::show(keep);
    setNeedsLayout();
    if (auto d = delegate())
        d->didPresentAlertView(*this);
}

void AlertView::layoutSubviews()
{
    View::layoutSubviews();
    if (!m_box)
        return;
    Rect b = bounds();
    // The box is kept 40 points shorter than the alert. With bounds of 320×568 and a content
    // height of 200, it is placed at x = round(50/2) = 25 and y = round(368/2) = 184.
    double h = m_box->heightFor(b.height() - 40);
    m_box->setFrame(Rect(std::round((b.width() - AlertViewBox::kWidth) / 2), std::round((b.height() - h) / 2),
                         AlertViewBox::kWidth, h));
}

void AlertView::notifyClicked(long index)
{
    if (auto d = delegate())
        d->alertViewClickedButtonAtIndex(*this, index);
    if (m_clickHandler) {
        // The handler is called through a copy, so a handler that calls setClickHandler() does not
        // destroy the function that is still running.
        auto handler = m_clickHandler;
        handler(*this, index);
    }
}

void AlertView::notifyWillDismiss(long index)
{
    if (auto d = delegate())
        d->alertViewWillDismiss(*this, index);
}

void AlertView::notifyDidDismiss(long index)
{
    if (auto d = delegate())
        d->alertViewDidDismiss(*this, index);
}

double AlertView::animateOut()
{
    // The returned duration tells the caller how long the fade to alpha 0 takes.
    View::animate(kDismissDuration, [&] { setAlpha(0); });
    return kDismissDuration;
}

std::shared_ptr<Button> AlertView::buttonAtIndex(long index) const
{
    // A negative index returns null here instead of wrapping to a huge size_t.
    if (!m_box || index < 0)
        return nullptr;
    return m_box->buttonAt(size_t(index));
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts()
{
    std::vector<std::shared_ptr<AlertView>> out;
    // Overlays come back to front, so the result is oldest first. Action sheets and hidden alerts
    // are skipped.
    for (auto& v : alertwindow::overlays()) {
        if (auto a = std::dynamic_pointer_cast<AlertView>(v); a && a->isVisible())
            out.push_back(a);
    }
    return out;
}

} // namespace ui
