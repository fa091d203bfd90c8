#pragma once

#include <memory>
#include <vector>

#include "app/shell/OrvelBaseViewController.h"

class NewsChannel;
namespace ui {
class Button;
}

// The news channel editor: the stored news channels in their order, one row each. A tap
// on a channel's name chooses it, the arrow beside it moves it one place up. When the user
// leaves, a changed order is stored (orderId by position), and the news tab selects the
// channel that was shown, or the chosen one.
class OVNewsChannelEditViewController : public OrvelBaseViewController {
public:
    OVNewsChannelEditViewController();
    ~OVNewsChannelEditViewController() override;

    // Makes the news tab open this editor.
    static void install();

    void setCurrentShowChannel(const std::shared_ptr<NewsChannel>& channel) { m_current = channel; }
    std::shared_ptr<NewsChannel> currentShowChannel() const { return m_current; }
    const std::vector<std::shared_ptr<NewsChannel>>& channels() const { return m_channels; }

    // Moves the channel at one position to another.
    void moveChannel(size_t from, size_t to);
    // Makes the channel the one shown and leaves.
    void chooseChannel(size_t index);
    // Stores a changed order and has the news tab select the current channel; once.
    void finishEditing();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    static constexpr double kRowHeight = 48;

private:
    void layoutRows();

    std::shared_ptr<NewsChannel> m_current;
    std::vector<std::shared_ptr<NewsChannel>> m_channels;
    std::vector<std::shared_ptr<ui::View>> m_rows;
    bool m_changed = false;
    bool m_chosen = false;
    bool m_finished = false;
};
