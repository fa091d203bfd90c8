#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/foundation/OVLoadDataFailView.h"
#include "platform/ui/ViewController.h"

// Shown at start in place of the launch-ad screen when the disk is too full for the store
// to open: the load-failure view, saying so. A tap tries the store again; once it opens
// the app goes on (onStoreOpened) as at a normal start, without a restart.
class StoreFullViewController : public ui::ViewController, public OVLoadDataFailViewDelegate {
public:
    static constexpr const char* kText = "存储空间不足，请清理后点击屏幕重试";
    // The top banner of a retry that found no room yet.
    static constexpr const char* kStillFullText = "存储空间仍然不足";

    static std::shared_ptr<StoreFullViewController> make();
    ~StoreFullViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // A tap on the failure view: opens the store again.
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;

    std::shared_ptr<OVLoadDataFailView> failView;
    std::function<void()> onStoreOpened;

private:
    StoreFullViewController() = default;
};
