#include "platform/media/ffmpeg/FFmpegSource.h"

#include "platform/base/AllocatorPolicy.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/media/Asset.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/ffmpeg/FFmpegSupport.h"
#include "platform/media/ffmpeg/FrameConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace media::ffmpeg {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kKeepUpAhead = 2.0; // seconds buffered ahead that count as keeping up
constexpr double kReadAheadLocal = 3.0; // seconds read ahead of the position
constexpr double kReadAheadNetwork = 30.0;
constexpr int64_t kMaxQueuedBytes = 48 << 20;
constexpr size_t kSoundAhead = AudioStream::kRate; // one second of decoded sound
constexpr auto kMonitorPeriod = std::chrono::milliseconds(10);
constexpr auto kRangeThrottle = std::chrono::milliseconds(250);

// A decoder's answer other than a picture: a damaged packet (a file cut off, garbage inside)
// costs the pictures it holds, and the decoder goes on with the next ones, so it is asked
// again; asking for more input ends the round. While draining at the end of the stream an
// error is never the last word: the stream is done once the decoder has nothing more.
constexpr int kMaxDecodeFailuresInARow = 64;

bool decoderGoesOn(int ret, int& failures)
{
    if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
        return false;
    return ++failures <= kMaxDecodeFailuresInARow;
}

struct QueuedPacket {
    AVPacket* packet = nullptr; // null with eof set: the end of the stream
    int serial = 0;
    bool eof = false;
};

void freePacket(QueuedPacket& qp)
{
    if (qp.packet)
        av_packet_free(&qp.packet);
}

} // namespace

struct FFmpegSource::Impl {
    using Event = std::function<void(ItemSourceDelegate&)>;

    std::shared_ptr<Asset> asset;
    SourceOptions options;
    std::weak_ptr<ItemSourceDelegate> delegate;
    std::shared_ptr<base::Clock> clock;
    bool local = false;

    std::atomic<bool> stopping{false};
    // A seek breaks off a read that waits for the network.
    std::atomic<bool> seekInterrupt{false};
    mutable std::mutex mu;
    std::condition_variable cv;

    // Set up by the demuxer before `ready`; read-only afterwards.
    AVFormatContext* fmt = nullptr;
    AVCodecContext* vdec = nullptr;
    AVCodecContext* adec = nullptr;
    int vIdx = -1;
    int aIdx = -1;
    AVRational vTb{0, 1};
    AVRational aTb{0, 1};
    double startTime = 0;
    double duration = -1;
    double frameDuration = 0.04;
    int rotation = 0;

    // Guarded by mu.
    bool ready = false;
    std::deque<QueuedPacket> vq;
    std::deque<QueuedPacket> aq;
    int64_t queuedBytes = 0;
    double readBase = 0;
    double bufferedEnd = 0;
    double dataEnd = 0;
    bool eof = false;
    bool readError = false;
    bool ioStopped = false;
    std::string readErrorText;
    int serial = 0;
    // The demuxer's own: what continueTimestamps adds to each stream, and the latest step.
    struct StreamTimes {
        int64_t offset = 0; // added to the stream's timestamps (AV_TIME_BASE units)
        int64_t lastDts = AV_NOPTS_VALUE; // the latest decoding time read, offset added
        int64_t lastDuration = AV_TIME_BASE / 25;
        int stepsTaken = 0; // steps of `steps` this stream has taken
    };
    std::map<int, StreamTimes> streamTimes;
    int steps = 0;
    int64_t lastStep = 0;
    std::optional<double> seekRequest; // a seek target the demuxer has still to reach
    struct SeekWait {
        uint64_t id;
        int serial;
        bool videoShown = false;
        bool audioPushed = false;
    };
    std::optional<SeekWait> seekWait;
    double seekTarget = -1;
    bool playing = false;
    double anchorPts = 0;
    double anchorMono = 0;
    bool deviceAudio = false;
    bool audioDriven = false;
    bool videoDone = false;
    bool audioDone = false;
    double videoEnd = 0;
    bool firstPicturePending = true;
    int outW = 0;
    int outH = 0;
    bool primed = false; // data was there since the last start or seek: running dry now is a stall
    bool repEmpty = false;
    bool repLikely = false;
    std::optional<TimeRange> repRange;
    bool endReported = false;
    bool failReported = false;
    // A decoder has given a picture or sound since the item opened (set by the decoders without the lock).
    std::atomic<bool> decodedAny{false};
    // Turns the pictures into the ones shown (guarded by mu); refreshWanted asks the monitor to
    // put the last picture through it again. viewChanges counts the changes of the processor, the
    // size asked of it and its view, so a picture processed across one goes through again.
    std::shared_ptr<FrameProcessor> processor;
    bool refreshWanted = false;
    uint64_t viewChanges = 0;

