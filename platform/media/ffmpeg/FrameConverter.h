#pragma once

#include <memory>

struct AVFrame;
struct SwsContext;

namespace media {
struct VideoFrame;
}

namespace media::ffmpeg {

// Turns decoded pictures into upright ARGB32 frames of a requested size.
class FrameConverter {
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // Display size of a picture: pixel aspect and rotation applied.
    static void displaySize(const AVFrame* frame, int rotation, int& width, int& height);
    // Scales to width x height (the upright size; 0 x 0 for the display size) and
    // turns the picture by `rotation` degrees clockwise.
    std::shared_ptr<VideoFrame> convert(const AVFrame* frame, int rotation, int width, int height, double time);

private:
    SwsContext* m_sws = nullptr;
};

} // namespace media::ffmpeg
