/*
 * Runs the start-up screen shown when the store will not open. viewDidLoad builds a full-size
 * failure view, and that view's delegate is this screen only between viewWillAppear and
 * viewWillDisappear. Each tap retries the store open. A retry that still finds the disk full shows
 * a banner and stays; any other outcome hands control to onStoreOpened.
 */
#include "app/shell/StoreFullViewController.h"

#include "app/model/OrvelDB.h"
#include "platform/base/Log.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"

std::shared_ptr<StoreFullViewController> StoreFullViewController::make()
{
    // Built with new because the constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<StoreFullViewController>(new StoreFullViewController());
}

StoreFullViewController::~StoreFullViewController() = default;

void StoreFullViewController::viewDidLoad()
{
    view()->setBackgroundColor(ui::Color::white());
    failView = std::make_shared<OVLoadDataFailView>(view()->bounds());
    failView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    failView->setFailStyle(1);
    failView->titleLabel->setText(kText);
    view()->addSubview(failView);
}

void StoreFullViewController::viewWillAppear(bool)
{
    failView->loadFailDelegate = std::dynamic_pointer_cast<OVLoadDataFailViewDelegate>(shared_from_this());
    // Banners raised by a retry appear on this screen.
    ui::TopMessage::setDefaultViewController(self<ui::ViewController>());
}

void StoreFullViewController::viewWillDisappear(bool)
{
    failView->loadFailDelegate.reset();
}

void StoreFullViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    std::string error;
    if (!OrvelDB::open(&error)) {
        base::logError("start-up: the store still does not open: " + error);
        // Example: the open fails and the default failure is DiskFull, so the banner shows and
        // onStoreOpened is not called.
        if (store::Store::defaultFailure() == store::Store::OpenFailure::DiskFull) {
            ui::TopMessage::show(kStillFullText, ui::TopMessageType::Warning);
            return;
        }
        // Room now, but the file itself fails: the owner goes on to the crash-recovery screen.
    }
    // The window lets go of this screen: it stays alive to the end of this call.
    auto keep = shared_from_this();
    if (onStoreOpened)
        onStoreOpened();
}
