#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/media/Error.h"
#include "platform/media/Time.h"

namespace ui {
class Image;
}

namespace media {

class Asset;
struct VideoFrame;

// Grabs single pictures of an asset (a playable address or an app-owned file).
class ImageGenerator {
public:
    explicit ImageGenerator(std::shared_ptr<Asset> asset);

    // Turn the picture upright as the stream's rotation says (off by default, as on the phone).
    void setAppliesPreferredTrackTransform(bool applies) { m_appliesTransform = applies; }
    bool appliesPreferredTrackTransform() const { return m_appliesTransform; }
    // Fit the picture inside this pixel size (0 x 0: the video's own size).
    void setMaximumSize(int width, int height);

    // The picture shown at `time`: the last frame starting at or before it (the
    // first frame for an earlier time). Blocks while it decodes; nothing on failure.
    std::shared_ptr<ui::Image> copyImageAtTime(Time time, Time* actualTime = nullptr, Error* error = nullptr);
    std::shared_ptr<VideoFrame> copyFrameAtTime(double seconds, Error* error = nullptr);
    // The same on a worker thread, answered on the main thread.
    void generateImageAsynchronously(Time time,
                                     std::function<void(std::shared_ptr<ui::Image>, std::optional<Error>)> completion);

    static std::shared_ptr<ui::Image> imageFromFrame(const VideoFrame& frame);

private:
    std::shared_ptr<Asset> m_asset;
    bool m_appliesTransform = false;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
};

} // namespace media
