#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mine/OVSheetAlertView.h"
#include "app/shell/OrvelBaseViewController.h"
#include "platform/ui/TableView.h"

class OVDeviceInfoTableView;
class OVMineExitView;
class OVMineRowObject;
namespace ui {
class ImageCache;
}

// The settings of the user's tab: push messages and lights-off playback switches, the
// image cache's size with its clearing (asked first with the bottom sheet), the about
// screen, and log-out for a user signed in when the screen was made. Five quick taps on
// the title reveal the device table.
class OVSettingViewController : public OrvelBaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public OVSheetAlertViewDelegate {
public:
    // Row kinds.
    static constexpr unsigned long kPushRow = 11;
    static constexpr unsigned long kCacheRow = 12;
    static constexpr unsigned long kAboutRow = 13;
    static constexpr unsigned long kLightsOffRow = 14;
    // Under this many bytes the cache reads "0.0MB" and is not cleared.
    static constexpr uint64_t kClearableBytes = 50000;

    OVSettingViewController();
    ~OVSettingViewController() override;

    std::shared_ptr<ui::TableView> setttingTableView;
    std::vector<std::vector<std::shared_ptr<OVMineRowObject>>> tableArray;
    std::shared_ptr<OVMineExitView> exitView();
    std::shared_ptr<OVDeviceInfoTableView> deviceTableView();
    std::shared_ptr<OVSheetAlertView> sheetAlertView();
    double normalCellHeight = 0;
    double sectionHeight = 0;
    bool isClearingCache = false;
    long tapCount = 0;
    double beginInterval = 0;
    double endInterval = 0;
    bool showDeviceInfo = false;

    // The cache measured and cleared: the image loader's own (Library/Caches/ImageLoader).
    std::shared_ptr<ui::ImageCache> imageCache;
    // Removes the cache's files and calls back on the main queue (the image cache's own
    // clearing unless replaced).
    std::function<void(ui::ImageCache&, std::function<void()>)> removeCacheFiles;

    // "%.1fMB" of decimal megabytes.
    static std::string cacheSizeText(uint64_t bytes);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

    void switchAction(ui::Control& sender);
    void tapTitleAction();
    void userLogoutAction();
    void sheetAlertView(OVSheetAlertView&, ui::Button&) override;

    // The sheet for a cache of clearable size, unless a clearing runs.
    void clearAPPCacheFiles();
    // Starts the clearing: banner, files removed off the main thread, then the end.
    void cacheClear();
    void clearCachesEnd(bool success);
    void configureDevieInfoData();

    // The size last measured, once known.
    std::optional<uint64_t> cacheBytes() const { return m_cacheBytes; }

private:
    void configureSoucreData();
    double rowHeight();
    double gap();
    // Measures the cache off the main thread; the text goes to the cache row then.
    void getCacheSizeShowSizeInCell(std::function<void(uint64_t)> then = {});

    std::shared_ptr<OVMineExitView> m_exitView;
    std::shared_ptr<OVDeviceInfoTableView> m_deviceTableView;
    std::shared_ptr<OVSheetAlertView> m_sheetAlertView;
    std::optional<uint64_t> m_cacheBytes;
    uint64_t m_measureGeneration = 0;
};
