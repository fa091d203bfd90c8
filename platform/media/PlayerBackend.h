#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/Error.h"
#include "platform/media/Time.h"

namespace media {

class Asset;
struct VideoFrame;

// What a source learns when it has opened its media.
struct SourceInfo {
    double duration = -1; // seconds; < 0 when unknown or live
    int width = 0; // display size of the video, rotation applied; 0 without video
    int height = 0;
    bool hasVideo = false;
    bool hasAudio = false;
};

// Events of one source. Every call arrives on the main thread, in order.
class ItemSourceDelegate {
public:
    virtual ~ItemSourceDelegate() = default;
    virtual void sourceDidBecomeReady(const SourceInfo& info) = 0;
    virtual void sourceDidFail(const Error& error) = 0;
    virtual void sourceDidLoad(const TimeRange& loaded) = 0;
    virtual void sourceBufferDidChange(bool bufferEmpty, bool likelyToKeepUp) = 0;
    virtual void sourceDidReachEnd() = 0;
    virtual void sourceDidFailToReachEnd(const Error& error) = 0;
    virtual void sourceDidPresentFrame() = 0;
    virtual void sourceDidFinishSeek(uint64_t seekId, bool finished) = 0;
};

// Turns each picture about to be shown into the one drawn (the 360-degree view of a
// panorama). Called on a worker of the source, never on the main thread, and only for pictures
// that are shown.
class FrameProcessor {
public:
    virtual ~FrameProcessor() = default;
    // `picture` comes at the video's own size; width x height is the size asked of the player
    // (0 x 0 when nobody asked). Nothing keeps the picture as it is.
    virtual std::shared_ptr<VideoFrame> process(const VideoFrame& picture, int width, int height) = 0;
};

struct SourceOptions {
    bool audioOnly = false; // ignore the picture (the audio-only player)
};

// The loading and playing of one item. Made by a backend when the item enters a
// player; destroying it stops all of its work. Calls come from the main thread;
// position() and currentFrame() may be read from any thread.
class ItemSource {
public:
    virtual ~ItemSource() = default;
    virtual void start() = 0;
    virtual void setPlaying(bool playing) = 0;
    // A later seek supersedes an earlier one (which then finishes with false).
    virtual void seek(double seconds, uint64_t seekId) = 0;
    virtual double position() const = 0;
    // Linear gain 0...1 of this source (player volume and mute).
    virtual void setGain(float gain) = 0;
    // Pixel size the pictures are scaled to; 0 x 0 for the video's own size.
    virtual void setOutputSize(int width, int height) = 0;
    virtual std::shared_ptr<const VideoFrame> currentFrame() const = 0;
    // Pictures go through the processor from the next one on (nullptr: as they come).
    virtual void setFrameProcessor(std::shared_ptr<FrameProcessor> processor) = 0;
    // The picture on show is processed again (the view was turned while nothing plays).
    virtual void refreshFrame() = 0;
};

// Makes sources: FFmpeg in the app, a scripted one in tests.
class PlayerBackend {
public:
    virtual ~PlayerBackend() = default;
    virtual std::unique_ptr<ItemSource> makeSource(const std::shared_ptr<Asset>& asset, const SourceOptions& options,
                                                   std::weak_ptr<ItemSourceDelegate> delegate) = 0;

    // The backend new items use (FFmpeg unless a test installed another).
    static std::shared_ptr<PlayerBackend> current();
    static void setCurrent(std::shared_ptr<PlayerBackend> backend);
};

} // namespace media
