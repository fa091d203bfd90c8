#include "platform/ui/AlertView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/RunLoop.h"
#include "platform/ui/AlertViewBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
const Color kDim = Color::black().withAlpha(0.4);
} // namespace

AlertView::AlertView()
{
    setBackgroundColor(kDim);
}

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
    std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_delegate(std::move(delegate))
{
    setBackgroundColor(kDim);
    if (cancelButtonTitle) {
        m_cancelIndex = 0;
        m_buttons.push_back(*cancelButtonTitle);
    }
    for (auto& t : otherButtonTitles)
        m_buttons.push_back(std::move(t));
}

AlertView::~AlertView() = default;

std::shared_ptr<AlertView> AlertView::make(std::string title, std::string message,
    std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
    std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
        std::move(cancelButtonTitle), std::move(otherButtonTitles));
}

long AlertView::addButtonWithTitle(const std::string& title)
{
    m_buttons.push_back(title);
    return long(m_buttons.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const
{
    if (index < 0 || index >= long(m_buttons.size()))
        return "";
    return m_buttons[size_t(index)];
}

void AlertView::setCancelButtonIndex(long index)
{
    m_cancelIndex = index >= 0 && index < long(m_buttons.size()) ? index : -1;
}

long AlertView::firstOtherButtonIndex() const
{
    for (long i = 0; i < long(m_buttons.size()); ++i) {
        if (i != m_cancelIndex)
            return i;
    }
    return -1;
}

void AlertView::show()
{
    if (m_visible)
        return;
    auto keep = std::static_pointer_cast<AlertView>(weak_from_this().lock());
    if (!keep)
        return;
    std::vector<AlertButtonInfo> items;
    for (long i = 0; i < long(m_buttons.size()); ++i)
        items.push_back({m_buttons[size_t(i)], i == m_cancelIndex ? AlertButtonKind::Cancel : AlertButtonKind::Default, true});
    if (m_box)
        m_box->removeFromSuperview();
    std::weak_ptr<base::Object> weak = keep;
    m_box = std::make_shared<AlertViewBox>(m_title, m_message, std::move(items), [weak, this](size_t i) {
        if (!weak.expired())
            clicked(long(i));
    });
    addSubview(m_box);
    if (auto d = delegate())
        d->willPresentAlertView(*this);
    m_visible = true;
    m_dismissing = false;
    setAlpha(1);
    setUserInteractionEnabled(true);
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
    double h = m_box->heightFor(b.height() - 40);
    m_box->setFrame(Rect(std::round((b.width() - AlertViewBox::kWidth) / 2), std::round((b.height() - h) / 2),
        AlertViewBox::kWidth, h));
}

void AlertView::clicked(long index)
{
    if (!m_visible || m_dismissing)
        return;
    auto keep = std::static_pointer_cast<AlertView>(weak_from_this().lock());
    if (!keep)
        return;
    if (auto d = delegate())
        d->alertViewClickedButtonAtIndex(*this, index);
    if (m_clickHandler) {
        auto handler = m_clickHandler;
        handler(*this, index);
    }
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::pressButton(long index)
{
    if (index < 0 || index >= long(m_buttons.size()))
        return;
    clicked(index);
}

void AlertView::dismissWithClickedButtonIndex(long index, bool animated)
{
    if (!m_visible || m_dismissing)
        return;
    auto keep = std::static_pointer_cast<AlertView>(weak_from_this().lock());
    if (!keep)
        return;
    m_dismissing = true;
    setUserInteractionEnabled(false);
    if (auto d = delegate())
        d->alertViewWillDismiss(*this, index);
    auto finish = [keep, index] {
        if (!keep->m_visible)
            return;
        keep->m_visible = false;
        keep->m_dismissing = false;
        alertwindow::remove(keep.get());
        if (auto d = keep->delegate())
            d->alertViewDidDismiss(*keep, index);
    };
    if (!animated) {
        finish();
        return;
    }
    View::animate(kDismissDuration, [&] { setAlpha(0); });
    base::RunLoop::main().schedule(kDismissDuration, finish);
}

std::shared_ptr<Button> AlertView::buttonAtIndex(long index) const
{
    if (!m_box || index < 0)
        return nullptr;
    return m_box->buttonAt(size_t(index));
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts()
{
    std::vector<std::shared_ptr<AlertView>> out;
    for (auto& v : alertwindow::overlays()) {
        if (auto a = std::dynamic_pointer_cast<AlertView>(v); a && a->m_visible)
            out.push_back(a);
    }
    return out;
}

} // namespace ui
