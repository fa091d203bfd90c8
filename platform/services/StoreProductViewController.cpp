/*
 * Stands in for a store product sheet without reaching any store. loadProductWithParameters keeps
 * the identifier, appends it to a process-wide journal under a mutex, and answers through the main
 * run loop with whether the identifier is all digits. viewDidLoad builds the page: a button at the
 * top right and a centred label naming the product. A load after viewDidLoad updates the label
 * directly, while a load before it is picked up from m_itemIdentifier when the view is built.
 * Tapping the button calls finish, which tells the delegate only if it is still alive.
 */
#include "platform/services/StoreProductViewController.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/base/Dispatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace services {

namespace {

// Guards g_journal, which every instance shares; loads, journal and resetJournal all take this one
// lock.
std::mutex g_storeProductViewControllerMutex;
std::vector<std::string> g_journal;

bool isStoreIdentifier(const std::string& id)
{
    // Accepts 1 to 20 ASCII digits: "284882215" passes, while "", "12a" and a 21-digit string
    // fail.
    return !id.empty() && id.size() <= 20
        && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

StoreProductViewController::StoreProductViewController() = default;
StoreProductViewController::~StoreProductViewController() = default;

void StoreProductViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const ui::Rect bounds = ui::Screen::main().bounds();
    view()->setBackgroundColor(ui::Color::white());
    m_doneButton = std::make_shared<ui::Button>(ui::Rect(bounds.size.width - 70, 24, 60, 40));
    m_doneButton->setTitle("完成");
    m_doneButton->setTitleColor(ui::Color(0, 122 / 255.0, 1, 1));
    // The handler holds only a weak reference, so the button the controller keeps does not keep
    // the controller alive. The cast back is needed because weak_from_this yields a base::Object.
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_doneButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = std::dynamic_pointer_cast<StoreProductViewController>(weak.lock()))
                self->finish();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(m_doneButton);
    m_label = std::make_shared<ui::Label>(ui::Rect(20, 120, bounds.size.width - 40, 40));
    m_label->setTextAlignment(ui::TextAlignment::Center);
    // Before any load the identifier is empty and the label stays blank rather than reading "App
    // ".
    m_label->setText(m_itemIdentifier.empty() ? "" : "App " + m_itemIdentifier);
    view()->addSubview(m_label);
}

void StoreProductViewController::loadProductWithParameters(
    const std::string& itemIdentifier, std::function<void(bool loaded, const std::string& error)> completion)
{
    m_itemIdentifier = itemIdentifier;
    {
        std::lock_guard lock(g_storeProductViewControllerMutex);
        g_journal.push_back(itemIdentifier);
    }
    if (m_label)
        m_label->setText("App " + itemIdentifier);
    // Without a completion nothing is checked, but the journal and label are already updated.
    if (!completion)
        return;
    const bool found = isStoreIdentifier(itemIdentifier);
    // Always deferred to the main run loop, even when called there, so the completion never runs
    // inside this call.
    base::dispatch::main(
        [completion = std::move(completion), found] { completion(found, found ? "" : "no such product"); });
}

void StoreProductViewController::finish()
{
    if (auto d = delegate.lock())
        d->productViewControllerDidFinish(*this);
}

std::vector<std::string> StoreProductViewController::journal()
{
    std::lock_guard lock(g_storeProductViewControllerMutex);
    return g_journal;
}

void StoreProductViewController::resetJournal()
{
    std::lock_guard lock(g_storeProductViewControllerMutex);
    g_journal.clear();
}

} // namespace services
