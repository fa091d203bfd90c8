/*
 * Fakes media sources from per-URL scripts. Each source's ScriptState is advanced by a main
 * run-loop timer every kTick seconds of wall time. Following its script, the state becomes ready,
 * fills a buffer at loadSpeed, plays, stalls, breaks off, fails or ends, and reports each change
 * to its delegate. The source owns the state while the timer holds it weakly, and the dead flag
 * set on destruction stops a tick after any delegate call that destroyed the source. Opens,
 * closes, plays, pauses and seeks are journalled.
 */
#include "platform/media/ScriptedBackend.h"

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/VideoFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace media {

namespace {

constexpr double kTick = 0.05;
// The seconds of buffered data ahead of the position that count as likely to keep up.
constexpr double kKeepUpAhead = 2.0;

std::string seconds(double s)
{
    char buf[32];
    // 2.5 becomes "2.500" in seek journal lines.
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

// Everything the scripted source keeps; shared with its tick so a tick that
// runs into the source's destruction (an observer dropping the player) stops.
struct ScriptState {
    ScriptedBackend* backend = nullptr;
    ScriptedBackend::Script script;
    std::string url;
    std::weak_ptr<ItemSourceDelegate> delegate;
    bool dead = false;
    double startedAt = 0;
    double lastTick = 0;
    bool ready = false;
    bool failed = false;
    bool broken = false;
    bool playing = false;
    // These are media seconds: loaded data runs from readBase to buffered, and position never
    // passes buffered while playing.
    double position = 0;
    double readBase = 0;
    double buffered = 0;
    // Set once the position is behind buffered, so running dry before the first data is filling
    // rather than a stall.
    bool primed = false;
    bool bufferEmpty = false;
    bool likely = false;
    bool endReported = false;
    // The last range sent, so that an unchanged range is not reported again.
    std::optional<TimeRange> reported;
    // The pending seek's id and target, applied on the next tick.
    std::optional<std::pair<uint64_t, double>> seek;
    int outWidth = 0;
    int outHeight = 0;
    std::shared_ptr<FrameProcessor> processor;
    std::shared_ptr<const VideoFrame> frame;
    uint64_t timer = 0;

    double now() const { return base::Clock::current().monotonic(); }
    double elapsed() const { return now() - startedAt; }
    bool live() const { return script.duration < 0; }
    bool inStall(double t) const
    {
        return std::any_of(script.stalls.begin(), script.stalls.end(),
                           [t](const auto& w) { return t >= w.first && t < w.second; });
    }
    // Live streams (negative duration) never end; 1e12 acts as an unreachable end.
    double mediaEnd() const { return live() ? 1e12 : script.duration; }
};

void makeFrame(ScriptState& s)
{
    if (!s.script.hasVideo)
        return;
    auto frame = std::make_shared<VideoFrame>();
    // a processor takes the picture at its own size (scripted sources process on the main thread)
    frame->width = s.outWidth > 0 && !s.processor ? s.outWidth : s.script.width;
    frame->height = s.outHeight > 0 && !s.processor ? s.outHeight : s.script.height;
    frame->stride = frame->width * 4;
    frame->time = s.position;
    // Every byte is 0x80, except every fourth byte from index 3, which is 0xff.
    frame->pixels.assign(static_cast<size_t>(frame->stride) * frame->height, 0x80);
    for (size_t i = 3; i < frame->pixels.size(); i += 4)
        frame->pixels[i] = 0xff;
    s.frame = frame;
    if (s.processor) {
        if (auto shown = s.processor->process(*frame, s.outWidth, s.outHeight))
            s.frame = shown;
    }
}

void tick(const std::shared_ptr<ScriptState>& s)
{
    if (s->dead || s->failed)
        return;
    double t = s->elapsed();
    // dt is the wall time since the last tick, never negative. After each delegate call, `dead` is
    // checked because the delegate may have destroyed the source.
    double dt = std::max(0.0, t - s->lastTick);
    s->lastTick = t;
    auto delegate = s->delegate.lock();
    if (!delegate)
        return;

    if (s->script.failAfter && t >= *s->script.failAfter) {
        s->failed = true;
        delegate->sourceDidFail(Error{ErrorCode::Scripted, s->script.failMessage});
        return;
    }
    if (!s->ready) {
        if (t < s->script.readyAfter)
            return;
        s->ready = true;
        bool loadsAtOnce = s->script.local || s->script.loadSpeed <= 0;
        // A local source, or one with loadSpeed at or below 0, is buffered whole. Otherwise, with
        // readBase 0, initialBuffer 3 and duration 10, buffered becomes 3.
        s->buffered = loadsAtOnce ? s->mediaEnd() : std::min(s->mediaEnd(), s->readBase + s->script.initialBuffer);
        makeFrame(*s);
        SourceInfo info;
        info.duration = s->script.duration;
        info.hasVideo = s->script.hasVideo;
        info.hasAudio = s->script.hasAudio;
        info.width = s->script.hasVideo ? s->script.width : 0;
        info.height = s->script.hasVideo ? s->script.height : 0;
        delegate->sourceDidBecomeReady(info);
        if (s->dead)
            return;
        if (s->frame)
            delegate->sourceDidPresentFrame();
        if (s->dead)
            return;
        // The tick that becomes ready does not advance play or loading.
        dt = 0;
    }

    if (s->seek) {
        auto [id, target] = *s->seek;
        s->seek.reset();
        // A seek inside the loaded range keeps the buffer. From [0, 8], a seek to 5 keeps it,
        // while a seek to 12 restarts loading with readBase and buffered at 12 and primed false.
        if (target < s->readBase || target > s->buffered) {
            s->primed = false;
            s->readBase = target;
            s->buffered = (s->script.local || s->script.loadSpeed <= 0) ? s->mediaEnd() : target;
        }
        s->position = target;
        s->endReported = false;
        makeFrame(*s);
        delegate->sourceDidFinishSeek(id, true);
        if (s->dead)
            return;
        dt = 0;
    }

    // Stall windows are in elapsed wall time, not media time; no data arrives inside them or after
    // a break.
    if (!s->script.local && s->script.loadSpeed > 0 && !s->broken && !s->inStall(t))
        s->buffered = std::min(s->mediaEnd(), s->buffered + dt * s->script.loadSpeed);
    if (s->script.breakAt)
        s->buffered = std::min(s->buffered, *s->script.breakAt);
    if (s->playing)
        s->position = std::min(s->position + dt, std::min(s->buffered, s->mediaEnd()));

    TimeRange range;
    // Ranges use a timescale of 1000. Non-local sources report readBase and the length up to
    // buffered, and live sources without loadSpeed report nothing.
    if (s->script.local) {
        range = {Time::zero(), Time::withSeconds(s->script.duration, 1000)};
    } else {
        double end = s->live() ? s->buffered : std::min(s->buffered, s->script.duration);
        range = {Time::withSeconds(s->readBase, 1000), Time::withSeconds(std::max(0.0, end - s->readBase), 1000)};
    }
    if (!s->live() || s->script.loadSpeed > 0) {
        if (!s->reported || !(*s->reported == range)) {
            s->reported = range;
            delegate->sourceDidLoad(range);
            if (s->dead)
                return;
        }
    }

    // Reaching breakAt stops play once and reports a failure to reach the end; `broken` then stops
    // buffer growth.
    if (s->script.breakAt && !s->broken && s->position >= *s->script.breakAt - 1e-9) {
        s->broken = true;
        s->playing = false;
        delegate->sourceDidFailToReachEnd(Error{ErrorCode::ReadFailed, "scripted stream broke off"});
        return;
    }

    bool atEnd = !s->live() && s->buffered >= s->script.duration;
    // With duration 10 and buffered 6, a primed position of 6 is empty and unlikely, while a
    // position of 3 has 3 seconds ahead, which counts as likely.
    bool dry = s->position >= s->buffered - 1e-9;
    if (!dry)
        s->primed = true;
    // before the first data after a start or seek the item is filling, not stalled
    bool empty = !s->script.local && !atEnd && dry && s->primed;
    bool likely = !empty && (s->script.local || atEnd || s->buffered - s->position >= kKeepUpAhead);
    if (empty != s->bufferEmpty || likely != s->likely) {
        s->bufferEmpty = empty;
        s->likely = likely;
        delegate->sourceBufferDidChange(empty, likely);
        if (s->dead)
            return;
    }

    // The end is reported once per run of play; pausing or seeking clears the flag, so the end can
    // be reported again.
    if (!s->live() && s->playing && s->position >= s->script.duration - 1e-9) {
        if (!s->endReported) {
            s->endReported = true;
            delegate->sourceDidReachEnd();
        }
    } else if (!s->playing) {
        s->endReported = false;
    }
}

class ScriptedSource : public ItemSource {
public:
    explicit ScriptedSource(std::shared_ptr<ScriptState> state)
        : m_state(std::move(state))
    {
    }
    ~ScriptedSource() override
    {
        // Marks the state dead so that a running tick stops, then cancels the timer.
        m_state->dead = true;
        if (m_state->timer)
            base::RunLoop::main().cancel(m_state->timer);
        m_state->backend->record("close " + m_state->url);
    }
    void start() override
    {
        m_state->startedAt = m_state->now();
        m_state->backend->record("open " + m_state->url);
        std::weak_ptr<ScriptState> weak = m_state;
        // The timer runs first after a delay of 0, then every kTick, holding the state weakly.
        m_state->timer = base::RunLoop::main().schedule(
            0,
            [weak] {
                if (auto s = weak.lock())
                    tick(s);
            },
            kTick);
    }
    void setPlaying(bool playing) override
    {
        if (playing == m_state->playing)
            return;
        m_state->playing = playing;
        m_state->backend->record(std::string(playing ? "play " : "pause ") + m_state->url);
    }
    void seek(double secondsTo, uint64_t seekId) override
    {
        m_state->backend->record("seek " + m_state->url + " " + seconds(secondsTo));
        // A pending seek with a nonzero id is reported as unfinished later on the main queue and
        // replaced; an id of 0 gets no such report.
        if (m_state->seek && m_state->seek->first != 0) {
            uint64_t superseded = m_state->seek->first;
            std::weak_ptr<ItemSourceDelegate> d = m_state->delegate;
            base::dispatch::main([d, superseded] {
                if (auto delegate = d.lock())
                    delegate->sourceDidFinishSeek(superseded, false);
            });
        }
        m_state->seek = std::make_pair(seekId, secondsTo);
    }
    double position() const override { return m_state->position; }
    void setGain(float) override { }
    void setOutputSize(int width, int height) override
    {
        m_state->outWidth = width;
        m_state->outHeight = height;
        // The frame is rebuilt at once, with no frame notice.
        if (m_state->ready)
            makeFrame(*m_state);
    }
    std::shared_ptr<const VideoFrame> currentFrame() const override { return m_state->frame; }
    void setFrameProcessor(std::shared_ptr<FrameProcessor> processor) override
    {
        m_state->processor = std::move(processor);
        refreshFrame();
    }
    void refreshFrame() override
    {
        if (!m_state->ready || !m_state->script.hasVideo)
            return;
        makeFrame(*m_state);
        // The frame is rebuilt now, and the delegate is told later unless the source is gone.
        base::dispatch::main([weak = std::weak_ptr<ScriptState>(m_state)] {
            auto state = weak.lock();
            auto delegate = state && !state->dead ? state->delegate.lock() : nullptr;
            if (delegate)
                delegate->sourceDidPresentFrame();
        });
    }

private:
    std::shared_ptr<ScriptState> m_state;
};

} // namespace

void ScriptedBackend::setScript(const std::string& url, Script script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[url] = std::move(script);
}

void ScriptedBackend::setDefaultScript(Script script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = std::move(script);
}

ScriptedBackend::Script ScriptedBackend::scriptFor(const std::string& url) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_scripts.find(url);
    // An unknown URL gets the default script, copied under the lock.
    return it != m_scripts.end() ? it->second : m_default;
}

std::vector<std::string> ScriptedBackend::journal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

void ScriptedBackend::record(std::string line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal.push_back(std::move(line));
}

std::unique_ptr<ItemSource> ScriptedBackend::makeSource(const std::shared_ptr<Asset>& asset,
                                                        const SourceOptions& options,
                                                        std::weak_ptr<ItemSourceDelegate> delegate)
{
    auto state = std::make_shared<ScriptState>();
    state->backend = this;
    state->url = asset->url();
    state->script = scriptFor(asset->url());
    // audioOnly drops video from this source's copy of the script only. Nothing runs until
    // start().
    if (options.audioOnly)
        state->script.hasVideo = false;
    state->delegate = std::move(delegate);
    return std::make_unique<ScriptedSource>(std::move(state));
}

} // namespace media
