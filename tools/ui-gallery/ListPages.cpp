/*
 * Builds two windows for still snapshots. buildListPage stacks a sectioned TableView fed by
 * FeedRows, a strip of small controls, and a CollectionView of Tiles fed by TileGrid.
 * buildPagerPage fills a window with a PageContainer. Its Channels object supplies the menu
 * titles, reusable menu buttons, and one TableView page per request, each with its own FeedRows
 * model and a TextRefreshHeader. Each builder creates its data sources as shared pointers and
 * hands them to the window's setAttachment under "gallery.models". It lays the window out before
 * returning.
 */
#include "tools/ui-gallery/ListPages.h"

#include <string>
#include <vector>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageContainer.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

using namespace ui;

namespace gallery {

namespace {

const Color kListPagesInk = Color::rgb(0x262626);
const Color kListPagesGrey = Color::rgb(0x999999);
const Color kListPagesRed = Color::rgb(0xF54343);
const Color kBar = Color::rgba255(249, 249, 249);

const char* kTitles[] = {
    "清晨的海边小镇，渔船一艘接一艘地回港",   "城市夜跑路线推荐：五条沿江步道",
    "新晋导演谈短片创作：一分钟也能讲好故事", "高原上的天文台，夜空清澈得像一块玻璃",
    "老街里的手艺人，三代人守着一间木器铺",   "春季赏花地图出炉，这些公园不用门票",
    "十分钟学会家常红烧肉，肥而不腻",         "无人机航拍：云海之上的古村落",
};

// Makes a label with the given frame, font, colour and text, leaving the line count at the Label
// default.
std::shared_ptr<Label> makeLabel(const Rect& f, const std::string& text, const Font& font, const Color& color)
{
    auto l = std::make_shared<Label>(f);
    l->setFont(font);
    l->setTextColor(color);
    l->setText(text);
    return l;
}

// A feed row: picture, title and a grey line of counts.
class FeedCell : public TableViewCell {
public:
    FeedCell(TableViewCellStyle style, std::string id)
        : TableViewCell(style, std::move(id))
    {
        // The frames here are provisional. layoutSubviews resizes the two labels to the real
        // content width.
        picture = std::make_shared<ImageView>(Rect(12, 8, 72, 44));
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setBackgroundColor(Color::rgb(0xE6E6E6));
        picture->setCornerRadius(3);
        contentView()->addSubview(picture);
        title = makeLabel(Rect(94, 8, 200, 20), "", Font::system(15), kListPagesInk);
        contentView()->addSubview(title);
        detail = makeLabel(Rect(94, 34, 200, 16), "", Font::system(11), kListPagesGrey);
        contentView()->addSubview(detail);
    }
    void layoutSubviews() override
    {
        // The base layout runs first, so the contentView bounds read below are current.
        TableViewCell::layoutSubviews();
        double w = contentView()->bounds().width();
        // The labels span from x = 94 to 12 points short of the right edge; a 375-point content
        // view gives them a width of 269.
        title->setFrame(Rect(94, 8, w - 94 - 12, 20));
        detail->setFrame(Rect(94, 34, w - 94 - 12, 16));
    }
    std::shared_ptr<ImageView> picture;
    std::shared_ptr<Label> title, detail;
};

// A single object serves as both data source and delegate. sections and rows must be set before
// the table loads. They default to 4 by 12 for the list page, and Channels sets 1 by 30.
class FeedRows : public TableViewDataSource, public TableViewDelegate {
public:
    int sections = 4;
    int rows = 12;
    std::shared_ptr<Image> picture = Image::named("home_normal_default");

