#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Runs ffmpeg (quiet, overwriting) with the arguments, without a shell; true when it
// succeeded.
inline bool ffmpeg(std::vector<std::string> args)
{
    args.insert(args.begin(), {"ffmpeg", "-v", "error", "-nostdin", "-y"});
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A 64x48 clip with a tone, two seconds unless asked longer: the left half green, the right
// half red.
inline bool makeTwoColourClip(const std::string& path, int seconds = 2)
{
    const std::string d = std::to_string(seconds);
    return ffmpeg({"-f",         "lavfi",
                   "-i",         "color=c=red:s=64x48:r=25:d=" + d + ",drawbox=x=0:y=0:w=32:h=48:color=green:t=fill",
                   "-f",         "lavfi",
                   "-i",         "sine=frequency=440:duration=" + d,
                   "-c:v",       "libx264",
                   "-preset",    "ultrafast",
                   "-pix_fmt",   "yuv420p",
                   "-g",         "25",
                   "-c:a",       "aac",
                   "-shortest",  "-movflags",
                   "+faststart", path});
}

} // namespace testsupport
