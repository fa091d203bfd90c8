#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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
    // turns the picture by `rotation` degrees clockwise. The result's pixels come from a
    // frame this converter made before and nobody holds any more, when there is one.
    std::shared_ptr<VideoFrame> convert(const AVFrame* frame, int rotation, int width, int height, double time);

    // How a width x height picture is laid out in memory so that the scaler can write it whole:
    // its vectorised rows run on in blocks of pixels past a row's end (and past the last row),
    // so rows are padded to 64 bytes and the buffer ends in a spare block, as FFmpeg lays out
    // its own frames.
    struct Layout {
        int stride = 0;
        size_t bytes = 0;
    };
    static Layout layoutFor(int width, int height);
    // Scales `frame` to width x height into `pixels`, which must be laid out as layoutFor says.
    bool scaleInto(const AVFrame* frame, int width, int height, uint8_t* pixels, int stride);

private:
    // A frame of the size to write into: a released one of the same byte size, else a new one.
    std::shared_ptr<VideoFrame> frameOfSize(int width, int height);

    SwsContext* m_sws = nullptr;
    // Frames handed out, kept to be written again once their holders let go of them.
    std::vector<std::shared_ptr<VideoFrame>> m_frames;
    // The unturned picture of a rotated clip.
    std::shared_ptr<VideoFrame> m_scaled;
};

} // namespace media::ffmpeg
