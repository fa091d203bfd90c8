/*
 * Wires the audio screens into shared parts when install is called. It registers the factories for
 * the audio page's tabs and tool bar, the object the background player uses to hide the floating
 * audio entry, and the maker for the column-list screen. Each owner decides when to call what it
 * is given.
 */
#include "app/audio/AudioInstall.h"

#include "app/audio/FMPlayerToolView.h"
#include "app/audio/OVFMColumnListViewController.h"
#include "app/audio/OVFMAudioViewController.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/playing/FMAudioParts.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/RouterScreens.h"

namespace {

// The background audio player hides the floating audio entry through this: the entry of
// the application delegate in charge, fetched as every other caller fetches it.
class EntryForPlayer : public OVAudioPlayerManager::AudioEntry {
public:
    void hiddenAnimation() override
    {
        // The entry is looked up on each call; when there is none, nothing happens.
        if (auto entry = current())
            entry->hiddenAnimation();
    }
    void hiddenAudioEnter() override
    {
        if (auto entry = current())
            entry->hiddenAudioEnter();
    }

private:
    static std::shared_ptr<OVAudioEnterView> current()
    {
        // The cast fails, and no entry is used, when the current app state is not an AppDelegate.
        auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current());
        return app ? app->audioEnterView() : nullptr;
    }
};

} // namespace

namespace AudioInstall {

void install()
{
    FMAudioParts::install(
        [](const ui::Rect& frame, const std::vector<std::string>& titles,
           const std::weak_ptr<FMAudioTabsDelegate>& delegate) -> std::shared_ptr<FMAudioTabs> {
            return OVFMAudioViewController::initWithFrame(frame, titles, delegate);
        },
        [](const ui::Rect& frame) -> std::shared_ptr<FMPlayerTools> { return FMPlayerToolView::initWithFrame(frame); });
    // Being static, the object lives for the rest of the process, and repeated install calls
    // register the same object.
    static const auto entry = std::make_shared<EntryForPlayer>();
    OVAudioPlayerManager::setAudioEntry(entry);
    // The maker builds a new controller with a back item on each call.
    RouterScreens::setMaker(RouterScreens::Kind::FMColumnList,
                            [] { return OrvelBaseViewController::initWithBackItem<OVFMColumnListViewController>(); });
}

} // namespace AudioInstall
