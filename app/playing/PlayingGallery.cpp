/*
 * Builds screen-sized sample pages of the detail page's views, to be looked at or saved as
 * snapshots. Each page is a PageBuilder that stacks captioned views from top to bottom on a grey
 * backdrop. The views are filled with unsaved video and ad rows from the object store and with
 * plain comment objects. pages() builds every page anew on each call, and writePages and makeRoot
 * each call it. prepare sets up the app state, the layout table and the store when they are
 * missing, so it runs before any page is built.
 */
#include "app/playing/PlayingGallery.h"

#include <cfloat>
#include <filesystem>

#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/OVCommentInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "app/playing/DetailViewParts.h"
#include "app/playing/NoContentView.h"
#include "app/playing/OVCommentCell.h"
#include "app/playing/OVVodBannerADView.h"
#include "app/playing/OVVodCommentFailCell.h"
#include "app/playing/OVVodDateView.h"
#include "app/playing/OVVodDescribeView.h"
#include "app/playing/OVVodPczView.h"
#include "app/playing/OVVodRelationFailCell.h"
#include "app/playing/OVVodShareView.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/playing/OVVodVideoToolView.h"
#include "app/playing/OVVodWeMediaView.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/services/SharingClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"

using namespace DetailViewParts;

namespace PlayingGallery {

namespace {

// Creates an unsaved video row with fixed play and comment counts, or returns null when the store
// gives no row. author adds an account id and name.
std::shared_ptr<OVVideoInfo> video(const std::string& title, const std::string& abstract, const std::string& date,
                                   bool author)
{
    auto info = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
    if (!info)
        return nullptr;
    info->setTitle(title);
    info->setAbstractDesc(abstract);
    info->setCreateDate(date);
    info->setPlayTime("123456");
    info->setCommentNo("2048");
    if (author) {
        info->setWe_id("wm-1001");
        info->setWe_name("澜屿科技观察");
    }
    return info;
}

std::shared_ptr<OVCommentInfo> comment(const std::string& name, const std::string& text, const std::string& praises,
                                       bool praised, double ago)
{
    auto info = std::make_shared<OVCommentInfo>();
    info->comment_id = "c-" + name;
    info->uname = name;
    info->comment_contents = text;
    info->uptimes = praises;
    info->isPraise = praised;
    // create_time is the clock's now minus ago, written as a whole number; 600, 90000 and 3*86400
    // give the three rows different ages.
    info->create_time = std::to_string(static_cast<long long>(base::Clock::current().now() - ago));
    // Measures the text once, with a fixed font at the comment content width and unbounded height,
    // and stores the size on the comment before heightForComment is asked.
    info->contentSize = GeneralUtils::getTextSizeWithFont(ui::Font::named("AvenirNext-Medium", 15),
                                                          OVCommentInfo::contentWidth(), FLT_MAX, text);
    return info;
}

// A page of the screen's size on the list's grey, with a caption strip per view.
class PageBuilder {
public:
    // The page spans the screen's width and the device's height in points.
    explicit PageBuilder(std::string name)
        : m_name(std::move(name))
        , m_page(std::make_shared<ui::View>(ui::Rect(0, 0, screenWidth(), base::DeviceProfile::current().pointHeight)))
    {
        m_page->setBackgroundColor(rgb(238, 238, 238));
    }

    // Captions are 18 points tall and inset 8 on each side. Each moves the next item down by 18,
    // with no gap.
    void caption(const std::string& text)
    {
        auto label = std::make_shared<ui::Label>(ui::Rect(8, m_y, screenWidth() - 16, 18));
        label->setFont(ui::Font::system(11));
        label->setTextColor(rgb(120, 120, 120));
        label->setText(text);
        m_page->addSubview(label);
        m_y += 18;
    }

    // Gives the view the full width at the running offset, then moves the offset down by height
    // plus gap. From 22, a view 50 high with the default gap puts the next item at 80.
    void add(const std::shared_ptr<ui::View>& view, double height, double gap = 8)
    {
        view->setFrame(ui::Rect(0, m_y, screenWidth(), height));
        m_page->addSubview(view);
        m_y += height + gap;
    }

