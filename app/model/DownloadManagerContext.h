#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

class OVSccVideoInfo;

// What the stored rows ask of the offline download manager: the folder of the
// offline files, and forgetting a cache row that is being deleted. The download
// manager derives from it and installs itself when it is made.
class DownloadManagerContext : public base::Object {
public:
    ~DownloadManagerContext() override;

    // The installed manager, or nullptr before one was made.
    static std::shared_ptr<DownloadManagerContext> current();
    static void setCurrent(std::shared_ptr<DownloadManagerContext> context);

    // The offline video folder, "Video" in the caches folder, made when missing.
    virtual std::string cachesDirectory();
    // The row is being deleted: stop it when it is the running download.
    virtual void forgetDownload(const std::shared_ptr<OVSccVideoInfo>& row);

    // The installed manager's folder; the same folder when no manager is installed.
    static std::string offlineVideoDirectory();
    // Tells the installed manager; without one nothing is downloading.
    static void removeDownloadOf(const std::shared_ptr<OVSccVideoInfo>& row);
};
