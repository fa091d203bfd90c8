#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/PlayerBackend.h"

namespace media {

// A backend for tests: each address follows a script on the run loop's clock,
// so readiness, buffering, stalls, failures and ends happen at fixed moments and
// a 15-second time-out takes microseconds under a manual clock.
class ScriptedBackend : public PlayerBackend {
public:
    struct Script {
        double readyAfter = 0.1; // clock seconds after loading starts
        double duration = 10; // media seconds; < 0 for a live stream
        std::optional<double> failAfter; // the item fails this long after loading starts
        std::string failMessage = "scripted failure";
        bool local = false; // a file: fully loaded once ready, never runs dry
        double loadSpeed = 0; // media seconds loaded per clock second; 0 loads all at once
        double initialBuffer = 0; // media seconds loaded when it becomes ready
        std::vector<std::pair<double, double>> stalls; // clock windows (since loading) with no loading
        std::optional<double> breakAt; // media second where the stream breaks off
        int width = 160;
        int height = 90;
        bool hasVideo = true;
        bool hasAudio = true;
    };

    void setScript(const std::string& url, Script script);
    void setDefaultScript(Script script);
    Script scriptFor(const std::string& url) const;

    // "open <url>", "play <url>", "pause <url>", "seek <url> <seconds>", "close <url>".
    std::vector<std::string> journal() const;
    void record(std::string line);

    std::unique_ptr<ItemSource> makeSource(const std::shared_ptr<Asset>& asset, const SourceOptions& options,
                                           std::weak_ptr<ItemSourceDelegate> delegate) override;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Script> m_scripts;
    Script m_default;
    std::vector<std::string> m_journal;
};

} // namespace media
