#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestEnv.h"

namespace media {
class ScriptedBackend;
}

namespace mediatest {

// Runs a program without a shell; true when it exits with 0.
bool runTool(const std::vector<std::string>& args);
// Runs a program and returns what it printed (stdout), or nothing on failure.
std::string toolOutput(const std::vector<std::string>& args);

// Media tests: a fresh home and manual clock, sound played by the silent clock,
// and the media stand-ins back at their start state.
class MediaTest : public testsupport::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Library/Caches/Video of the test's home.
    std::string videoDir() const;
    // Makes a clip with the ffmpeg command (arguments after "-y"); the path, or "" on failure.
    std::string makeClip(const std::string& path, const std::vector<std::string>& ffmpegArgs);
    // A 2-second 160x120 25 fps H.264 picture with a sine tone in AAC.
    std::string makeAvClip(const std::string& name = "av.mp4", double seconds = 2.0);
    // 64x48, 2 s: left half green; right half red before 1.0 s and blue from 1.0 s; no sound.
    std::string makePatternClip(const std::string& name = "pattern.mp4");

    // Moves the manual clock in steps while waiting (real time) for the workers.
    bool playUntil(const std::function<bool()>& pred, double clockSeconds, double step = 0.1);
};

// The same with the scripted backend installed for new items.
class ScriptedTest : public MediaTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::shared_ptr<media::ScriptedBackend> backend;
};

} // namespace mediatest