    int numberOfSectionsInTableView(TableView&) override { return sections; }
    int numberOfRowsInSection(TableView&, int) override { return rows; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override
    {
        // The static cast assumes "feed" is registered to FeedCell. Both tables that use this
        // model register it before loading.
        auto cell = std::static_pointer_cast<FeedCell>(t.dequeueReusableCell("feed", ip));
        // Section 1, row 3 picks title (3 + 3) % 8 = 6.
        cell->title->setText(kTitles[(ip.section * 3 + ip.row) % 8]);
        // Section 1, row 3 gives a count of 3 + 21 = 24, then the zone number 2 and the row number
        // 4.
        cell->detail->setText(std::to_string(3 + ip.row * 7) + "万次播放 · 第" + std::to_string(ip.section + 1) + "区 "
                              + std::to_string(ip.row + 1) + " 行");
        cell->picture->setImage(picture);
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath&) override { return 60; }
    // With a single section, the height is near zero and viewForHeaderInSection returns null, so
    // no header band shows.
    double heightForHeaderInSection(TableView&, int) override { return sections > 1 ? 26 : 0.01; }
    std::shared_ptr<View> viewForHeaderInSection(TableView& t, int s) override
    {
        if (sections <= 1)
            return nullptr;
        // The header spans the table's current width at a fixed 26 points, matching the height
        // reported above.
        auto v = std::make_shared<View>(Rect(0, 0, t.bounds().width(), 26));
        v->setBackgroundColor(Color::rgba255(238, 238, 238, 0.96));
        v->addSubview(makeLabel(Rect(12, 0, 200, 26), "分区 " + std::to_string(s + 1) + " · 今日热点",
                                Font::systemMedium(12), kListPagesInk));
        return v;
    }
    // Every row can be deleted, so a left swipe reveals the delete button titled by the method
    // below.
    TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        return TableViewCellEditingStyle::Delete;
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        return "删除";
    }
};

// The cell is built without frames. layoutSubviews gives the picture everything but the bottom 18
// points, and the name the last 16.
class Tile : public CollectionViewCell {
public:
    Tile()
    {
        picture = std::make_shared<ImageView>();
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setBackgroundColor(Color::rgb(0xE6E6E6));
        contentView()->addSubview(picture);
        name = makeLabel(Rect(), "", Font::system(11), kListPagesInk);
        name->setTextAlignment(TextAlignment::Center);
        contentView()->addSubview(name);
    }
    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        double w = bounds().width(), h = bounds().height();
        // With the list page's item size on a 375-point screen (109 by 99.75), the picture is
        // 81.75 tall and the name starts at 83.75.
        picture->setFrame(Rect(0, 0, w, h - 18));
        name->setFrame(Rect(0, h - 16, w, 16));
    }
    std::shared_ptr<ImageView> picture;
    std::shared_ptr<Label> name;
};

// Reports 30 items for any section, each showing the same picture and a 1-based number.
class TileGrid : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    std::shared_ptr<Image> picture = Image::named("home_wemedia_default");
    int numberOfItemsInSection(CollectionView&, int) override { return 30; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, const IndexPath& ip) override
    {
        auto cell = std::static_pointer_cast<Tile>(cv.dequeueReusableCell("tile", ip));
        cell->picture->setImage(picture);
        cell->name->setText("自媒体 " + std::to_string(ip.item() + 1));
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& cv,
                                                                              const std::string& kind,
                                                                              const IndexPath& ip) override
    {
        auto v = cv.dequeueReusableSupplementaryView(kind, "head", ip);
        // Supplementary views are reused, so the label is added only to a header that has no
        // subviews yet, which avoids stacking a second label.
        if (v->subviews().empty())
            v->addSubview(makeLabel(Rect(12, 0, 200, 28), "推荐订阅", Font::systemMedium(13), kListPagesInk));
        return v;
    }
};

// A header with a line of state text, as the lists' own headers show.
class TextRefreshHeader : public RefreshHeader {
public:
    // prepare must run before placeSubviews, because it creates the label that placeSubviews
    // positions.
    void prepare() override
    {
        RefreshHeader::prepare();
        setHeight(55);
        label = makeLabel(Rect(), "", Font::system(13), kListPagesGrey);
        label->setTextAlignment(TextAlignment::Center);
        addSubview(label);
    }
    void placeSubviews() override { label->setFrame(Rect(0, 18, bounds().width(), 20)); }
    void setState(RefreshState s) override
    {
        // Repeating the current state returns early, so neither the base class nor the label text
        // is touched again.
        if (s == state())
            return;
        RefreshHeader::setState(s);
        // Pulling and Refreshing each have their own text; every other state shows the pull-down
        // text.
        label->setText(s == RefreshState::Pulling          ? "松开刷新"
                           : s == RefreshState::Refreshing ? "正在加载"
                                                           : "下拉刷新");
    }
    std::shared_ptr<Label> label;
};

// The window is sized to the profile in points, with a grey root view. A non-empty title adds a
// 64-point bar whose label fills the lower 44 points. An empty title adds no bar, so content can
// start at y = 0.
std::shared_ptr<Window> makeWindow(const base::DeviceProfile& profile, const std::string& title)
{
    auto window = std::make_shared<Window>(Rect(0, 0, profile.pointWidth, profile.pointHeight));
    window->setBackgroundColor(Color::white());
    auto root = std::make_shared<View>();
    root->setBackgroundColor(Color::rgba255(238, 238, 238));
    window->setRootView(root);
    if (!title.empty()) {
        auto bar = std::make_shared<View>(Rect(0, 0, profile.pointWidth, 64));
        bar->setBackgroundColor(kBar);
        auto l = makeLabel(Rect(0, 20, profile.pointWidth, 44), title, Font::systemMedium(17), kListPagesInk);
        l->setTextAlignment(TextAlignment::Center);
        bar->addSubview(l);
        root->addSubview(bar);
    }
    return window;
}

} // namespace

