/*
 * Makes an FFmpegSource for each item and holds the process-wide current backend in a
 * mutex-guarded global. current() creates an FFmpegBackend on first use unless setCurrent
 * installed another.
 */
#include "platform/media/ffmpeg/FFmpegBackend.h"

#include "platform/media/ffmpeg/FFmpegSource.h"

#include <mutex>

namespace media {

std::unique_ptr<ItemSource> FFmpegBackend::makeSource(const std::shared_ptr<Asset>& asset, const SourceOptions& options,
                                                      std::weak_ptr<ItemSourceDelegate> delegate)
{
    return std::make_unique<ffmpeg::FFmpegSource>(asset, options, std::move(delegate));
}

namespace {
std::mutex g_backendMutex;
std::shared_ptr<PlayerBackend> g_backend;
} // namespace

std::shared_ptr<PlayerBackend> PlayerBackend::current()
{
    std::lock_guard<std::mutex> lock(g_backendMutex);
    // After setCurrent(nullptr), the next call creates a fresh FFmpegBackend.
    if (!g_backend)
        g_backend = std::make_shared<FFmpegBackend>();
    return g_backend;
}

void PlayerBackend::setCurrent(std::shared_ptr<PlayerBackend> backend)
{
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_backend = std::move(backend);
}

} // namespace media
