// One app per home: the lock is taken in one process and refused in another, names the
// home and the holder, is never left behind by a killed holder, and leaves other homes free.
#include "platform/base/HomeLock.h"
#include "tests/support/TestEnv.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#ifdef LANYU_LOCK_HOLDER_EXE
namespace {

// The holder program in a process of its own; its first line tells what it got.
class Holder {
public:
    explicit Holder(const std::string& root)
    {
        int out[2], in[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string exe = LANYU_LOCK_HOLDER_EXE;
        std::string home = root;
        char* argv[] = {exe.data(), home.data(), nullptr};
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        m_out = out[0];
        m_in = in[1];
    }
    ~Holder()
    {
        kill();
        ::close(m_out);
        ::close(m_in);
    }
    // The first line, waited for up to 30 seconds (a sanitized start can be slow).
    std::string firstLine()
    {
        std::string line;
        char c;
        pollfd p{m_out, POLLIN, 0};
        while (::poll(&p, 1, 30000) > 0 && ::read(m_out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_in = -1;
};

} // namespace

TEST(HomeLockTest, ASecondProcessOnTheHomeIsRefusedAndAKilledHolderLeavesNoLock)
{
    testsupport::TempHome home;
    Holder first(home.path());
    ASSERT_GT(first.pid(), 0);
    ASSERT_EQ(first.firstLine(), "held");

    // this process is the second app on that home
    std::string message;
    EXPECT_EQ(base::HomeLock::acquire(home.path(), &message), nullptr);
    EXPECT_NE(message.find(home.path()), std::string::npos) << message;
    EXPECT_NE(message.find("pid " + std::to_string(first.pid())), std::string::npos) << message;
    // and a third process too
    Holder third(home.path());
    EXPECT_EQ(third.firstLine().rfind("refused ", 0), 0u);

    // another home is free meanwhile
    testsupport::TempHome other;
    EXPECT_NE(base::HomeLock::acquire(other.path()), nullptr);

    // a SIGKILL leaves no stale lock
    first.kill();
    auto lock = base::HomeLock::acquire(home.path(), &message);
    ASSERT_NE(lock, nullptr) << message;
    Holder after(home.path());
    EXPECT_EQ(after.firstLine().rfind("refused ", 0), 0u) << "the lock is held by this process now";
    lock.reset();
    Holder last(home.path());
    EXPECT_EQ(last.firstLine(), "held") << "a released lock is free again";
}

TEST(HomeLockTest, ALockFileThatIsNotAPlainFileIsRefused)
{
    testsupport::TempHome home;
    const std::string path = home.path() + "/" + base::HomeLock::kFileName;
    ASSERT_EQ(::symlink("/etc/passwd", path.c_str()), 0);
    std::string message;
    EXPECT_EQ(base::HomeLock::acquire(home.path(), &message), nullptr);
    EXPECT_NE(message.find(home.path()), std::string::npos);
    ::unlink(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(base::HomeLock::acquire(home.path(), &message), nullptr) << "a FIFO is neither waited on nor locked";
}
#endif
