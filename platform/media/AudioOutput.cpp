/*
 * Buffers decoded sound per source and mixes the attached streams into one SDL audio device.
 * Decoders push time-stamped chunks into an AudioStream; the SDL callback, on the device thread,
 * zeroes its buffer, lets each stream add its frames scaled by stream and master gain, and clamps
 * the sum. Without a device, callers time themselves and drop sound with discardUntil as their
 * clock passes it. AudioOutput tries to open the device on the first attach in device mode, only
 * once, and falls back to silent mode when even SDL's dummy driver fails.
 */
#include "platform/media/AudioOutput.h"

#include "platform/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace media {

void AudioStream::push(std::vector<float> samples, double time)
{
    // Less than one frame is dropped; a trailing sample beyond whole frames is never counted or
    // played.
    if (samples.size() < kChannels)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t frames = samples.size() / kChannels;
    // When nothing waits, the played clock restarts at this chunk's time.
    if (m_chunks.empty()) {
        m_played = time;
        m_frontOffset = 0;
    }
    m_frames += frames;
    // m_end follows the latest push; e.g. 960 frames pushed at 10.0 s give 10.02 s.
    m_end = time + static_cast<double>(frames) / kRate;
    m_chunks.push_back({std::move(samples), time});
}

void AudioStream::reset(double time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_chunks.clear();
    m_frontOffset = 0;
    m_frames = 0;
    m_played = time;
    m_end = time;
}

size_t AudioStream::bufferedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

double AudioStream::endTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_end;
}

double AudioStream::playedTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_played;
}

void AudioStream::discardUntil(double time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_chunks.empty()) {
        Chunk& front = m_chunks.front();
        // Whole chunks ending at or before `time` are dropped; only their unplayed frames are
        // subtracted, since played ones already left the count.
        size_t total = front.samples.size() / kChannels;
        double chunkEnd = front.time + static_cast<double>(total) / kRate;
        if (chunkEnd <= time) {
            m_frames -= total - m_frontOffset;
            m_chunks.pop_front();
            m_frontOffset = 0;
            continue;
        }
        // Within the front chunk the offset only moves forward; e.g. a chunk at 2.0 s and a time
        // of 2.01 s skip to frame 480.
        size_t upTo = time > front.time ? static_cast<size_t>((time - front.time) * kRate) : 0;
        if (upTo > m_frontOffset) {
            upTo = std::min(upTo, total);
            m_frames -= upTo - m_frontOffset;
            m_frontOffset = upTo;
        }
        break;
    }
    // The played clock never goes backward and never passes the end of what was buffered.
    m_played = std::max(m_played, std::min(time, m_end));
}

void AudioStream::mixInto(float* out, int frames, float masterGain)
{
    // A paused stream returns before locking and keeps its frames and its clock.
    if (!m_playing)
        return;
    float gain = m_gain.load() * masterGain;
    std::lock_guard<std::mutex> lock(m_mutex);
    int done = 0;
    while (done < frames && !m_chunks.empty()) {
        Chunk& front = m_chunks.front();
        size_t total = front.samples.size() / kChannels;
        // take is bounded both by what is left of the front chunk and by the room left in out, so
        // one call can span several chunks.
        size_t take = std::min<size_t>(total - m_frontOffset, static_cast<size_t>(frames - done));
        const float* src = front.samples.data() + m_frontOffset * kChannels;
        float* dst = out + static_cast<size_t>(done) * kChannels;
        for (size_t i = 0; i < take * kChannels; ++i)
            dst[i] += src[i] * gain;
        m_frontOffset += take;
        m_frames -= take;
        done += static_cast<int>(take);
        // The played time comes from the chunk's own stamp plus the offset, so it follows the
        // stamps even when chunks are not back to back.
        m_played = front.time + static_cast<double>(m_frontOffset) / kRate;
        if (m_frontOffset >= total) {
            m_chunks.pop_front();
            m_frontOffset = 0;
        }
    }
}

AudioOutput& AudioOutput::shared()
{
    // Never destroyed: the device thread may still call in while the process exits.
    static AudioOutput* output = new AudioOutput();
    return *output;
}

AudioOutput::AudioOutput()
{
    const char* env = std::getenv("LANYU_AUDIO");
    std::string value = env ? env : "";
    // Only these four values choose silent mode; an unset variable or any other value uses the
    // device.
    m_mode = (value == "null" || value == "silent" || value == "none" || value == "0") ? Mode::Silent : Mode::Device;
}

AudioOutput::Mode AudioOutput::mode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode;
}

void AudioOutput::setMode(Mode mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
}

// Called from attach with m_mutex held; the tried flag makes this one attempt per process, and a
// failure is remembered, not retried.
bool AudioOutput::openDevice()
{
    if (m_deviceTried)
        return m_deviceOpen;
    m_deviceTried = true;
    SDL_AudioSpec want{};
    want.freq = AudioStream::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioStream::kChannels;
    // 1024 frames at 48 kHz are about 21 ms of sound per callback.
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The default driver is tried first; when no device opens, the subsystem is shut down again
    // before the dummy driver is tried.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (m_device == 0) {
        // No sound card: SDL's dummy driver still plays (into nothing) at the real pace.
        base::logWarning(std::string("media: no audio device, using SDL's dummy driver: ") + SDL_GetError());
        if (SDL_AudioInit("dummy") == 0) {
            m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (m_device == 0)
                SDL_AudioQuit();
        }
    }
    if (m_device == 0) {
        base::logWarning(std::string("media: no audio output at all, playing silently: ") + SDL_GetError());
        return false;
    }
    m_deviceOpen = true;
    // Unpausing starts the callbacks, which from then on run on SDL's thread and take m_mutex.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool AudioOutput::attach(const std::shared_ptr<AudioStream>& stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // In silent mode nothing is attached, so the caller's own clock drives the stream.
    if (m_mode != Mode::Device || !stream)
        return false;
    if (!openDevice()) {
        // A failed open switches the whole output to silent, so later attach calls return false at
        // once.
        m_mode = Mode::Silent;
        return false;
    }
    m_streams.push_back(stream);
    return true;
}

void AudioOutput::detach(const AudioStream* stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                                   [stream](const std::shared_ptr<AudioStream>& s) { return s.get() == stream; }),
                    m_streams.end());
}

void AudioOutput::callback(void* userdata, uint8_t* stream, int len)
{
    auto* self = static_cast<AudioOutput*>(userdata);
    std::memset(stream, 0, static_cast<size_t>(len));
    // len is in bytes; e.g. 8192 bytes are 1024 stereo float frames.
    int frames = len / static_cast<int>(sizeof(float) * AudioStream::kChannels);
    auto* out = reinterpret_cast<float*>(stream);
    // The stream list stays fixed while mixing; each stream then takes its own lock, so the order
    // is always output first, stream second.
    std::lock_guard<std::mutex> lock(self->m_mutex);
    float master = self->m_master.load();
    for (auto& s : self->m_streams)
        s->mixInto(out, frames, master);
    // The clamp keeps the sum of several streams within the float sample range.
    for (int i = 0; i < frames * AudioStream::kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace media
