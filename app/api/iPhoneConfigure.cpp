/*
 * Holds the six function switches of the remote configuration in a process-wide instance and fills
 * them from the "funList" array. reset rebuilds each switch as a new Configure with its default
 * function code. switchNamed maps an entry's "name" to the switch that entry updates.
 */
#include "app/api/iPhoneConfigure.h"
#include "platform/base/Json.h"

#include <mutex>

namespace {

std::shared_ptr<Configure> makeConfigure(int32_t funCode)
{
    auto configure = std::make_shared<Configure>();
    configure->funCode = funCode;
    return configure;
}

} // namespace

iPhoneConfigure::iPhoneConfigure()
{
    // Resetting here sets all six members before the first use.
    reset();
}

std::shared_ptr<iPhoneConfigure> iPhoneConfigure::shareInstance()
{
    static std::once_flag once;
    static std::shared_ptr<iPhoneConfigure> instance;
    std::call_once(once, [] { instance = std::make_shared<iPhoneConfigure>(); });
    return instance;
}

void iPhoneConfigure::reset()
{
    // reset makes new objects each time, so a Configure pointer a caller kept from before keeps
    // its old values.
    playConfigure = makeConfigure(2);
    errConfigure = makeConfigure(1);
    SPConfigure = makeConfigure(5);
    PSPConfigure = makeConfigure(5);
    newsAppStatisticConfigure = makeConfigure(0);
    newsTabConfigure = makeConfigure(0);
}

std::shared_ptr<Configure> iPhoneConfigure::switchNamed(const std::string& name) const
{
    if (name == "errStatisticsRatio")
        return errConfigure;
    if (name == "bitrate")
        return playConfigure;
    if (name == "pushTagSPNo")
        return SPConfigure;
    if (name == "pushTagPSPNo")
        return PSPConfigure;
    if (name == "newsStatistics")
        return newsAppStatisticConfigure;
    if (name == "newsTab")
        return newsTabConfigure;
    // An unknown name gives null, and the caller skips that entry.
    return nullptr;
}

void iPhoneConfigure::setConfigureData(const base::Value& funList)
{
    // Resetting first returns any switch absent from the new list to its default, and a non-array
    // input leaves every switch at its default.
    reset();
    if (!funList.is_array())
        return;
    for (const auto& entry : funList) {
        if (!entry.is_object())
            continue;
        if (auto target = switchNamed(base::getString(entry, "name")))
            target->setValue(entry);
    }
}
