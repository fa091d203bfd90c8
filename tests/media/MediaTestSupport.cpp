/*
 * Runs outside programs such as ffmpeg without a shell, and sets up the fixtures the media tests
 * share. runTool and toolOutput both go through spawn, which starts the program found on PATH with
 * stdin from /dev/null and stdout sent either to a given descriptor or to /dev/null, then waits
 * for it and returns its exit code. MediaTest::SetUp resets the shared media objects and creates
 * the video folder before each test. ScriptedTest installs the scripted backend on top of that,
 * and both TearDowns clear the current backend. The clip makers build ffmpeg argument lists and
 * return the output path, or "" when ffmpeg fails.
 */
#include "tests/media/MediaTestSupport.h"

#include "platform/base/AppHome.h"
#include "platform/base/RunLoop.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaLocation.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/media/ScriptedBackend.h"
#include "platform/media/SystemVolume.h"

#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

// Passed to posix_spawnp so the child inherits the test process's environment, including the PATH
// used to find the program.
extern char** environ;

namespace mediatest {

namespace {

// Returns the child's exit code, or -1 when it could not be started, could not be waited for, or
// did not exit normally (for example, killed by a signal); stderr is not redirected and goes
// wherever the test's stderr goes.
int spawn(const std::vector<std::string>& args, int outFd)
{
    // The pointers point into the strings of args, so args must stay alive until the spawn
    // returns; the const_cast only fits the char* signature, and the strings are not written.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin is /dev/null, so a program that reads input gets end-of-file instead of waiting on the
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A nonzero rc means the program never started, for example because the name was not found on
    // PATH.
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool runTool(const std::vector<std::string>& args)
{
    return spawn(args, -1) == 0;
}

// Gives "" both when the pipe cannot be made and when the program exits nonzero, even if it
// printed something.
std::string toolOutput(const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    std::string out;
    // Small outputs only (less than a pipe's buffer): read after the child has finished.
    int flags = fcntl(fds[0], F_GETFL);
    // With a non-blocking read end, the loop below stops at the first read that finds the pipe
    // empty instead of waiting for more. Because the child is waited for before reading, output
    // larger than the pipe buffer would leave the child stuck writing.
    fcntl(fds[0], F_SETFL, flags | O_NONBLOCK);
    int rc = spawn(args, fds[1]);
    // The parent's write end is closed only after the child has its own copy (dup2 in spawn) and
    // before reading, so a drained pipe reads as end-of-file.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    return rc == 0 ? out : "";
}

// AppTest's setup comes first, then sound output is set to silent and the shared audio,
// now-playing, remote-command and volume objects are reset, so nothing carries over from an
// earlier test. The null backend selects the real player.
void MediaTest::SetUp()
{
    testsupport::AppTest::SetUp();
    media::AudioOutput::shared().setMode(media::AudioOutput::Mode::Silent);
    media::AudioSession::sharedInstance()->reset();
    media::NowPlayingInfoCenter::defaultCenter().reset();
    media::RemoteCommandCenter::shared().reset();
    media::SystemVolume::shared().reset();
    media::PlayerBackend::setCurrent(nullptr);
    std::filesystem::create_directories(videoDir());
}

void MediaTest::TearDown()
{
    // The backend is cleared before AppTest's teardown, so nothing is left installed for the next
    // test.
    media::PlayerBackend::setCurrent(nullptr);
    testsupport::AppTest::TearDown();
}

std::string MediaTest::videoDir() const
{
    return media::MediaLocation::videoFolder();
}

// The output path goes last, after the caller's inputs and options, and "-y" lets it overwrite a
// clip from an earlier run.
std::string MediaTest::makeClip(const std::string& path, const std::vector<std::string>& ffmpegArgs)
{
    std::vector<std::string> args = {"ffmpeg", "-v", "error", "-nostdin", "-y"};
    args.insert(args.end(), ffmpegArgs.begin(), ffmpegArgs.end());
    args.push_back(path);
    return runTool(args) ? path : "";
}

std::string MediaTest::makeAvClip(const std::string& name, double seconds)
{
    // std::to_string(2.0) gives "2.000000", which ffmpeg accepts as the duration in seconds.
    std::string d = std::to_string(seconds);
    return makeClip(videoDir() + "/" + name,
                    {"-f",        "lavfi",     "-i",      "testsrc=size=160x120:rate=25:duration=" + d,
                     "-f",        "lavfi",     "-i",      "sine=frequency=440:duration=" + d,
                     "-c:v",      "libx264",   "-preset", "ultrafast",
                     "-pix_fmt",  "yuv420p",   "-g",      "25",
                     "-c:a",      "aac",       "-b:a",    "64k",
                     "-movflags", "+faststart"});
}

std::string MediaTest::makePatternClip(const std::string& name)
{
    return makeClip(videoDir() + "/" + name,
                    {"-f", "lavfi", "-i",
                     "color=c=red:s=64x48:r=25:d=2,drawbox=x=0:y=0:w=32:h=48:color=green:t=fill,"
                     "drawbox=x=32:y=0:w=32:h=48:color=blue:t=fill:enable='gte(t,1)'",
                     "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25", "-movflags",
                     "+faststart"});
}

// Each round gives the workers up to 20 ms of real time to satisfy pred, then moves the manual
// clock by step. For example, clockSeconds 2.0 and step 0.1 give about 20 rounds; the sum of the
// steps can add one more. Once the clock budget is spent, it waits up to 10 s of real time without
// moving the clock.
bool MediaTest::playUntil(const std::function<bool()>& pred, double clockSeconds, double step)
{
    for (double t = 0; t < clockSeconds; t += step) {
        if (waitFor(pred, 0.02))
            return true;
        advance(step);
    }
    return waitFor(pred, 10.0);
}

void ScriptedTest::SetUp()
{
    MediaTest::SetUp();
    // This must come after MediaTest::SetUp, which sets the current backend to null; the other
    // order would remove the scripted backend.
    backend = std::make_shared<media::ScriptedBackend>();
    media::PlayerBackend::setCurrent(backend);
}

void ScriptedTest::TearDown()
{
    // The base teardown uninstalls the backend before the fixture drops its own reference.
    MediaTest::TearDown();
    backend.reset();
}

} // namespace mediatest
