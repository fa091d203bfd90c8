#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

// The decoded sound of one source, waiting to be played: 48 kHz stereo float
// chunks stamped with their time on the item's timeline.
class AudioStream {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    void push(std::vector<float> samples, double time);
    // Drops everything and restarts the timeline at `time` (a seek).
    void reset(double time);
    // Frames waiting to be played.
    size_t bufferedFrames() const;
    bool isEmpty() const { return bufferedFrames() == 0; }
    // Time just after the last frame waiting, or of the last reset when nothing waits.
    double endTime() const;
    // Time of the next frame the device will play.
    double playedTime() const;
    // The silent clock's way of playing: drops what lies before `time`.
    void discardUntil(double time);

    void setPlaying(bool playing) { m_playing = playing; }
    bool isPlaying() const { return m_playing; }
    void setGain(float gain) { m_gain = gain; }
    // Device thread: adds up to `frames` frames into `out` (interleaved stereo).
    void mixInto(float* out, int frames, float masterGain);

private:
    struct Chunk {
        std::vector<float> samples;
        double time;
    };
    mutable std::mutex m_mutex;
    std::deque<Chunk> m_chunks;
    size_t m_frontOffset = 0; // frames of the front chunk already played
    size_t m_frames = 0;
    double m_played = 0;
    double m_end = 0;
    std::atomic<bool> m_playing{false};
    std::atomic<float> m_gain{1.0f};
};

// The sound card through SDL audio, mixing the streams of all playing sources;
// without a sound card, SDL's dummy driver (which consumes sound at the real pace).
// Silent mode plays nothing and leaves the timing to each source's own clock:
// chosen with LANYU_AUDIO=null, by a host, or when not even the dummy driver opens.
// Sources on a manual clock (tests) always time themselves.
class AudioOutput {
public:
    enum class Mode { Device, Silent };

    static AudioOutput& shared();

    Mode mode() const;
    void setMode(Mode mode);
    // Starts playing a stream on the device; false in silent mode or when the
    // device cannot be opened (the caller then times itself).
    bool attach(const std::shared_ptr<AudioStream>& stream);
    void detach(const AudioStream* stream);
    // The system volume, applied on top of every stream's own gain.
    void setMasterGain(float gain) { m_master = gain; }
    float masterGain() const { return m_master; }

private:
    AudioOutput();
    bool openDevice();
    static void callback(void* userdata, uint8_t* stream, int len);

    mutable std::mutex m_mutex;
    Mode m_mode;
    bool m_deviceTried = false;
    bool m_deviceOpen = false;
    uint32_t m_device = 0;
    std::vector<std::shared_ptr<AudioStream>> m_streams;
    std::atomic<float> m_master{0.5f}; // the system volume's starting value
};

} // namespace media
