/*
 * An alert controller collects actions and, when its view first appears, turns them into either a
 * centred AlertViewBox or a bottom ActionSheetBox over a dimmed full-screen overlay. The overlay
 * forwards each layout to layoutBox, and a change handler set in addAction pushes each action's
 * enabled state to its button. A tap or pressAction goes through tapped, which accepts only the
 * first one, dismisses the controller and runs the action's handler from the dismissal's
 * completion.
 */
#include "platform/ui/AlertController.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/ui/ActionSheetBox.h"
#include "platform/ui/AlertViewBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace ui {

AlertAction::AlertAction(std::string title, AlertActionStyle style, Handler handler)
    : m_title(std::move(title))
    , m_style(style)
    , m_handler(std::move(handler))
{
}

AlertAction::~AlertAction() = default;

std::shared_ptr<AlertAction> AlertAction::make(std::string title, AlertActionStyle style, Handler handler)
{
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

void AlertAction::setEnabled(bool enabled)
{
    // Tells the controller holding the action, if any, so the matching button's enabled state
    // follows.
    m_enabled = enabled;
    if (m_changed)
        m_changed();
}

void AlertAction::perform()
{
    if (!m_handler)
        return;
    auto keep = weak_from_this().lock();
    // The copy and the strong reference let the call finish even if the action or its handler is
    // released while it runs.
    auto handler = m_handler;
    handler(*this);
}

// The dimmed full-screen view with the box in the middle or the sheet at the bottom.
class AlertController::OverlayView : public View {
public:
    using View::View;
    std::weak_ptr<base::Object> owner;
    void layoutSubviews() override
    {
        View::layoutSubviews();
        // Recomputes the box frame on every layout, such as after the overlay resizes with the
        // screen.
        if (auto c = std::static_pointer_cast<AlertController>(owner.lock()))
            c->layoutBox();
    }
};

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : m_message(std::move(message))
    , m_style(style)
{
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

AlertController::~AlertController() = default;

std::shared_ptr<AlertController> AlertController::make(std::string title, std::string message,
                                                       AlertControllerStyle style)
{
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

void AlertController::addAction(const std::shared_ptr<AlertAction>& action)
{
    if (!action)
        return;
    if (action->style() == AlertActionStyle::Cancel) {
        // Only one cancel action is kept; a second one is logged and dropped, so it never gets a
        // button.
        bool hasCancel = std::any_of(m_actions.begin(), m_actions.end(),
                                     [](auto& a) { return a->style() == AlertActionStyle::Cancel; });
        if (hasCancel) {
            base::logWarning("ui: an alert controller keeps only one cancel action");
            return;
        }
    }
    m_actions.push_back(action);
    std::weak_ptr<base::Object> weak = weak_from_this();
    // The index is fixed here and addresses the same position in m_actions and in the box's button
    // list.
    size_t index = m_actions.size() - 1;
    action->setChangeHandler([weak, this, index] {
        if (weak.expired())
            return;
        if (m_alertBox)
            m_alertBox->setButtonEnabled(index, m_actions[index]->isEnabled());
        if (auto b = m_sheetBox ? m_sheetBox->buttonAt(index) : nullptr)
            b->setEnabled(m_actions[index]->isEnabled());
    });
}

void AlertController::loadView()
{
    auto v = std::make_shared<OverlayView>(Screen::main().bounds());
    v->owner = weak_from_this();
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    v->setBackgroundColor(Color::black().withAlpha(0.4));
    setView(v);
}

void AlertController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    auto v = view();
    // The box is built once; later appearances keep the existing box and its buttons.
    if (m_alertBox || m_sheetBox)
        return;
    std::vector<AlertButtonInfo> items;
    for (auto& a : m_actions) {
        AlertButtonKind kind = a->style() == AlertActionStyle::Cancel ? AlertButtonKind::Cancel
            : a->style() == AlertActionStyle::Destructive             ? AlertButtonKind::Destructive
                                                                      : AlertButtonKind::Default;
        items.push_back({a->title(), kind, a->isEnabled()});
    }
    std::weak_ptr<base::Object> weak = weak_from_this();
    auto onTap = [weak, this](size_t i) {
        if (!weak.expired())
            tapped(i);
    };
    if (m_style == AlertControllerStyle::Alert) {
        m_alertBox = std::make_shared<AlertViewBox>(title(), m_message, std::move(items), onTap);
        v->addSubview(m_alertBox);
    } else {
        m_sheetBox = std::make_shared<ActionSheetBox>(title(), m_message, std::move(items), onTap);
        v->addSubview(m_sheetBox);
    }
    layoutBox();
}

void AlertController::layoutBox()
{
    auto v = viewIfLoaded();
    if (!v)
        return;
    Rect b = v->bounds();
    if (m_alertBox) {
        // The alert box is centred at its fixed width and rounded to whole points; the sheet spans
        // the full width at the bottom, so a 332-point sheet in a 667-point view sits at y 335.
        double h = m_alertBox->heightFor(b.height() - 40);
        m_alertBox->setFrame(Rect(std::round((b.width() - AlertViewBox::kWidth) / 2), std::round((b.height() - h) / 2),
                                  AlertViewBox::kWidth, h));
    }
    if (m_sheetBox) {
        double h = m_sheetBox->heightFor(b.width());
        m_sheetBox->setFrame(Rect(0, b.height() - h, b.width(), h));
    }
}

std::shared_ptr<Button> AlertController::buttonForAction(const AlertAction* action) const
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].get() != action)
            continue;
        if (m_alertBox)
            return m_alertBox->buttonAt(i);
        if (m_sheetBox)
            return m_sheetBox->buttonAt(i);
    }
    return nullptr;
}

void AlertController::pressAction(const std::shared_ptr<AlertAction>& action)
{
    auto it = std::find(m_actions.begin(), m_actions.end(), action);
    // Acts like a tap on the action's button, except that a disabled or unknown action does
    // nothing.
    if (it != m_actions.end() && action->isEnabled())
        tapped(size_t(it - m_actions.begin()));
}

void AlertController::tapped(size_t index)
{
    if (m_handled || index >= m_actions.size())
        return;
    // Set first so that later taps during the dismissal are ignored.
    m_handled = true;
    auto keep = weak_from_this().lock();
    auto action = m_actions[index];
    if (auto v = viewIfLoaded())
        v->setUserInteractionEnabled(false);
    // The closure holds the action until the dismissal completes and its handler runs.
    dismissViewController(true, [action] { action->perform(); });
}

} // namespace ui
