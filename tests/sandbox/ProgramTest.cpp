// The lanyu-sandbox program as scripts/run-app uses it: "port N" on stdout once it
// listens, requests answered, a clean exit on SIGTERM.
#include "tests/support/TestEnv.h"

#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The child is spawned with this process's environment.
extern char** environ;

#ifdef LANYU_SANDBOX_EXE
TEST(SandboxProgram, PrintsItsPortAndStopsOnTerm)
{
    testsupport::TempHome home;
    std::string log = home.path() + "/log.jsonl";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // The child's stdout is the pipe's write end, and its copy of the read end is closed, so the
    // parent reads exactly what it prints.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string content = testsupport::sourceDir() + "/sandbox/content";
    // Port 0 lets the program choose a free port, which it reports on its first stdout line. The
    // fault makes /api/api/updateClient answer 500.
    std::vector<std::string> args = {LANYU_SANDBOX_EXE,
                                     "--port",
                                     "0",
                                     "--content",
                                     content,
                                     "--log",
                                     log,
                                     "--fault",
                                     R"({"path": "/api/api/updateClient", "status": 500})"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so fgets meets end of file instead of blocking if the child
    // exits without printing.
    close(out[1]);

    FILE* in = fdopen(out[0], "r");
    char line[128] = {};
    ASSERT_TRUE(fgets(line, sizeof line, in));
    int port = 0;
    ASSERT_EQ(sscanf(line, "port %d", &port), 1) << line;
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/api/api/launchApp");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(client.Get("/api/api/updateClient")->status, 500);

    // SIGTERM must end the program with a normal exit and status 0.
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fclose(in);
}
#endif