    Page done()
    {
        // Lays the page out once, so the views take their constraint frames before they are drawn
        // or snapshotted.
        m_page->layoutIfNeeded();
        return {m_name, m_page};
    }

private:
    std::string m_name;
    std::shared_ptr<ui::View> m_page;
    // Running top of the next caption or view; it starts 4 points below the page's top.
    double m_y = 4;
};

double headerHeight(const std::shared_ptr<OVVideoInfo>& info, bool stretch)
{
    // Adds the describe view's height for the stretch state and the counts row. A video whose
    // account band shows also adds that band plus its top and bottom margins.
    double h = OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(info, stretch) + key("player_pcz_height");
    if (info && OVVodTableHeadView::showsWeMedia(*info))
        h += 2 * key("player_wm_top") + key("player_wm_hg");
    return h;
}

std::shared_ptr<OVVodTableHeadView> header(const std::shared_ptr<OVVideoInfo>& info, bool stretch)
{
    // Starts at a keyed height; page.add then gives it the height from headerHeight.
    auto head = std::make_shared<OVVodTableHeadView>(ui::Rect(0, 0, screenWidth(), key("player_vodhead_hg")));
    head->setVideoInfo(info);
    // stretch picks the collapsed or the expanded description before the constraint pass asked for
    // on the next line.
    head->descrebeView->setIsStretch(stretch);
    head->setNeedsUpdateConstraints();
    return head;
}

Page headerPage(const std::string& name, bool author)
{
    PageBuilder page(name);
    auto info = video("澜屿深读：海岛小城的第一座图书馆，在台风季如期开门",
                      "台风过境后的第三天，小城的图书馆照常开门。馆长说，书比屋顶更需要保护。"
                      "这部短片记录了开馆前的七十二小时。",
                      "2026-11-03 08:30:00", author);
    page.caption(author ? "header, author, collapsed" : "header, no author, collapsed");
    page.add(header(info, false), headerHeight(info, false));
    page.caption(author ? "header, author, expanded" : "header, no author, expanded");
    page.add(header(info, true), headerHeight(info, true));
    // An empty abstract and date with no author leave the header with only its title.
    auto plain = video("一行标题", "", "", false);
    page.caption("short title, no abstract, date or author, expanded");
    page.add(header(plain, true), headerHeight(plain, true));
    return page.done();
}

Page commentsPage()
{
    PageBuilder page("comments");
    const std::vector<std::shared_ptr<OVCommentInfo>> comments = {
        comment("海边的风", "拍得真好，想去这座图书馆看看。", "12", false, 600),
        comment("阿屿", "回复 @海边的风 我上周刚去过，#周末去哪儿# 推荐给大家，二楼的窗边能看到整片海。", "3", true,
                90000),
        comment("Lin", "OK", "", false, 3 * 86400),
    };
    page.caption("comment rows: plain, praised with a mention and a topic, no count");
    for (size_t i = 0; i < comments.size(); ++i) {
        auto row = std::make_shared<OVCommentCell>(ui::TableViewCellStyle::Default, OVCommentCell::kReuseIdentifier);
        // Each row gets section 1, with its index as the row.
        row->setCommentCellContent(comments[i], ui::IndexPath::forRow(static_cast<int>(i), 1));
        // Comment rows sit edge to edge with no gap, each as tall as heightForComment gives.
        page.add(row, OVCommentCell::heightForComment(*comments[i]), 0);
    }
    return page.done();
}

Page noCommentPage()
{
    PageBuilder page("state-nocomment");
    page.caption("comment state 0: no comment yet");
    auto row =
        std::make_shared<OVVodCommentFailCell>(ui::TableViewCellStyle::Default, OVVodCommentFailCell::kReuseIdentifier);
    // The state is a plain number handed to the cell; 0 is the no-comment face, shown alone on
    // this page.
    row->setCommentFailState(0);
    page.add(row, key("player_noComment_CellHg"));
    return page.done();
}

Page stateRowsPage()
{
    PageBuilder page("state-rows");
    // Splits the page's height among four rows, after four 18-point captions and 40 points for the
    // top offset and the gaps. On a 667-point screen this gives (667-72-40)/4 = 138.75, and 4 + 72
    // + 555 + 4*8 = 663 stays within the page.
    const double height = (base::DeviceProfile::current().pointHeight - 4 * 18 - 40) / 4;
    for (unsigned long state : {1ul, 2ul}) {
        page.caption("comment state " + std::to_string(state));
        auto row = std::make_shared<OVVodCommentFailCell>(ui::TableViewCellStyle::Default,
                                                          OVVodCommentFailCell::kReuseIdentifier);
        row->setCommentFailState(state);
        page.add(row, height);
    }
    for (unsigned long state : {1ul, 2ul}) {
        page.caption("related state " + std::to_string(state));
        auto row = std::make_shared<OVVodRelationFailCell>(ui::TableViewCellStyle::Default,
                                                           OVVodRelationFailCell::kReuseIdentifier);
        row->setVideoFailState(state);
        page.add(row, height);
    }
    return page.done();
}

Page barsPage()
{
    PageBuilder page("bars-banner");
    const double toolHeight = key("player_tool_hg");
    page.caption("tool bar");
    // First a tool bar with nothing selected, then one with download and favourite selected.
    page.add(std::make_shared<OVVodVideoToolView>(), toolHeight);
    page.caption("tool bar, downloaded and favourite");
    auto selected = std::make_shared<OVVodVideoToolView>();
    selected->downLoadButton->setSelected(true);
    selected->collectButton->setSelected(true);
    page.add(selected, toolHeight);

    const double bannerHeight = key("player_banner_hg");
    page.caption("banner, no tag");
    auto plain = std::make_shared<OVVodBannerADView>();
    // The plain banner gets a fresh ad row with no tag; a null row is passed on as it is.
    plain->setAdInfo(OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName));
    page.add(plain, bannerHeight);
    page.caption("banner with its tag");
    auto tagged = std::make_shared<OVVodBannerADView>();
    // The tag is set only when the store gives a row; otherwise the banner is added with no ad.
    if (auto ad = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName)) {
        ad->setShowIcon(true);
        ad->setIconText("广告");
        tagged->setAdInfo(ad);
    }
    page.add(tagged, bannerHeight);

