#pragma once

// Shared by the FFmpeg-based parts of the media layer (player source, frame
// grabber, audio export). Internal: not included by public headers.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <functional>
#include <optional>
#include <string>

#include "platform/media/Error.h"
#include "platform/media/MediaLocation.h"

namespace media::ffmpeg {

// One-time library set-up (network, log level).
void initialize();

std::string errorText(int code);

// Opens a checked location with its protocol and format whitelists; `interrupt`
// is polled during blocking I/O. On failure returns nullptr and fills `error`.
AVFormatContext* openInput(const MediaLocation& location, std::function<bool()> interrupt, Error& error);
void closeInput(AVFormatContext*& ctx);

// Clockwise rotation in degrees (0, 90, 180, 270) that shows a video stream upright.
int streamRotation(const AVStream* stream);

// Opens a decoder for a stream; nullptr when none fits. `threads` 0 lets FFmpeg choose.
AVCodecContext* openDecoder(const AVStream* stream, int threads);

// Decoder threads for a video of width x height: one for pictures up to 640x480, which a
// single thread decodes far faster than they play (every further thread holds pictures and
// codec state of its own, and frame threads hold the first picture back until each has had a
// frame); 0 (FFmpeg's choice, a thread a core) for larger ones.
int videoDecoderThreads(int width, int height);

// Picks the main video stream (not a cover picture) or -1.
int findVideoStream(AVFormatContext* ctx);
int findAudioStream(AVFormatContext* ctx);

} // namespace media::ffmpeg
