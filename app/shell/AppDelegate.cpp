/*
 * Provides the process-wide app delegate and removes settings that last for one run only. shared()
 * returns the AppState's current object as an AppDelegate, creating and registering one when there
 * is none. cleanUserDefault scans every stored key and removes each key that contains a per-run
 * fragment, then synchronizes once.
 */
#include "app/shell/AppDelegate.h"

#include <mutex>

#include "platform/base/Settings.h"
#include "platform/base/Strings.h"

std::shared_ptr<AppDelegate> AppDelegate::shared()
{
    // The lock makes the check and the creation one step, so two first calls cannot register two
    // delegates; a current state that is not an AppDelegate fails the cast and is replaced.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto delegate = std::dynamic_pointer_cast<AppDelegate>(AppState::current());
    if (!delegate) {
        delegate = std::make_shared<AppDelegate>();
        AppState::setCurrent(delegate);
    }
    return delegate;
}

void AppDelegate::cleanUserDefault()
{
    // A key that holds one of these anywhere in its name lives for one run only.
    static const char* const perRun[] = {"lPage_",      "dPage_", "hPage_",   "wPage_",
                                         "l_",          "d_",     "h_",       "adbegintime",
                                         "adcachetime", "flag_",  "Mix_time", "LastMuteVolume"};
    base::Settings& settings = base::Settings::standard();
    for (const std::string& key : settings.keys()) {
        for (const char* piece : perRun) {
            // Matching is by substring, so short pieces such as "l_" also remove any longer key
            // that contains them; break stops the key after its first match.
            if (base::contains(key, piece)) {
                settings.remove(key);
                break;
            }
        }
    }
    // Synchronizes once, after every removal.
    settings.synchronize();
}
