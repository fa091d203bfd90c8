/*
 * Draws a queue player's current picture inside the view's bounds, fitted by the video gravity. A
 * frame listener holding a weak pointer to the layer calls frameChanged, which redraws and raises
 * ReadyForDisplay when a picture first appears. The rectangle the picture occupies, times the
 * screen scale, is sent to the player as its output size whenever the layout, the gravity, the
 * player or the readiness changes.
 */
#include "platform/media/PlayerLayer.h"

#include "platform/media/MediaNames.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/VideoFrame.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace media {

// setPlayer runs after construction because its listener captures a weak pointer from
// self<PlayerLayer>().
std::shared_ptr<PlayerLayer> PlayerLayer::make(const std::shared_ptr<QueuePlayer>& player)
{
    auto layer = std::make_shared<PlayerLayer>();
    layer->setPlayer(player);
    return layer;
}

PlayerLayer::PlayerLayer()
{
    setBackgroundColor(ui::Color::black());
    setUserInteractionEnabled(false);
}

PlayerLayer::~PlayerLayer()
{
    // A listener token of 0 means none was registered.
    if (m_player && m_listener)
        m_player->removeFrameListener(m_listener);
}

void PlayerLayer::detachPlayer()
{
    if (m_player && m_listener)
        m_player->removeFrameListener(m_listener);
    m_listener = 0;
    m_player.reset();
}

void PlayerLayer::setPlayer(const std::shared_ptr<QueuePlayer>& player)
{
    if (player == m_player)
        return;
    detachPlayer();
    m_player = player;
    if (m_player) {
        std::weak_ptr<PlayerLayer> weak = self<PlayerLayer>();
        m_listener = m_player->addFrameListener([weak] {
            if (auto layer = weak.lock())
                layer->frameChanged();
        });
    }
    // Also run with no player: frameChanged then clears readiness and redraws the empty layer.
    updateOutputSize();
    frameChanged();
}

void PlayerLayer::setVideoGravity(VideoGravity gravity)
{
    if (gravity == m_gravity)
        return;
    m_gravity = gravity;
    updateOutputSize();
    setNeedsDisplay();
}

uint64_t PlayerLayer::addObserver(const std::string& key, Observer observer)
{
    uint64_t token = m_nextToken++;
    m_observers.add(token, key, std::move(observer));
    return token;
}

void PlayerLayer::removeObserver(uint64_t token)
{
    m_observers.remove(token);
}

ui::Rect PlayerLayer::videoRect() const
{
    auto item = m_player ? m_player->currentItem() : nullptr;
    ui::Size size = item ? item->presentationSize() : ui::Size{};
    // Until a presentation size is known, the picture's own size stands in.
    if (size.isEmpty()) {
        if (auto frame = m_player ? m_player->currentFrame() : nullptr)
            size = {static_cast<double>(frame->width), static_cast<double>(frame->height)};
    }
    const ui::Rect& b = bounds();
    if (size.isEmpty() || b.isEmpty())
        return ui::Rect();
    if (m_gravity == VideoGravity::Resize)
        return ui::Rect(0, 0, b.width(), b.height());
    // E.g. bounds 320 x 180 and video 640 x 480: sx 0.5, sy 0.375; aspect fit takes 0.375, giving
    // 240 x 180 at x 40, and aspect fill takes 0.5, giving 320 x 240 at y -30.
    double sx = b.width() / size.width, sy = b.height() / size.height;
    double s = m_gravity == VideoGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
    double w = size.width * s, h = size.height * s;
    return ui::Rect((b.width() - w) / 2, (b.height() - h) / 2, w, h);
}

void PlayerLayer::updateOutputSize()
{
    if (!m_player)
        return;
    ui::Rect r = videoRect();
    // With nothing to fit, the player keeps its previous output size.
    if (r.isEmpty())
        return;
    double scale = ui::Screen::main().scale();
    // A zero or NaN scale falls back to 1; e.g. 240 x 180 at scale 2 asks for 480 x 360.
    if (!(scale > 0))
        scale = 1;
    // Aspect-fill pictures are cropped by the bounds, so they are made at their full fitted size.
    int w = std::max(1, static_cast<int>(std::lround(r.width() * scale)));
    int h = std::max(1, static_cast<int>(std::lround(r.height() * scale)));
    m_player->setVideoOutputSize(w, h);
}

void PlayerLayer::layoutSubviews()
{
    ui::View::layoutSubviews();
    updateOutputSize();
}

void PlayerLayer::frameChanged()
{
    auto keep = self<PlayerLayer>();
    bool ready = m_player && m_player->currentFrame() != nullptr;
    if (ready && !m_readyForDisplay)
        updateOutputSize(); // the picture size is known now
    setNeedsDisplay();
    // Every frame is redrawn, but ReadyForDisplay observers hear only the change.
    if (ready == m_readyForDisplay)
        return;
    m_readyForDisplay = ready;
    m_observers.notify(ReadyForDisplayKey, *this);
}

void PlayerLayer::draw(ui::GraphicsContext& ctx, const ui::Rect& rect)
{
    ui::View::draw(ctx, rect);
    auto frame = m_player ? m_player->currentFrame() : nullptr;
    ui::Rect target = videoRect();
    if (!frame || frame->isEmpty() || target.isEmpty())
        return;
    // The frame stays alive (held here) for as long as it is drawn.
    ctx.save();
    // Clipping keeps an aspect-fill rectangle, which can start at a negative origin, within the
    // bounds.
    ctx.clipToRect(ui::Rect(0, 0, bounds().width(), bounds().height()));
    ctx.drawPixels(frame->pixels.data(), frame->width, frame->height, frame->stride, target);
    ctx.restore();
}

} // namespace media
