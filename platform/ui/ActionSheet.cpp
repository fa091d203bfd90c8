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
    std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
    std::vector<std::string> otherButtonTitles)
    : m_title(std::move(title))
    , m_delegate(std::move(delegate))
{
    setBackgroundColor(kDim);
    if (destructiveButtonTitle) {
        m_destructiveIndex = 0;
        m_buttons.push_back(*destructiveButtonTitle);
    }
    for (auto& t : otherButtonTitles)
        m_buttons.push_back(std::move(t));
    if (cancelButtonTitle) {
        m_cancelIndex = long(m_buttons.size());
        m_buttons.push_back(*cancelButtonTitle);
    }
}

ActionSheet::~ActionSheet() = default;

std::shared_ptr<ActionSheet> ActionSheet::make(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
    std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
    std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<ActionSheet>(std::move(title), std::move(delegate), std::move(cancelButtonTitle),
        std::move(destructiveButtonTitle), std::move(otherButtonTitles));
}

long ActionSheet::addButtonWithTitle(const std::string& title)
{
    m_buttons.push_back(title);
    return long(m_buttons.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(long index) const
{
    if (index < 0 || index >= long(m_buttons.size()))
        return "";
    return m_buttons[size_t(index)];
}

void ActionSheet::setCancelButtonIndex(long index)
{
    m_cancelIndex = index >= 0 && index < long(m_buttons.size()) ? index : -1;
}

void ActionSheet::setDestructiveButtonIndex(long index)
{
    m_destructiveIndex = index >= 0 && index < long(m_buttons.size()) ? index : -1;
}

long ActionSheet::firstOtherButtonIndex() const
{
    for (long i = 0; i < long(m_buttons.size()); ++i) {
        if (i != m_cancelIndex && i != m_destructiveIndex)
            return i;
    }
    return -1;
}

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
    if (m_visible)
        return;
    auto keep = std::static_pointer_cast<ActionSheet>(weak_from_this().lock());
    if (!keep)
        return;
    std::vector<AlertButtonInfo> items;
    for (long i = 0; i < long(m_buttons.size()); ++i) {
        AlertButtonKind kind = i == m_cancelIndex ? AlertButtonKind::Cancel
            : i == m_destructiveIndex             ? AlertButtonKind::Destructive
                                                  : AlertButtonKind::Default;
        items.push_back({m_buttons[size_t(i)], kind, true});
    }
    if (m_box)
        m_box->removeFromSuperview();
    std::weak_ptr<base::Object> weak = keep;
    m_box = std::make_shared<ActionSheetBox>(m_title, "", std::move(items), [weak, this](size_t i) {
        if (!weak.expired())
            clicked(long(i));
    });
    addSubview(m_box);
    m_visible = true;
    m_dismissing = false;
    setBackgroundColor(kDim);
    setAlpha(1);
    setUserInteractionEnabled(true);
    alertwindow::show(keep);
    setNeedsLayout();
}

void ActionSheet::layoutSubviews()
{
    View::layoutSubviews();
    if (!m_box || m_dismissing)
        return;
    Rect b = bounds();
    double h = m_box->heightFor(b.width());
    m_box->setFrame(Rect(0, b.height() - h, b.width(), h));
}

void ActionSheet::clicked(long index)
{
    if (!m_visible || m_dismissing)
        return;
    auto keep = std::static_pointer_cast<ActionSheet>(weak_from_this().lock());
    if (!keep)
        return;
    if (auto d = delegate())
        d->actionSheetClickedButtonAtIndex(*this, index);
    if (m_clickHandler) {
        auto handler = m_clickHandler;
        handler(*this, index);
    }
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::pressButton(long index)
{
    if (index >= 0 && index < long(m_buttons.size()))
        clicked(index);
}

void ActionSheet::dismissWithClickedButtonIndex(long index, bool animated)
{
    if (!m_visible || m_dismissing)
        return;
    auto keep = std::static_pointer_cast<ActionSheet>(weak_from_this().lock());
    if (!keep)
        return;
    m_dismissing = true;
    setUserInteractionEnabled(false);
    if (auto d = delegate())
        d->actionSheetWillDismiss(*this, index);
    auto finish = [keep, index] {
        if (!keep->m_visible)
            return;
        keep->m_visible = false;
        keep->m_dismissing = false;
        alertwindow::remove(keep.get());
        if (auto d = keep->delegate())
            d->actionSheetDidDismiss(*keep, index);
    };
    if (!animated) {
        finish();
        return;
    }
    if (m_box) {
        Rect f = m_box->frame();
        View::animate(kAnimationDuration, [&] {
            m_box->setFrame(f.offsetBy(0, f.height()));
            setBackgroundColor(Color::clear());
        });
    }
    base::RunLoop::main().schedule(kAnimationDuration, finish);
}

std::shared_ptr<Button> ActionSheet::buttonAtIndex(long index) const
{
    if (!m_box || index < 0)
        return nullptr;
    return m_box->buttonAt(size_t(index));
}

} // namespace ui