    std::shared_ptr<AudioStream> audio = std::make_shared<AudioStream>();
    mutable std::mutex frameMu;
    std::shared_ptr<const VideoFrame> frame;
    // what `frame` was made from, as decoded: a processor set or changed later takes it again
    std::shared_ptr<const VideoFrame> unprocessed;
    std::shared_ptr<std::atomic<bool>> framePosted = std::make_shared<std::atomic<bool>>(false);

    std::thread demuxThread;
    std::thread videoThread;
    std::thread audioThread;
    std::thread monitorThread;

    // ---- helpers -------------------------------------------------------

    void post(Event event)
    {
        base::dispatch::main([d = delegate, event = std::move(event)] {
            if (auto target = d.lock())
                event(*target);
        });
    }

    double now() const { return clock->monotonic(); }

    // The playback clock: the device's sound position while the device plays the
    // sound; otherwise clock time since the last anchor, held back to what is
    // decoded (the sound, or the picture without sound) so it never runs ahead of
    // the data.
    double positionLocked() const
    {
        double p;
        if (!playing) {
            p = anchorPts;
        } else if (audioDriven) {
            p = audio->playedTime();
        } else {
            p = anchorPts + (now() - anchorMono);
            double cap = kInfinity;
            if (aIdx >= 0 && !audioDone)
                cap = audio->endTime();
            else if (vIdx >= 0 && !videoDone)
                cap = videoEnd;
            p = std::max(anchorPts, std::min(p, cap));
        }
        if (eof)
            p = std::min(p, std::max(dataEnd, anchorPts));
        return p;
    }

    void anchorLocked()
    {
        anchorPts = positionLocked();
        anchorMono = now();
    }

    bool queuesFullLocked() const
    {
        if (queuedBytes > kMaxQueuedBytes)
            return true;
        bool eachHasData = (vIdx < 0 || !vq.empty()) && (aIdx < 0 || !aq.empty());
        double limit = local ? kReadAheadLocal : kReadAheadNetwork;
        return eachHasData && bufferedEnd - positionLocked() > limit;
    }

    void clearQueuesLocked()
    {
        for (auto& qp : vq)
            freePacket(qp);
        for (auto& qp : aq)
            freePacket(qp);
        vq.clear();
        aq.clear();
        queuedBytes = 0;
    }

    void pushEndMarkersLocked()
    {
        if (vIdx >= 0)
            vq.push_back({nullptr, serial, true});
        if (aIdx >= 0)
            aq.push_back({nullptr, serial, true});
    }

    double frameDurationOf(const AVFrame* f) const
    {
#if LIBAVUTIL_VERSION_MAJOR >= 58
        int64_t d = f->duration;
#else
        int64_t d = f->pkt_duration;
#endif
        if (d > 0)
            return static_cast<double>(d) * av_q2d(vTb);
        return frameDuration;
    }

    void postFrame()
    {
        if (framePosted->exchange(true))
            return;
        base::dispatch::main([flag = framePosted, d = delegate] {
            flag->store(false);
            if (auto target = d.lock())
                target->sourceDidPresentFrame();
        });
    }

    // ---- demuxer -------------------------------------------------------

    void fail(const Error& error)
    {
        if (stopping || error.code == ErrorCode::Cancelled)
            return;
        post([error](ItemSourceDelegate& d) { d.sourceDidFail(error); });
    }

    bool open()
    {
        Error error;
        AVFormatContext* ctx = openInput(
            asset->location(),
            [this] { return stopping.load() || seekInterrupt.load() || asset->isLoadingCancelled(); }, error);
        if (!ctx) {
            fail(error);
            return false;
        }
        fmt = ctx;
        vIdx = options.audioOnly ? -1 : findVideoStream(ctx);
        aIdx = findAudioStream(ctx);
        if (vIdx >= 0) {
            const AVCodecParameters* par = ctx->streams[vIdx]->codecpar;
            vdec = openDecoder(ctx->streams[vIdx], videoDecoderThreads(par->width, par->height));
            if (!vdec)
                vIdx = -1;
        }
        if (aIdx >= 0) {
            adec = openDecoder(ctx->streams[aIdx], 1);
            if (!adec)
                aIdx = -1;
        }
        if (vIdx < 0 && aIdx < 0) {
            fail({ErrorCode::NoPlayableStream, "no playable sound or picture in " + asset->url()});
            return false;
        }
        startTime = ctx->start_time != AV_NOPTS_VALUE ? static_cast<double>(ctx->start_time) / AV_TIME_BASE : 0;
        if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0)
            duration = static_cast<double>(ctx->duration) / AV_TIME_BASE;

