#pragma once

// A private D-Bus session bus for the tests of the desktop media panel service: a
// dbus-daemon of the test's own, named in DBUS_SESSION_BUS_ADDRESS while it runs, and
// gdbus to look at the player and drive it as a panel does.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace testsupport {

class SessionBus {
public:
    // Starts the daemon; running() tells whether it came up.
    SessionBus()
    {
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (!out)
            return;
        char line[512] = {0};
        if (fgets(line, sizeof line, out))
            m_address = std::string(line, strcspn(line, "\n"));
        if (fgets(line, sizeof line, out))
            m_pid = std::atoi(line);
        pclose(out);
        if (running())
            setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
    }
    ~SessionBus()
    {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool running() const { return !m_address.empty() && m_pid > 0; }

    // gdbus with the arguments against the bus, and what it printed.
    static std::string gdbus(const std::string& arguments)
    {
        const std::string command = "gdbus " + arguments + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        std::string text;
        char buffer[512];
        while (out && fgets(buffer, sizeof buffer, out))
            text += buffer;
        if (out)
            pclose(out);
        return text;
    }

    // A property of the player's interface as gdbus prints it, e.g. "(<true>,)\n".
    static std::string playerProperty(const std::string& name, const std::string& busName)
    {
        return gdbus("call --session --dest " + busName
                     + " --object-path /org/mpris/MediaPlayer2 --method org.freedesktop.DBus.Properties.Get "
                       "org.mpris.MediaPlayer2.Player "
                     + name);
    }
    // Calls a method of the player's interface ("Next", "Pause", ...).
    static std::string playerCall(const std::string& method, const std::string& busName)
    {
        return gdbus("call --session --dest " + busName
                     + " --object-path /org/mpris/MediaPlayer2 --method org.mpris.MediaPlayer2.Player." + method);
    }

private:
    std::string m_address;
    int m_pid = 0;
};

} // namespace testsupport
