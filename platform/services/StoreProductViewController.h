#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
} // namespace ui

namespace services {

class StoreProductViewController;

// Told when the user closes the store sheet.
class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    virtual void productViewControllerDidFinish(StoreProductViewController& sheet) = 0;
};

// The phone's store product sheet, which this machine lacks: a page naming the product
// asked for, with a "完成" button that tells the delegate. Loads are recorded in a journal
// that tests read; no store is reached.
class StoreProductViewController : public ui::ViewController {
public:
    StoreProductViewController();
    ~StoreProductViewController() override;

    std::weak_ptr<StoreProductViewControllerDelegate> delegate;

    // Asks for the product of the store identifier; the completion runs on the main run
    // loop with whether it was found (any identifier of digits is).
    void loadProductWithParameters(const std::string& itemIdentifier,
                                   std::function<void(bool loaded, const std::string& error)> completion);
    const std::string& itemIdentifier() const { return m_itemIdentifier; }

    // The user closes the sheet.
    void finish();

    void viewDidLoad() override;

    // Every product asked for, in order (process-wide).
    static std::vector<std::string> journal();
    static void resetJournal();

private:
    std::string m_itemIdentifier;
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<ui::Button> m_doneButton;
};

} // namespace services