        SourceInfo info;
        info.duration = duration;
        info.hasAudio = aIdx >= 0;
        info.hasVideo = vIdx >= 0;
        if (vIdx >= 0) {
            AVStream* st = ctx->streams[vIdx];
            vTb = st->time_base;
            rotation = streamRotation(st);
            AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
            if (rate.num > 0 && rate.den > 0)
                frameDuration = av_q2d(av_inv_q(rate));
            int w = st->codecpar->width, h = st->codecpar->height;
            AVRational sar =
                st->sample_aspect_ratio.num > 0 ? st->sample_aspect_ratio : st->codecpar->sample_aspect_ratio;
            if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
                w = static_cast<int>(static_cast<int64_t>(w) * sar.num / sar.den);
            if (rotation == 90 || rotation == 270)
                std::swap(w, h);
            info.width = w;
            info.height = h;
        }
        if (aIdx >= 0)
            aTb = ctx->streams[aIdx]->time_base;

        bool device = aIdx >= 0 && !clock->isManual() && AudioOutput::shared().attach(audio);
        std::lock_guard<std::mutex> lock(mu);
        deviceAudio = device;
        audioDriven = device;
        anchorMono = now();
        audio->setPlaying(playing);
        ready = true;
        // Posted under the lock so nothing the monitor reports can come first.
        post([info](ItemSourceDelegate& d) { d.sourceDidBecomeReady(info); });
        cv.notify_all();
        return true;
    }

    void seekDemuxer(double target)
    {
        int64_t ts = static_cast<int64_t>((target + startTime) * AV_TIME_BASE);
        int ret = avformat_seek_file(fmt, -1, INT64_MIN, ts, ts, 0);
        if (ret < 0)
            ret = av_seek_frame(fmt, -1, ts, AVSEEK_FLAG_BACKWARD);
        if (ret < 0)
            base::logWarning("media: cannot seek in " + asset->url() + ": " + errorText(ret));
    }

    void demuxMain()
    {
        if (!open())
            return;
        if (vIdx >= 0)
            videoThread = std::thread([this] { videoMain(); });
        if (aIdx >= 0)
            audioThread = std::thread([this] { audioMain(); });

        AVPacket* pkt = av_packet_alloc();
        std::unique_lock<std::mutex> lk(mu);
        while (!stopping) {
            cv.wait(lk, [this] { return stopping || seekRequest || (!eof && !ioStopped && !queuesFullLocked()); });
            if (stopping)
                break;
            if (seekRequest) {
                double target = *seekRequest;
                seekRequest.reset();
                seekInterrupt = false;
                streamTimes.clear();
                steps = 0;
                lastStep = 0;
                lk.unlock();
                seekDemuxer(target);
                lk.lock();
                continue;
            }
            int readSerial = serial;
            lk.unlock();
            int ret = av_read_frame(fmt, pkt);
            lk.lock();
            if (stopping)
                break;
            if (seekRequest || readSerial != serial) {
                av_packet_unref(pkt);
                continue;
            }
            if (ret == AVERROR(EAGAIN)) {
                cv.wait_for(lk, std::chrono::milliseconds(10));
                continue;
            }
            if (ret < 0) {
                // Loading was cancelled: keep what was read. The demuxer may name the read it
                // lost on the way ("partial file", invalid data) rather than the cancellation.
                if (ret == AVERROR_EXIT || asset->isLoadingCancelled()) {
                    ioStopped = true;
                } else {
                    eof = true;
                    // A damaged tail ends a file; a network stream that breaks off fails at that point.
                    if (ret != AVERROR_EOF && !local) {
                        readError = true;
                        readErrorText = errorText(ret);
                    }
                    dataEnd = std::max(dataEnd, bufferedEnd);
                    pushEndMarkersLocked();
                }
                cv.notify_all();
                continue;
            }
            if (pkt->stream_index != vIdx && pkt->stream_index != aIdx) {
                av_packet_unref(pkt);
                continue;
            }
            AVRational tb = fmt->streams[pkt->stream_index]->time_base;
            continueTimestamps(pkt, tb);
            int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
            if (ts != AV_NOPTS_VALUE) {
                double end = static_cast<double>(ts + std::max<int64_t>(pkt->duration, 0)) * av_q2d(tb) - startTime;
                bufferedEnd = std::max(bufferedEnd, end);
                dataEnd = std::max(dataEnd, end);
            }
            QueuedPacket qp{av_packet_alloc(), serial, false};
            av_packet_move_ref(qp.packet, pkt);
            queuedBytes += qp.packet->size;
            (qp.packet->stream_index == vIdx ? vq : aq).push_back(qp);
            cv.notify_all();
        }
        lk.unlock();
        av_packet_free(&pkt);
    }

    // A live playlist that loops or repeats its segments (or a stream whose clock restarts
    // at a discontinuity) steps its timestamps back, by any amount: each stream whose decoding
    // time goes back takes the step into an offset, so that its time runs on and its pictures
    // are not all "too late". The first stream to meet a step measures it and the others take
    // the same step when they meet it, so sound and picture stay together. Each stream is
    // watched on its own: the streams' packets need not come in time order (a fragmented MP4
    // segment holds all of its picture before its sound). Only for formats that allow such
    // steps (transport streams, playlists).
    void continueTimestamps(AVPacket* pkt, AVRational tb)
    {
        if (!(fmt->iformat->flags & AVFMT_TS_DISCONT))
            return;
        StreamTimes& st = streamTimes[pkt->stream_index];
        if (pkt->dts != AV_NOPTS_VALUE) {
            const int64_t t = av_rescale_q(pkt->dts, tb, AV_TIME_BASE_Q) + st.offset;
            if (st.lastDts != AV_NOPTS_VALUE && t < st.lastDts) {
                // the step another stream met already, when it brings this one just past its last time
                const int64_t taken = t + lastStep;
                if (st.stepsTaken < steps && taken > st.lastDts && taken <= st.lastDts + AV_TIME_BASE) {
                    st.offset += lastStep;
                } else {
                    lastStep = st.lastDts - t + st.lastDuration;
                    st.offset += lastStep;
                    ++steps;
                }
                st.stepsTaken = steps;
            } else if (st.lastDts != AV_NOPTS_VALUE && t > st.lastDts) {
                st.lastDuration = std::min<int64_t>(t - st.lastDts, AV_TIME_BASE / 10);
            }
            st.lastDts = av_rescale_q(pkt->dts, tb, AV_TIME_BASE_Q) + st.offset;
            if (pkt->duration > 0)
                st.lastDuration = av_rescale_q(pkt->duration, tb, AV_TIME_BASE_Q);
        }
        if (st.offset == 0)
            return;
        const int64_t shift = av_rescale_q(st.offset, AV_TIME_BASE_Q, tb);
        if (pkt->pts != AV_NOPTS_VALUE)
            pkt->pts += shift;
        if (pkt->dts != AV_NOPTS_VALUE)
            pkt->dts += shift;
    }

    bool packetWaiting(const std::deque<QueuedPacket>& queue)
    {
        std::lock_guard<std::mutex> lock(mu);
        return !queue.empty();
    }

    // Waits for the next packet of a queue; false when stopping.
    bool nextPacket(std::deque<QueuedPacket>& queue, QueuedPacket& out)
    {
        std::unique_lock<std::mutex> lk(mu);
        for (;;) {
            cv.wait(lk, [&] { return stopping || !queue.empty(); });
            if (stopping)
                return false;
            out = queue.front();
            queue.pop_front();
            if (out.packet)
                queuedBytes -= out.packet->size;
            cv.notify_all();
            if (out.serial == serial)
                return true;
            freePacket(out);
        }
    }

    // ---- picture -------------------------------------------------------

    double pictureTime(const AVFrame* f, double lastPts) const
    {
        int64_t ts = f->best_effort_timestamp;
        return ts != AV_NOPTS_VALUE ? static_cast<double>(ts) * av_q2d(vTb) - startTime : lastPts + frameDuration;
    }

    // Notes a decoded picture's time and how far the video reaches; false when the picture
    // is not to be shown (another serial, before the seek target, too late to be seen).
    bool admitPicture(const AVFrame* f, int s, double& lastPts, double& pts, int& w, int& h)
    {
        pts = pictureTime(f, lastPts);
        double dur = frameDurationOf(f);
        lastPts = pts;
        std::lock_guard<std::mutex> lock(mu);
        if (s != serial)
            return false;
        if (seekTarget >= 0 && pts + dur <= seekTarget + 1e-6)
            return false; // before the seek target
        videoEnd = std::max(videoEnd, pts + dur);
        if (!firstPicturePending && pts + dur < positionLocked())
            return false; // too late to be seen
        // a processor takes the picture at its own size and makes the shown one at the size asked
        w = processor ? 0 : outW;
        h = processor ? 0 : outH;
        return true;
    }

    // The first picture (of the item, or after a seek) is shown as soon as it is decoded.
    bool firstPictureWanted(int s)
    {
        std::lock_guard<std::mutex> lock(mu);
        return s == serial && firstPicturePending;
    }

    // The picture is due already (a picture before it would never be seen).
    bool dueAlready(const AVFrame* next, int s, double lastPts)
    {
        double pts = pictureTime(next, lastPts);
        std::lock_guard<std::mutex> lock(mu);
        return s == serial && !firstPicturePending && playing && positionLocked() >= pts - 0.002;
    }

    void showPicture(const AVFrame* f, int s, FrameConverter& converter, double& lastPts)
    {
        double pts;
        int w, h;
        if (admitPicture(f, s, lastPts, pts, w, h))
            presentPicture(f, s, converter, pts, w, h);
    }

    // Converts the picture and hands it over at its time.
    void presentPicture(const AVFrame* f, int s, FrameConverter& converter, double pts, int w, int h)
    {
        std::shared_ptr<const VideoFrame> picture = converter.convert(f, rotation, w, h, pts);
        if (!picture)
            return;
        std::shared_ptr<FrameProcessor> proc;
        int viewW = 0, viewH = 0;
        uint64_t changes = 0;
        {
            std::unique_lock<std::mutex> lk(mu);
            for (;;) {
                if (stopping || s != serial)
                    return;
                if (firstPicturePending)
                    break;
                double pos = positionLocked();
                if (pos >= pts - 0.002)
                    break;
                double wait = 0.01;
                if (playing && !clock->isManual())
                    wait = std::clamp(pts - pos, 0.001, 0.01);
                cv.wait_for(lk, std::chrono::duration<double>(wait));
            }
            firstPicturePending = false;
            proc = processor;
            viewW = outW;
            viewH = outH;
            changes = viewChanges;
            refreshWanted = false; // this picture is processed as things stand now
        }
        // Only a picture that is shown goes through the processor.
        std::shared_ptr<const VideoFrame> shown = picture;
        if (proc) {
            shown = proc->process(*picture, viewW, viewH);
            if (!shown)
                shown = picture;
        }
        {
            std::lock_guard<std::mutex> lock(frameMu);
            frame = std::move(shown);
            unprocessed = std::move(picture);
        }
        postFrame();
        std::lock_guard<std::mutex> lock(mu);
        // A seek waiting for its picture finishes once the picture is on show, not before.
        if (seekWait && seekWait->serial == s)
            seekWait->videoShown = true;
        // The view changed while this picture was processed; a refresh meanwhile took the
        // picture before it. This one goes through again.
        if (viewChanges != changes)
            refreshWanted = true;
    }

    // Puts the picture on show through the processor again (the monitor calls it, unlocked).
    void refreshLocked(std::unique_lock<std::mutex>& lk)
    {
        // while playing, the next picture comes through the processor soon enough (and clears
        // the wish); a pause before it comes leaves the wish for then
        if (playing && !firstPicturePending && !videoDone)
            return;
        refreshWanted = false;
        auto proc = processor;
        int viewW = outW, viewH = outH;
        if (!proc)
            return;
        lk.unlock();
        std::shared_ptr<const VideoFrame> source;
        {
            std::lock_guard<std::mutex> lock(frameMu);
            source = unprocessed;
        }
        std::shared_ptr<const VideoFrame> shown = source ? proc->process(*source, viewW, viewH) : nullptr;
        bool newer = false;
        if (shown) {
            {
                std::lock_guard<std::mutex> lock(frameMu);
                // a newer picture came meanwhile: it went through the processor itself, but
                // perhaps just before the change this refresh was for, so it is looked at again
                if (unprocessed == source)
                    frame = std::move(shown);
                else
                    newer = true;
            }
            postFrame();
        }
        lk.lock();
        if (newer)
            refreshWanted = true;
    }

    // A picture that is due already when it comes out of the decoder waits for the next one
    // while that one's data is at hand: when the next is due already too, the waiting one is
    // passed over without being converted (a player that falls behind, or runs ahead of real
    // time, converts only what it shows). Pictures ahead of the clock are shown as they come.
    void videoMain()
    {
        AVFrame* f = av_frame_alloc();
        AVFrame* waiting = av_frame_alloc();
        bool holding = false;
        FrameConverter converter;
        int decSerial = -1;
        double lastPts = 0;
        auto settleWaiting = [&](const AVFrame* next) {
            if (!holding)
                return;
            double pts;
            int w, h;
            if (admitPicture(waiting, decSerial, lastPts, pts, w, h) && !(next && dueAlready(next, decSerial, lastPts)))
                presentPicture(waiting, decSerial, converter, pts, w, h);
            av_frame_unref(waiting);
            holding = false;
        };
        QueuedPacket qp;
        for (;;) {
            if (holding && !packetWaiting(vq))
                settleWaiting(nullptr);
            if (!nextPacket(vq, qp))
                break;
            if (qp.serial != decSerial) {
                avcodec_flush_buffers(vdec);
                decSerial = qp.serial;
                av_frame_unref(waiting);
                holding = false;
            }
            bool draining = qp.eof;
            avcodec_send_packet(vdec, draining ? nullptr : qp.packet);
            freePacket(qp);
            int failures = 0;
            for (;;) {
                int ret = avcodec_receive_frame(vdec, f);
                if (ret == AVERROR_EOF || (ret < 0 && draining && !decoderGoesOn(ret, failures))) {
                    settleWaiting(nullptr);
                    std::lock_guard<std::mutex> lock(mu);
                    if (decSerial == serial)
                        videoDone = true;
                    cv.notify_all();
                    break;
                }
                if (ret < 0) {
                    if (draining || decoderGoesOn(ret, failures))
                        continue;
                    break;
                }
                decodedAny = true;
                settleWaiting(f);
                if (!firstPictureWanted(decSerial) && dueAlready(f, decSerial, lastPts)) {
                    av_frame_move_ref(waiting, f);
                    holding = true;
                } else {
                    showPicture(f, decSerial, converter, lastPts);
                    av_frame_unref(f);
                }
                if (stopping)
                    break;
            }
        }
        av_frame_free(&waiting);
        av_frame_free(&f);
    }

    // ---- sound ---------------------------------------------------------

    struct Resampler {
        SwrContext* swr = nullptr;
        int format = -1;
        int rate = 0;
        AVChannelLayout layout{};
        ~Resampler() { reset(); }
        void reset()
        {
            swr_free(&swr);
            av_channel_layout_uninit(&layout);
            format = -1;
            rate = 0;
        }
        bool prepare(const AVFrame* f)
        {
            if (swr && f->format == format && f->sample_rate == rate
                && av_channel_layout_compare(&f->ch_layout, &layout) == 0)
                return true;
            reset();
            AVChannelLayout in{};
            if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f->ch_layout.nb_channels <= 0)
                av_channel_layout_default(&in, std::max(1, f->ch_layout.nb_channels));
            else
                av_channel_layout_copy(&in, &f->ch_layout);
            AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
            int ret = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, AudioStream::kRate, &in,
                                          static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&in);
            if (ret < 0 || swr_init(swr) < 0) {
                swr_free(&swr);
                return false;
            }
            format = f->format;
            rate = f->sample_rate;
            av_channel_layout_copy(&layout, &f->ch_layout);
            return true;
        }
    };

    void pushSound(const AVFrame* f, int s, Resampler& resampler, double& nextPts)
    {
        if (f->nb_samples <= 0 || f->sample_rate <= 0 || !resampler.prepare(f))
            return;
        int64_t ts = f->best_effort_timestamp;
        double pts = ts != AV_NOPTS_VALUE ? static_cast<double>(ts) * av_q2d(aTb) - startTime : nextPts;
        int capacity = static_cast<int>(av_rescale_rnd(swr_get_delay(resampler.swr, f->sample_rate) + f->nb_samples,
                                                       AudioStream::kRate, f->sample_rate, AV_ROUND_UP));
        std::vector<float> samples(static_cast<size_t>(capacity) * AudioStream::kChannels);
        auto* out = reinterpret_cast<uint8_t*>(samples.data());
        int n =
            swr_convert(resampler.swr, &out, capacity, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        if (n <= 0)
            return;
        samples.resize(static_cast<size_t>(n) * AudioStream::kChannels);
        nextPts = pts + static_cast<double>(n) / AudioStream::kRate;

        std::unique_lock<std::mutex> lk(mu);
        if (s != serial)
            return;
        if (seekTarget >= 0 && pts < seekTarget) {
            auto drop = static_cast<size_t>((seekTarget - pts) * AudioStream::kRate);
            if (drop >= static_cast<size_t>(n))
                return;
            samples.erase(samples.begin(),
                          samples.begin() + static_cast<std::ptrdiff_t>(drop * AudioStream::kChannels));
            pts += static_cast<double>(drop) / AudioStream::kRate;
        }
        while (!stopping && s == serial && audio->bufferedFrames() >= kSoundAhead)
            cv.wait_for(lk, std::chrono::milliseconds(10));
        if (stopping || s != serial)
            return;
        audio->push(std::move(samples), pts);
        if (seekWait && seekWait->serial == s)
            seekWait->audioPushed = true;
        cv.notify_all();
    }

    void audioMain()
    {
        AVFrame* f = av_frame_alloc();
        Resampler resampler;
        int decSerial = -1;
        double nextPts = 0;
        QueuedPacket qp;
        while (nextPacket(aq, qp)) {
            if (qp.serial != decSerial) {
                avcodec_flush_buffers(adec);
                resampler.reset();
                decSerial = qp.serial;
            }
            bool draining = qp.eof;
            avcodec_send_packet(adec, draining ? nullptr : qp.packet);
            freePacket(qp);
            int failures = 0;
            for (;;) {
                int ret = avcodec_receive_frame(adec, f);
                if (ret == AVERROR_EOF || (ret < 0 && draining && !decoderGoesOn(ret, failures))) {
                    std::lock_guard<std::mutex> lock(mu);
                    if (decSerial == serial)
                        audioDone = true;
                    cv.notify_all();
                    break;
                }
                if (ret < 0) {
                    if (draining || decoderGoesOn(ret, failures))
                        continue;
                    break;
                }
                decodedAny = true;
                pushSound(f, decSerial, resampler, nextPts);
                av_frame_unref(f);
                if (stopping)
                    break;
            }
        }
        av_frame_free(&f);
    }

    // ---- monitor -------------------------------------------------------

    void monitorMain()
    {
        auto lastRangePost = std::chrono::steady_clock::time_point{};
        std::unique_lock<std::mutex> lk(mu);
        while (!stopping) {
            cv.wait_for(lk, kMonitorPeriod, [this] { return stopping.load(); });
            if (stopping)
                break;
            // wakes the demuxer and decoders, which wait for the clock to move
            cv.notify_all();
            if (!ready)
                continue;
            if (refreshWanted)
                refreshLocked(lk);
            if (stopping)
                break;
            std::vector<Event> events;
            double pos = positionLocked();
            if (aIdx >= 0 && !deviceAudio)
                audio->discardUntil(pos);
            if (audioDriven && audioDone && audio->isEmpty()) {
                anchorLocked();
                audioDriven = false;
            }

            if (seekWait && !seekRequest) {
                bool pictureOk = vIdx < 0 || seekWait->videoShown || videoDone;
                bool soundOk = aIdx < 0 || seekWait->audioPushed || audioDone;
                if (pictureOk && soundOk) {
                    uint64_t id = seekWait->id;
                    seekWait.reset();
                    if (id)
                        events.push_back([id](ItemSourceDelegate& d) { d.sourceDidFinishSeek(id, true); });
                }
            }

            TimeRange range;
            if (local && duration >= 0)
                range = {Time::zero(), Time::withSeconds(duration, 1000000)};
            else
                range = {Time::withSeconds(readBase, 1000000),
                         Time::withSeconds(std::max(0.0, bufferedEnd - readBase), 1000000)};
            auto realNow = std::chrono::steady_clock::now();
            if ((!repRange || !(*repRange == range))
                && (!repRange || eof || realNow - lastRangePost >= kRangeThrottle)) {
                repRange = range;
                lastRangePost = realNow;
                events.push_back([range](ItemSourceDelegate& d) { d.sourceDidLoad(range); });
            }

            bool dry =
                aIdx >= 0 ? (aq.empty() && pos >= audio->endTime() - 0.02) : (vq.empty() && pos >= videoEnd - 0.02);
            if (!dry)
                primed = true;
            // Before the first data after a start or seek the item is filling, not stalled.
            bool empty = !local && !eof && dry && primed;
            bool likely = !empty && (local || eof || bufferedEnd - pos >= kKeepUpAhead);
            if (empty != repEmpty || likely != repLikely) {
                repEmpty = empty;
                repLikely = likely;
                events.push_back([empty, likely](ItemSourceDelegate& d) { d.sourceBufferDidChange(empty, likely); });
            }

            bool drained = (aIdx < 0 || audioDone) && (vIdx < 0 || videoDone);
            if (readError && !failReported && drained && pos >= dataEnd - 0.05) {
                failReported = true;
                Error error{ErrorCode::ReadFailed, "stream broke off: " + readErrorText};
                events.push_back([error](ItemSourceDelegate& d) { d.sourceDidFailToReachEnd(error); });
            }
            if (eof && !readError && drained && !decodedAny && !failReported) {
                // Read to its end without a single picture or sound: nothing can be played.
                failReported = true;
                Error error{ErrorCode::NoPlayableStream, "nothing in " + asset->url() + " could be decoded"};
                events.push_back([error](ItemSourceDelegate& d) { d.sourceDidFailToReachEnd(error); });
            } else if (eof && !readError && drained && decodedAny && playing && pos >= dataEnd - 0.005) {
                if (!endReported) {
                    endReported = true;
                    events.push_back([](ItemSourceDelegate& d) { d.sourceDidReachEnd(); });
                }
            } else if (!playing) {
                endReported = false;
            }
            for (auto& e : events)
                post(std::move(e));
        }
    }
};