    page.caption("date line");
    auto date = std::make_shared<OVVodDateView>();
    date->setDateContent(std::string("2026-11-03 08:30:00"));
    page.add(date, 20);
    page.caption("share row");
    page.add(std::make_shared<OVVodShareView>(), key("player_pcz_height"));
    return page.done();
}

// The counts row for each answer of the installed query, the answers put back after.
Page shareRowsPage()
{
    // Reads both installed flags first, so the loop's overrides can be put back after the last
    // row.
    services::SharingClient& client = services::SharingClient::shared();
    const bool wechat = client.isClientInstalled(services::platform::Wechat);
    const bool qq = client.isClientInstalled(services::platform::QQ);
    PageBuilder page("share-rows");
    const std::pair<bool, bool> cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    const char* names[] = {"none installed", "WeChat", "QQ", "WeChat and QQ"};
    const char* plays[] = {"123456789", "9999", "0", ""};
    const char* comments[] = {"12345", "0", "9999", ""};
    // Each pass sets the two flags for its case before its row is made. It pairs the case with
    // play and comment counts that include large, zero and empty strings.
    for (size_t i = 0; i < 4; ++i) {
        client.setInstalled(services::platform::Wechat, cases[i].first);
        client.setInstalled(services::platform::QQ, cases[i].second);
        page.caption(std::string("counts row, ") + names[i] + ", plays \"" + plays[i] + "\", comments \"" + comments[i]
                     + "\"");
        auto info = video("counts", "", "", false);
        if (info) {
            info->setPlayTime(plays[i]);
            info->setCommentNo(comments[i]);
        }
        auto row = std::make_shared<OVVodPczView>();
        row->setVideoInfo(info);
        page.add(row, key("player_pcz_height"));
    }
    // Puts back the answers read before the loop, so later users of the shared client see them
    // again.
    client.setInstalled(services::platform::Wechat, wechat);
    client.setInstalled(services::platform::QQ, qq);

    page.caption("author rows: short name, followed, long name");
    // Each author row is a fresh video with its account name replaced; the follow button's
    // selected state marks a followed account.
    auto author = [&](const std::string& name, bool followed) {
        auto v = video("author", "", "", true);
        if (v)
            v->setWe_name(name);
        auto row = std::make_shared<OVVodWeMediaView>();
        row->setVideoInfo(v);
        row->followButton->setSelected(followed);
        page.add(row, key("player_wm_hg"), 4);
    };
    author("澜屿科技观察", false);
    author("澜屿科技观察", true);
    author("一个名字很长很长很长很长很长很长很长很长的自媒体账号", false);
    return page.done();
}

} // namespace

bool prepare(std::string* error)
{
    // Installs a state holder only when none is current, and a layout table only when the state
    // lacks one, so an app that has already started keeps its own.
    auto state = AppState::current();
    if (!state) {
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
    }
    if (!state->autoLayoutSize)
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(base::DeviceProfile::current());
    // A store that is already open is kept; otherwise success means open returned a store.
    if (OrvelDB::context().isOpen())
        return true;
    // the store keeps itself open as the default store
    return OrvelDB::open(error) != nullptr;
}

std::vector<std::string> writePages(const std::string& folder)
{
    std::vector<std::string> written;
    std::error_code ec;
    // A folder that cannot be made is not reported here; any snapshot that then fails is left out
    // of the returned list.
    std::filesystem::create_directories(folder, ec);
    for (const Page& page : pages()) {
        const std::string file = folder + "/playing-" + page.name + ".png";
        if (ui::snapshot(*page.view, file, base::DeviceProfile::current().scale))
            written.push_back(file);
    }
    return written;
}

std::vector<Page> pages()
{
    // Builds new views on every call; the pages stack in this order in the scrolling view.
    return {headerPage("header-author", true),
            headerPage("header-plain", false),
            commentsPage(),
            noCommentPage(),
            stateRowsPage(),
            barsPage(),
            shareRowsPage()};
}

std::shared_ptr<ui::View> makeRoot()
{
    auto scroll = std::make_shared<ui::ScrollView>();
    scroll->setBackgroundColor(rgb(238, 238, 238));
    double y = 0;
    // Stacks the pages by each page's own frame height, keeping its width, and sets the content
    // height to their sum.
    for (const Page& page : pages()) {
        ui::Rect frame = page.view->frame();
        page.view->setFrame(ui::Rect(0, y, frame.width(), frame.height()));
        scroll->addSubview(page.view);
        y += frame.height();
    }
    scroll->setContentSize({screenWidth(), y});
    return scroll;
}

} // namespace PlayingGallery