std::shared_ptr<Window> buildListPage(const base::DeviceProfile& profile)
{
    double W = profile.pointWidth, H = profile.pointHeight;
    auto window = makeWindow(profile, "列表 · 表格与网格");
    auto root = window->rootView();

    // a table of sections, scrolled into its second section: the header stays on top
    double tableH = (H - 64) * 0.48;
    auto rows = std::make_shared<FeedRows>();
    auto table = std::make_shared<TableView>(Rect(0, 64, W, tableH));
    table->registerClass<FeedCell>("feed");
    table->setDataSource(rows);
    table->setDelegate(rows);
    root->addSubview(table);
    // Data is loaded before the geometry queries below, which depend on it for rectForSection and
    // rectForRowAtIndexPath.
    table->reloadData();
    double sectionTop = table->rectForSection(1).y();
    // The offset lands 100 points past the top of section 1.
    table->setContentOffset(Point{0, sectionTop + 100});
    // Row 3 of section 1 is marked selected without animation and without scrolling.
    table->selectRowAtIndexPath(IndexPath(1, 3), false, TableViewScrollPosition::None);
    // one row swiped open on its delete button
    Rect swiped = table->rectForRowAtIndexPath(IndexPath(1, 5));
    // The swipe starts 20 points in from the right edge, at the row's vertical middle. It moves
    // and ends only if beginSwipe accepts the start point.
    if (table->beginSwipe(Point{W - 20, swiped.midY()})) {
        table->moveSwipe(-200);
        table->endSwipe(0);
    }
    table->flashScrollIndicators();

    // the small controls
    double y = 64 + tableH;
    auto strip = std::make_shared<View>(Rect(0, y, W, 48));
    strip->setBackgroundColor(Color::white());
    // The slider takes 34% of the width. The switch and page control are placed at fixed offsets
    // after it, and the spinner sits 36 points from the right edge.
    auto slider = std::make_shared<Slider>(Rect(12, 8, W * 0.34, 31));
    slider->setValue(0.4);
    slider->setMinimumTrackTintColor(kListPagesRed);
    strip->addSubview(slider);
    auto sw = std::make_shared<Switch>(Rect(W * 0.34 + 24, 8, 0, 0));
    sw->setOn(true);
    strip->addSubview(sw);
    auto dots = std::make_shared<PageControl>(Rect(W * 0.34 + 84, 6, 80, 37));
    dots->setNumberOfPages(5);
    dots->setCurrentPage(1);
    dots->setPageIndicatorTintColor(Color::rgb(0xCCCCCC));
    dots->setCurrentPageIndicatorTintColor(kListPagesRed);
    strip->addSubview(dots);
    auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::Gray);
    spinner->setFrame(Rect(W - 36, 14, 20, 20));
    spinner->startAnimating();
    strip->addSubview(spinner);
    // The 2-point bar sits in the bottom 4 points of the 48-point strip.
    auto progress = std::make_shared<ProgressView>(Rect(12, 44, W - 24, 2));
    progress->setProgress(0.65);
    progress->setProgressTintColor(kListPagesRed);
    strip->addSubview(progress);
    root->addSubview(strip);
    y += 48;

    // a grid of tiles, three to a line, under a section header
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    // Three columns share the width minus four 12-point gaps: two section insets and two interitem
    // spacings. W = 375 gives 109.
    double side = (W - 12 * 4) / 3;
    layout->setItemSize(Size{side, side * 0.75 + 18});
    layout->setMinimumInteritemSpacing(12);
    layout->setMinimumLineSpacing(10);
    layout->setSectionInset(EdgeInsets{0, 12, 10, 12});
    layout->setHeaderReferenceSize(Size{0, 28});
    auto grid = std::make_shared<TileGrid>();
    // The grid starts one point below the strip and runs to the bottom of the window.
    auto cv = std::make_shared<CollectionView>(Rect(0, y + 1, W, H - y - 1), layout);
    cv->registerClass<Tile>("tile");
    // The header class is registered for the section-header kind. headerReferenceSize gives it a
    // 28-point height.
    cv->registerSupplementaryClass<CollectionReusableView>(CollectionElementKindSectionHeader, "head");
    cv->setDataSource(grid);
    cv->setDelegate(grid);
    root->addSubview(cv);
    cv->reloadData();

    window->setAttachment("gallery.models", std::vector<std::shared_ptr<void>>{rows, grid});
    // The final layout pass sets every frame before the window is handed to the snapshot.
    window->layoutIfNeeded();
    return window;
}