FFmpegSource::FFmpegSource(std::shared_ptr<Asset> asset, SourceOptions options,
                           std::weak_ptr<ItemSourceDelegate> delegate)
    : m(std::make_unique<Impl>())
{
    m->asset = std::move(asset);
    m->options = options;
    m->delegate = std::move(delegate);
    m->clock = base::Clock::currentShared();
    m->local = m->asset->location().isLocal();
}

FFmpegSource::~FFmpegSource()
{
    {
        std::lock_guard<std::mutex> lock(m->mu);
        m->stopping = true;
    }
    m->cv.notify_all();
    if (m->demuxThread.joinable())
        m->demuxThread.join();
    if (m->videoThread.joinable())
        m->videoThread.join();
    if (m->audioThread.joinable())
        m->audioThread.join();
    if (m->monitorThread.joinable())
        m->monitorThread.join();
    if (m->deviceAudio)
        AudioOutput::shared().detach(m->audio.get());
    m->clearQueuesLocked();
    avcodec_free_context(&m->vdec);
    avcodec_free_context(&m->adec);
    closeInput(m->fmt);
    m.reset();
    // the pictures, packets and codec state just freed go back to the system
    base::releaseFreeMemorySoon();
}

void FFmpegSource::start()
{
    if (m->demuxThread.joinable())
        return;
    m->demuxThread = std::thread([impl = m.get()] { impl->demuxMain(); });
    m->monitorThread = std::thread([impl = m.get()] { impl->monitorMain(); });
}

