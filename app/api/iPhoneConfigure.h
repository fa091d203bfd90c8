#pragma once

#include <memory>

#include "app/api/Configure.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

// The six function switches of the remote configuration file. One per process, never
// stored: the defaults until a configuration arrives. Main thread.
class iPhoneConfigure : public base::Object {
public:
    iPhoneConfigure();
    static std::shared_ptr<iPhoneConfigure> shareInstance();

    // Back to the defaults, then the entries of the "funList" array in order (a later
    // entry of the same name wins; unknown names are skipped).
    void setConfigureData(const base::Value& funList);

    std::shared_ptr<Configure> playConfigure; // "bitrate", default code 2
    std::shared_ptr<Configure> errConfigure; // "errStatisticsRatio", 1
    std::shared_ptr<Configure> SPConfigure; // "pushTagSPNo", 5
    std::shared_ptr<Configure> PSPConfigure; // "pushTagPSPNo", 5
    std::shared_ptr<Configure> newsAppStatisticConfigure; // "newsStatistics", 0
    std::shared_ptr<Configure> newsTabConfigure; // "newsTab", 0

private:
    void reset();
    std::shared_ptr<Configure> switchNamed(const std::string& name) const;
};
