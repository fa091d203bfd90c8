// The app as a user runs it: the real program, headless, under the sanitizers, against the
// sandbox. It plays a video in a list and opens the on-demand page, then ends by --seconds,
// by SIGINT or by SIGTERM; each end is a clean one (status 0, no sanitizer report) that
// keeps the store.
#include "tests/support/AppServices.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/TestEnv.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/foundation/DeviceInfo.h"
#include "app/model/ModelInstall.h"
#include "app/shell/OVGuideView.h"
#include "platform/base/Files.h"
#include "platform/base/Settings.h"

extern char** environ;

#ifdef LANYU_APP_EXE
namespace {

struct QuitCase {
    const char* name;
    int signal; // 0: the run ends by --seconds
};

class AppProcessTest : public ::testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override
    {
        home = std::make_unique<testsupport::TempHome>();
        installModel();
        // the welcome pages were seen on an earlier start
        base::Settings::standard().setInt("bFirstLogin" + DeviceInfo::GetCurSoftVersion(), 1);
        // and the home guide, which would take the first taps
        base::Settings::standard().setBool(OVGuideView::settingKey(OVGuideView::Home), true);
        base::Settings::standard().synchronize();
        // every clip of the sample content is this one, in every definition
        const std::string media = home->path() + "/sandbox-media";
        std::filesystem::create_directories(media + "/vod");
        const std::string clip = media + "/clip.mp4";
        ASSERT_TRUE(testsupport::makeTwoColourClip(clip));
        for (const char* name : {"clip1", "clip2", "clip3"})
            for (const char* definition : {"_350k.mp4", "_500k.mp4", "_1M.mp4"})
                std::filesystem::copy_file(clip, media + "/vod/" + name + definition);
        sandbox::Server::Options options;
        options.mediaDir = media;
        server = std::make_unique<sandbox::Server>(options);
        ASSERT_GT(server->start(0), 0) << server->error();
    }

    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        server.reset();
        base::Settings::standard().reset();
        home.reset();
    }

    // Starts the app on the test's home with the sandbox's address; its output goes to a file.
    void start(const std::vector<std::string>& extra)
    {
        output = home->path() + "/app-output.txt";
        std::vector<std::string> args = {LANYU_APP_EXE, "--headless", "--keep-running",       "--profile",
                                         "750x1334",    "--shots",    home->path() + "/shots"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<std::string> env = {"LANYU_HOME=" + home->path(), "LANYU_SANDBOX=" + server->baseUrl()};
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("LANYU_HOME=", 0) != 0 && entry.rfind("LANYU_SANDBOX=", 0) != 0
                && entry.rfind("LANYU_PROFILE=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // Hands the app a delivery as scripts/deliver does.
    void deliver(const std::string& json)
    {
        const std::string inbox = home->path() + "/tmp/inbox";
        std::filesystem::create_directories(inbox);
        ASSERT_TRUE(base::fs::writeFileAtomic(inbox + "/.delivery.json", json));
        std::filesystem::rename(inbox + "/.delivery.json", inbox + "/0001.json");
    }

    // Waits (real time) while the app runs.
    bool waitUntil(const std::function<bool()>& pred, double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred() && std::chrono::steady_clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return pred();
    }

    bool sandboxSaw(const std::string& piece) const
    {
        for (const auto& r : server->requests())
            if (r.path.find(piece) != std::string::npos)
                return true;
        return false;
    }

    // Waits (real time) for the app to end; its exit status, or -1 when it did not end.
    int waitForExit(double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // What the app printed, and the paths the sandbox was asked for.
    std::string appOutput() const
    {
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf() << "\nsandbox requests:";
        for (const auto& r : server->requests())
            text << " " << r.path;
        return text.str();
    }

    std::unique_ptr<testsupport::TempHome> home;
    std::unique_ptr<sandbox::Server> server;
    std::string output;
    pid_t pid = -1;
};

TEST_P(AppProcessTest, PlaysOpensTheVideoPageAndEndsCleanly)
{
    const QuitCase quit = GetParam();
    // Points of a 750x1334 screen: the "资讯" title (a picture channel), then its first row's
    // play button (again later, should the channel have come late; a tap on a playing row
    // shows its controls).
    std::vector<std::string> args = {"--tap", "80,43@feed+0.5", "--tap", "187,431@feed+6", "--tap", "187,431@feed+14"};
    if (!quit.signal)
        args.insert(args.end(), {"--seconds", "60"});
    ASSERT_NO_FATAL_FAILURE(start(args));

    // a video plays in the list; then a link opens the on-demand page, which plays its own
    ASSERT_TRUE(waitUntil([&] { return sandboxSaw("vod/clip"); }, 60)) << appOutput();
    const size_t listRequests = server->requests().size();
    ASSERT_NO_FATAL_FAILURE(deliver(R"({"url": "ruradUdadiPlayer://video/7f66d316-abc7-580c-a39d-b362085284b6/sf"})"));
    auto pagePlayed = [&] {
        const auto requests = server->requests();
        bool related = false, media = false;
        for (size_t i = listRequests; i < requests.size(); ++i) {
            related = related || requests[i].path.find("getGuidRelativeVideoList") != std::string::npos;
            media = media || (related && requests[i].path.find("vod/clip") != std::string::npos);
        }
        return media;
    };
    ASSERT_TRUE(waitUntil(pagePlayed, 30)) << appOutput();
    if (quit.signal) {
        ASSERT_EQ(kill(pid, quit.signal), 0);
    }

    const int status = waitForExit(90);
    const std::string text = appOutput();
    ASSERT_NE(status, -1) << "the app did not end\n" << text;
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(text.find(report), std::string::npos) << text;
    if (quit.signal) {
        EXPECT_NE(text.find("signal " + std::to_string(quit.signal) + ", quitting"), std::string::npos) << text;
    }

    // what was saved at the end is there: the settings, and the feed's rows in the store
    base::Settings::standard().reloadFromDisk();
    EXPECT_EQ(base::Settings::standard().getInt("bFirstLogin" + DeviceInfo::GetCurSoftVersion()), 1);
    auto store = testsupport::openStore();
    ASSERT_TRUE(store);
    EXPECT_GT(store->context().count("OVHomeInfo"), 0u);
    testsupport::closeStore(store);
}

INSTANTIATE_TEST_SUITE_P(Ends, AppProcessTest,
                         ::testing::Values(QuitCase{"Seconds", 0}, QuitCase{"Sigint", SIGINT},
                                           QuitCase{"Sigterm", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
#endif