namespace {

class Channels : public PageContainerDataSource, public PageContainerDelegate {
public:
    // Ten channel names serve as the menu titles.
    std::vector<std::string> names{"推荐", "娱乐", "资讯", "体育", "电影", "音乐", "旅游", "美食", "科技", "汽车"};
    // Each newly created page adds its FeedRows here, so this vector keeps every page's model
    // alongside the container.
    std::vector<std::shared_ptr<FeedRows>> models;

    std::vector<std::string> menuTitles(PageContainer&) override { return names; }
    std::shared_ptr<View> menuItemAtIndex(PageContainer& c, int) override
    {
        // A dequeued item is returned unchanged. New buttons get their colours and the reuse
        // identifier so they can be dequeued later.
        if (auto item = c.dequeueReusableMenuItem("itemIdentifier"))
            return item;
        auto b = std::make_shared<Button>();
        b->setTitleColor(Color::rgba255(54, 54, 54));
        b->setTitleColor(Color::rgba255(245, 67, 67), ControlStateSelected);
        b->titleLabel()->setFont(Font::system(17));
        PageContainer::setReuseIdentifier(*b, "itemIdentifier");
        return b;
    }
    std::shared_ptr<base::Object> pageAtIndex(PageContainer& c, int) override
    {
        // The cast of a null dequeue result stays null, which is the case where a new table is
        // built.
        auto table = std::static_pointer_cast<TableView>(c.dequeueReusablePage("channel.identifier"));
        if (!table) {
            table = std::make_shared<TableView>();
            table->registerClass<FeedCell>("feed");
            table->setSeparatorColor(Color::rgb(0xE6E6E6));
            auto model = std::make_shared<FeedRows>();
            // One section of 30 rows, so these pages show no section headers.
            model->sections = 1;
            model->rows = 30;
            models.push_back(model);
            table->setDataSource(model);
            table->setDelegate(model);
            auto header = RefreshComponent::make<TextRefreshHeader>();
            header->setBackgroundColor(Color::rgba255(238, 238, 238));
            table->setRefreshHeader(header);
            PageContainer::setReuseIdentifier(*table, "channel.identifier");
        }
        return table;
    }
};

} // namespace

std::shared_ptr<Window> buildPagerPage(const base::DeviceProfile& profile)
{
    double W = profile.pointWidth, H = profile.pointHeight;
    // The empty title leaves out the bar. The container fills the whole window and places its menu
    // below the status bar.
    auto window = makeWindow(profile, "");
    auto root = window->rootView();
    auto channels = std::make_shared<Channels>();
    auto container = std::make_shared<PageContainer>(Rect(0, 0, W, H));
    container->setMenuBelowStatusBar(true);
    container->setHeaderBackgroundColor(kBar);
    container->setMenuBackgroundColor(kBar);
    container->titleMenu()->setMenuInsets(EdgeInsets{0, 0, 0, 15});
    container->titleMenu()->setSliderColor(Color::rgba255(194, 39, 39));
    container->titleMenu()->setSeparatorColor(Color::rgb(0xE2E2E2));
    // A blank 34 by 44 view fills the right menu slot. The mask covers the right 62 points of the
    // menu at 95% opacity, with a plus sign.
    container->setRightMenuItem(std::make_shared<View>(Rect(0, 0, 34, 44)));
    auto mask = std::make_shared<View>(Rect(W - 62, 0, 62, 44));
    mask->setBackgroundColor(kBar.withAlpha(0.95));
    auto plus = makeLabel(Rect(18, 0, 44, 44), "＋", Font::system(22), kListPagesInk);
    plus->setTextAlignment(TextAlignment::Center);
    mask->addSubview(plus);
    container->setRightMaskView(mask);
    container->setDataSource(channels);
    container->setDelegate(channels);
    root->addSubview(container);
    // The window is laid out before reloadData, so the container has its size when it builds the
    // menu and pages. The switch to index 2 is not animated.
    window->layoutIfNeeded();
    container->reloadData();
    container->switchToIndex(2, false);
    // the page's list pulled down part of the way: its header shows under the menu
    if (auto table = std::dynamic_pointer_cast<TableView>(container->currentPage())) {
        table->layoutIfNeeded();
        // Minus 48 pulls the list down by less than the header's 55-point height.
        table->setContentOffset(Point{0, -48});
    }
    window->setAttachment("gallery.models", std::vector<std::shared_ptr<void>>{channels});
    window->layoutIfNeeded();
    return window;
}

} // namespace gallery
