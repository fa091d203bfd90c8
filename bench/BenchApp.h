#pragma once

// What the whole-app benchmarks share: a home of their own, an in-process sandbox serving
// the pictures made by scripts/make-media (LANYU_MEDIA_CACHE, else ~/.cache/lanyu-media;
// without them the rows show their placeholders), the application's state on a 750x1334
// phone on Wi-Fi with its store, and the measured fling through a table.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/ModelInstall.h"
#include "app/model/OrvelDB.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "sandbox/Server.h"

namespace benchapp {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The folder of the made media, or "" when it has no pictures.
inline std::string mediaFolder()
{
    const char* env = std::getenv("LANYU_MEDIA_CACHE");
    std::string dir =
        env && *env ? env : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.cache/lanyu-media";
    std::error_code ec;
    return std::filesystem::is_directory(dir + "/pic", ec) ? dir : std::string();
}

// A benchmark's application: startSandbox() makes its home and starts the sandbox,
// startApp() sets up the main loop, the model, the state and the store (a cold start can
// time it on its own). Whatever it made goes when it goes; the benchmark lets its screens
// and host go first.
class BenchApp {
public:
    // `name` starts every message; the home is /tmp/lanyu-<folderTag>-XXXXXX.
    BenchApp(std::string name, const std::string& folderTag)
        : m_name(std::move(name))
        , m_folder("/tmp/lanyu-" + folderTag + "-XXXXXX")
    {
    }
    ~BenchApp()
    {
        store.reset();
        store::Store::closeDefault();
        if (m_madeFolder) {
            std::error_code ec;
            std::filesystem::remove_all(m_folder, ec);
        }
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    // False, with a message, when the home or the sandbox cannot be had.
    bool startSandbox()
    {
        if (!mkdtemp(m_folder.data())) {
            std::perror((m_name + ": mkdtemp").c_str());
            return false;
        }
        m_madeFolder = true;
        setenv("LANYU_HOME", m_folder.c_str(), 1);
        options.mediaDir = mediaFolder();
        server = std::make_unique<sandbox::Server>(options);
        if (server->start(0) <= 0) {
            std::fprintf(stderr, "%s: the sandbox did not start: %s\n", m_name.c_str(), server->error().c_str());
            return false;
        }
        ApiHosts::setSandboxBaseUrl(server->baseUrl());
        return true;
    }

    // False, with a message, when the store does not open.
    bool startApp()
    {
        base::RunLoop::main().bindToCurrentThread();
        base::DeviceProfile::setCurrent(profile);
        installModel();
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
        state->reachability = net::Reachability::forInternet();
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        std::string error;
        store = OrvelDB::open(&error);
        if (!store) {
            std::fprintf(stderr, "%s: no store: %s\n", m_name.c_str(), error.c_str());
            return false;
        }
        return true;
    }

    bool withPictures() const { return !options.mediaDir.empty(); }

    const base::DeviceProfile profile = *base::DeviceProfile::named("750x1334");
    sandbox::Server::Options options;
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<AppState> state;
    std::shared_ptr<store::Store> store;

private:
    std::string m_name;
    std::string m_folder;
    bool m_madeFolder = false;
};

// A fling through the table from its top to its end: once a screen at a time to fetch and
// decode the pictures, then measured at 20 points a frame (2400 points a second at 120
// frames a second), each frame laid out and drawn. The time of each measured frame.
inline std::vector<double> flingFrames(ui::TableView& table, ui::Window& window, ui::Renderer& renderer, double scale)
{
    window.layoutIfNeeded();
    const double end = table.maximumContentOffset().y;
    for (double y = 0; y <= end + 1; y += table.bounds().height() / 2) {
        table.setContentOffset(ui::Point{0, std::min(y, end)});
        window.layoutIfNeeded();
        base::RunLoop::main().runFor(0.05);
    }
    base::RunLoop::main().runFor(0.5);
    table.setContentOffset(ui::Point{0, 0});
    window.layoutIfNeeded();
    std::vector<double> frames;
    for (double y = 0; y <= end; y += 20) {
        const auto f0 = Clock::now();
        table.setContentOffset(ui::Point{0, y});
        window.layoutIfNeeded();
        auto image = renderer.render(window, scale);
        frames.push_back(msSince(f0));
        base::RunLoop::main().drain();
    }
    return frames;
}

} // namespace benchapp
