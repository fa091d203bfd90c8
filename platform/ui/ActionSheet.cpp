/*
 * Builds a legacy action sheet's button list and shows it as an ActionSheetBox panel pinned to the
 * bottom of a dimmed full-screen view. Every show variant ends in the private show, which needs
 * the sheet to be owned by a shared_ptr, rebuilds the panel from the current titles and hands the
 * sheet to alertwindow::show. Taps go from the panel through clicked to notifyClicked, which tells
 * the delegate first and then the click handler. Dismissal slides the panel out in animateOut.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/ActionSheetBox.h"
#include "platform/ui/Button.h"

namespace ui {

namespace {
const Color kDim = Color::black().withAlpha(0.4);
} // namespace

ActionSheet::ActionSheet()
{
    setBackgroundColor(kDim);
}

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : m_title(std::move(title))
    , m_delegate(std::move(delegate))
{
    setBackgroundColor(kDim);
    // Adding in this order fixes the indexes: one destructive title, two others and one cancel
    // title come out as 0, 1, 2 and 3.
    if (destructiveButtonTitle)
        m_destructiveIndex = addButtonWithTitle(*destructiveButtonTitle);
    for (auto& t : otherButtonTitles)
        addButtonWithTitle(t);
    if (cancelButtonTitle)
        m_cancelIndex = addButtonWithTitle(*cancelButtonTitle);
}

ActionSheet::~ActionSheet() = default;

std::shared_ptr<ActionSheet> ActionSheet::make(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                                               std::optional<std::string> cancelButtonTitle,
                                               std::optional<std::string> destructiveButtonTitle,
                                               std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<ActionSheet>(std::move(title), std::move(delegate), std::move(cancelButtonTitle),
                                         std::move(destructiveButtonTitle), std::move(otherButtonTitles));
}

void ActionSheet::setDestructiveButtonIndex(long index)
{
    m_destructiveIndex = validIndex(index);
}

long ActionSheet::firstOtherButtonIndex() const
{
    // Skips the cancel and destructive indexes, so the sheet above gives 1; gives -1 when every
    // button is one of those two.
    for (long i = 0; i < numberOfButtons(); ++i) {
        if (i != m_cancelIndex && i != m_destructiveIndex)
            return i;
    }
    return -1;
}

// The view is ignored, and this and the toolbar and tab bar variants always animate.
void ActionSheet::showInView(View&)
{
    show(true);
}

void ActionSheet::showFromToolbar(View&)
{
    show(true);
}

void ActionSheet::showFromTabBar(View&)
{
    show(true);
}

void ActionSheet::showFromRect(const Rect&, View&, bool animated)
{
    show(animated);
}

void ActionSheet::showFromBarButtonItem(BarButtonItem&, bool animated)
{
    show(animated);
}

void ActionSheet::show(bool)
{
    if (isVisible())
        return;
    // A sheet that no shared_ptr owns cannot be kept alive while shown, so it silently does not
    // appear.
    auto keep = std::static_pointer_cast<ActionSheet>(weak_from_this().lock());
    if (!keep)
        return;
    std::vector<AlertButtonInfo> items;
    for (long i = 0; i < numberOfButtons(); ++i) {
        // Cancel is tested first, so an index that is both cancel and destructive shows as a
        // cancel button.
        AlertButtonKind kind = i == m_cancelIndex ? AlertButtonKind::Cancel
            : i == m_destructiveIndex             ? AlertButtonKind::Destructive
                                                  : AlertButtonKind::Default;
        items.push_back({buttonTitleAtIndex(i), kind, true});
    }
    // Each show builds a fresh panel, so title or button changes since the last show take effect.
    if (m_box)
        m_box->removeFromSuperview();
    std::weak_ptr<base::Object> weak = keep;
    m_box = std::make_shared<ActionSheetBox>(m_title, "", std::move(items), [weak, this](size_t i) {
        if (!weak.expired())
            clicked(long(i));
    });
    addSubview(m_box);
    markShown();
    // Restores the dim that animateOut fades to clear.
    setBackgroundColor(kDim);
    alertwindow::show(keep);
    setNeedsLayout();
}

void ActionSheet::layoutSubviews()
{
    View::layoutSubviews();
    // Skipped while dismissing so the slide-out frame set in animateOut is not snapped back.
    if (!m_box || isDismissing())
        return;
    Rect b = bounds();
    double h = m_box->heightFor(b.width());
    m_box->setFrame(Rect(0, b.height() - h, b.width(), h));
}

void ActionSheet::notifyClicked(long index)
{
    if (auto d = delegate())
        d->actionSheetClickedButtonAtIndex(*this, index);
    if (m_clickHandler) {
        // Copied so that a handler which replaces itself through setClickHandler keeps running on
        // a live object.
        auto handler = m_clickHandler;
        handler(*this, index);
    }
}

void ActionSheet::notifyWillDismiss(long index)
{
    if (auto d = delegate())
        d->actionSheetWillDismiss(*this, index);
}

void ActionSheet::notifyDidDismiss(long index)
{
    if (auto d = delegate())
        d->actionSheetDidDismiss(*this, index);
}

double ActionSheet::animateOut()
{
    if (m_box) {
        Rect f = m_box->frame();
        View::animate(kAnimationDuration, [&] {
            m_box->setFrame(f.offsetBy(0, f.height()));
            setBackgroundColor(Color::clear());
        });
    }
    return kAnimationDuration;
}

std::shared_ptr<Button> ActionSheet::buttonAtIndex(long index) const
{
    if (!m_box || index < 0)
        return nullptr;
    return m_box->buttonAt(size_t(index));
}

} // namespace ui
