/*
 * Sets up a throwaway environment and sample channel data so the channel order view can be tried
 * by hand. prepare must run first: it points the app home at a per-process temp directory, makes
 * sure an app state with a layout size exists and opens the store. The sample builders then create
 * unsaved rows in that store's context, and makeRoot places an order view fed with them under a
 * grey bar.
 */
#include "app/channels/ChannelsGallery.h"

#include <filesystem>
#include <unistd.h>

#include "app/channels/OVChannelOrderView.h"
#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OrvelDB.h"
#include "platform/base/AppHome.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Screen.h"

namespace ChannelsGallery {

namespace {

constexpr double kBarHeight = 64;

ui::Color galleryGrey()
{
    return ui::Color::rgba255(246, 246, 246);
}

std::shared_ptr<OVChannelInfo> sampleChannel(const std::string& id, const std::string& name, const std::string& tag)
{
    // Null when the store context cannot create the row; every caller skips such a row.
    auto row = OrvelDB::context().create<OVChannelInfo>(OVChannelInfo::kEntityName);
    if (!row)
        return nullptr;
    row->setChannelId(id);
    row->setChannelName(name);
    row->setShowType("mix");
    // An empty tag sets nothing; a row with a tag counts as hot in the recommended grid.
    if (!tag.empty())
        row->setTag(tag);
    return row;
}

// Removes the scratch home when the process ends.
struct ScratchHome {
    std::string path;
    ~ScratchHome()
    {
        std::error_code ec;
        // This runs when statics are destroyed at exit; the error_code overload keeps a failed
        // removal from throwing there.
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

} // namespace

bool prepare(std::string* error)
{
    // Being static, the scratch directory is made and set as the app home once per process; later
    // calls reuse it.
    static ScratchHome scratch;
    if (scratch.path.empty()) {
        std::error_code ec;
        // The process id keeps concurrent runs apart: pid 4242 gives lanyu-channels-gallery-4242
        // in the temp directory.
        auto path = std::filesystem::temp_directory_path(ec) / ("lanyu-channels-gallery-" + std::to_string(getpid()));
        std::filesystem::create_directories(path, ec);
        scratch.path = path.string();
        base::AppHome::setRoot(scratch.path);
    }
    auto state = AppState::current();
    if (!state) {
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
    }
    // An existing state and layout size are kept; only the missing ones are made.
    if (!state->autoLayoutSize)
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(base::DeviceProfile::current());
    // A store that is already open counts as success, so prepare can be called again.
    if (OrvelDB::context().isOpen())
        return true;
    return OrvelDB::open(error) != nullptr;
}

OVChannelInfoList sampleOwnChannels()
{
    OVChannelInfoList list;
    const char* names[] = {"精选", "热点", "娱乐", "体育", "财经", "军事", "科技", "汽车"};
    // Ids run g1 to g8 here and g101 to g104 in the recommended list, so the two lists never share
    // an id.
    int id = 1;
    for (const char* name : names)
        if (auto row = sampleChannel("g" + std::to_string(id++), name, ""))
            list.push_back(row);
    return list;
}

OVChannelInfoList sampleRecommendedChannels()
{
    OVChannelInfoList list;
    const std::pair<const char*, const char*> rows[] = {
        {"历史", "hot"}, {"纪录片精选合集", ""}, {"美食", "new"}, {"旅游", ""}};
    int id = 101;
    for (const auto& [name, tag] : rows)
        if (auto row = sampleChannel("g" + std::to_string(id++), name, tag))
            list.push_back(row);
    return list;
}

NewsChannelList sampleNewsChannels()
{
    NewsChannelList list;
    const char* names[] = {"要闻", "国际", "社会", "财经", "体育", "娱乐", "科技", "军事", "历史", "文化"};
    int64_t order = 0;
    for (const char* name : names) {
        auto row = OrvelDB::context().create<NewsChannel>(NewsChannel::kEntityName);
        // A row that cannot be made is skipped without advancing order, so the ids and order ids
        // stay gapless.
        if (!row)
            continue;
        row->setChannelId("n" + std::to_string(order + 1));
        row->setName(name);
        row->setOrderId(order++);
        list.push_back(row);
    }
    return list;
}

std::shared_ptr<ui::View> makeRoot()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<ui::View>(screen);
    root->setBackgroundColor(galleryGrey());
    auto bar = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), kBarHeight));
    bar->setBackgroundColor(galleryGrey());
    root->addSubview(bar);
    // The view fills the screen below the 64-point bar; on a 667-point-high screen it is 603 high.
    auto view = OVChannelOrderView::initWithFrame(ui::Rect(0, kBarHeight, screen.width(), screen.height() - kBarHeight),
                                                  sampleOwnChannels(), sampleRecommendedChannels());
    view->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(view);
    return root;
}

} // namespace ChannelsGallery