void FFmpegSource::setPlaying(bool playing)
{
    std::lock_guard<std::mutex> lock(m->mu);
    if (playing == m->playing)
        return;
    m->anchorLocked();
    m->playing = playing;
    m->audio->setPlaying(playing);
    m->cv.notify_all();
}

void FFmpegSource::seek(double seconds, uint64_t seekId)
{
    std::lock_guard<std::mutex> lock(m->mu);
    // Once its loading was cancelled the item reads nothing more: a seek would open the
    // stream again, only for the cancel to break the request off (which the demuxer names
    // as damaged data, "partial file"). The item stays where it is, with what it has.
    if (m->asset->isLoadingCancelled()) {
        if (seekId)
            m->post([seekId](ItemSourceDelegate& d) { d.sourceDidFinishSeek(seekId, false); });
        return;
    }
    if (m->seekWait && m->seekWait->id != 0) {
        uint64_t superseded = m->seekWait->id;
        m->post([superseded](ItemSourceDelegate& d) { d.sourceDidFinishSeek(superseded, false); });
    }
    ++m->serial;
    m->seekRequest = seconds;
    if (m->ready)
        m->seekInterrupt = true;
    m->seekWait = Impl::SeekWait{seekId, m->serial};
    m->clearQueuesLocked();
    m->audio->reset(seconds);
    m->anchorPts = seconds;
    m->anchorMono = m->now();
    m->audioDriven = m->deviceAudio;
    m->videoDone = false;
    m->audioDone = false;
    m->eof = false;
    m->readError = false;
    m->videoEnd = seconds;
    m->firstPicturePending = true;
    m->seekTarget = seconds;
    m->readBase = seconds;
    m->bufferedEnd = seconds;
    m->dataEnd = 0;
    m->endReported = false;
    m->failReported = false;
    m->primed = false;
    m->cv.notify_all();
}

double FFmpegSource::position() const
{
    std::lock_guard<std::mutex> lock(m->mu);
    return m->positionLocked();
}

void FFmpegSource::setGain(float gain)
{
    m->audio->setGain(gain);
}

void FFmpegSource::setOutputSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(m->mu);
    if (m->processor && (width != m->outW || height != m->outH)) {
        m->refreshWanted = true; // the processed picture is made at this size
        ++m->viewChanges;
    }
    m->outW = width;
    m->outH = height;
}

void FFmpegSource::setFrameProcessor(std::shared_ptr<FrameProcessor> processor)
{
    std::lock_guard<std::mutex> lock(m->mu);
    m->processor = std::move(processor);
    m->refreshWanted = true;
    ++m->viewChanges;
}

void FFmpegSource::refreshFrame()
{
    std::lock_guard<std::mutex> lock(m->mu);
    m->refreshWanted = true;
    ++m->viewChanges;
}

std::shared_ptr<const VideoFrame> FFmpegSource::currentFrame() const
{
    std::lock_guard<std::mutex> lock(m->frameMu);
    return m->frame;
}

} // namespace media::ffmpeg
