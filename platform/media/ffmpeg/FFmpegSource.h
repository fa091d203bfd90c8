#pragma once

#include <memory>

#include "platform/media/PlayerBackend.h"

namespace media::ffmpeg {

// One item played with FFmpeg. Threads: a demuxer (opens, reads ahead, seeks),
// a video decoder (decodes, scales, shows each picture when the clock reaches
// it), an audio decoder (decodes, resamples into the item's AudioStream) and a
// monitor (buffer state, loaded range, end, seek completion), which hands every
// event to the main thread.
class FFmpegSource : public ItemSource {
public:
    FFmpegSource(std::shared_ptr<Asset> asset, SourceOptions options, std::weak_ptr<ItemSourceDelegate> delegate);
    ~FFmpegSource() override;

    void start() override;
    void setPlaying(bool playing) override;
    void seek(double seconds, uint64_t seekId) override;
    double position() const override;
    void setGain(float gain) override;
    void setOutputSize(int width, int height) override;
    std::shared_ptr<const VideoFrame> currentFrame() const override;
    void setFrameProcessor(std::shared_ptr<FrameProcessor> processor) override;
    void refreshFrame() override;

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

} // namespace media::ffmpeg
