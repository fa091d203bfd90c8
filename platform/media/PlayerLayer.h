#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/KeyObservers.h"
#include "platform/ui/View.h"

namespace media {

class QueuePlayer;

// Shows a queue player's picture: the current item's latest frame, fitted into
// the bounds by the video gravity and letterboxed in black. The player scales its
// pictures to the fitted size, so drawing copies pixels one to one.
class PlayerLayer : public ui::View {
public:
    enum class VideoGravity { ResizeAspect, ResizeAspectFill, Resize };
    using Observer = std::function<void(PlayerLayer&)>;

    static std::shared_ptr<PlayerLayer> make(const std::shared_ptr<QueuePlayer>& player);
    PlayerLayer();
    ~PlayerLayer() override;

    std::shared_ptr<QueuePlayer> player() const { return m_player; }
    void setPlayer(const std::shared_ptr<QueuePlayer>& player);
    VideoGravity videoGravity() const { return m_gravity; }
    void setVideoGravity(VideoGravity gravity);

    // The first picture of the current item is showing; reported on ReadyForDisplayKey.
    bool isReadyForDisplay() const { return m_readyForDisplay; }
    uint64_t addObserver(const std::string& key, Observer observer);
    void removeObserver(uint64_t token);

    // Where the picture goes inside the bounds (empty without a picture size).
    ui::Rect videoRect() const;

    void draw(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    void layoutSubviews() override;

private:
    void frameChanged();
    void updateOutputSize();
    void detachPlayer();

    std::shared_ptr<QueuePlayer> m_player;
    uint64_t m_listener = 0;
    VideoGravity m_gravity = VideoGravity::ResizeAspect;
    bool m_readyForDisplay = false;
    KeyObservers<PlayerLayer> m_observers;
    uint64_t m_nextToken = 1;
};

} // namespace media
