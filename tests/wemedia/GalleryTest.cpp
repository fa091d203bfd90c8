// Every self-media row, state face and header style, and the category browser with its
// grid and its failure view, drawn on both phones for a look by eye.
#include <filesystem>

#include "app/model/OVWeMeidaChannelInfo.h"
#include "app/shell/OVNavController.h"
#include "app/wemedia/OVAllSubViewController.h"
#include "app/wemedia/OVSubAllCell.h"
#include "app/wemedia/OVSubCollectionCell.h"
#include "app/wemedia/OVSubOrvelCell.h"
#include "app/wemedia/OVSubTableSectionView.h"
#include "app/wemedia/OVSubWeMediaCell.h"
#include "app/wemedia/OVSubWeMediaFailCell.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"
#include "app/wemedia/OVWeMediaHeadView.h"
#include "app/wemedia/WeMediaInstall.h"
#include "app/wemedia/WeMediaViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/Pictures.h"
#include "tests/wemedia/WeMediaTest.h"

namespace {

class GalleryTest : public WeMediaTest {
protected:
    // Creates the snapshot directory if it is missing and names the file by view set and mode,
    // e.g. wemedia-rows-750x1334.png.
    std::string file(const std::string& name, const char* mode)
    {
        const std::string dir = LANYU_SNAPSHOT_DIR;
        std::filesystem::create_directories(dir);
        return dir + "/wemedia-" + name + "-" + mode + ".png";
    }

    // Stacks the views down a white page of the screen's size; each takes the height given.
    static std::shared_ptr<ui::View> stack(const std::vector<std::pair<std::shared_ptr<ui::View>, double>>& parts)
    {
        // The first pass only measures: it starts 20 down and adds each height plus a 6-point gap.
        // For parts of 44 and 60 that gives 20+50+66 = 136, and the page is never shorter than
        // 100.
        const double width = screenWidth();
        double y = 20;
        for (const auto& [view, height] : parts)
            y += height + 6;
        auto page = std::make_shared<ui::View>(ui::Rect(0, 0, width, std::max(y, 100.0)));
        page->setBackgroundColor(ui::Color::rgba255(230, 230, 230));
        // The second pass repeats the same walk and places the views, so with the example above
        // they land at y 20 and y 70, each spanning the full screen width.
        y = 20;
        for (const auto& [view, height] : parts) {
            view->setFrame(ui::Rect(0, y, width, height));
            page->addSubview(view);
            y += height + 6;
        }
        page->layoutIfNeeded();
        return page;
    }
};

} // namespace

TEST_F(GalleryTest, RowsFacesAndHeadersOnBothPhones)
{
    // Each named image is prepared through testsupport::artwork before any view that draws it is
    // built.
    for (const char* name :
         {"sub_icon", "has_sub_icon", "home_pgc_default", "home_wemedia_default", "sub_noData_button", "Live_arrowIcon",
          "div_hn", "back_leftback", "noNetwork", "failIcon", "loadIcon"})
        testsupport::artwork(name);

    // For as long as this object lives, text is measured with Pango, so labels wrap and truncate
    // by real glyph widths in the pictures.
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        // The device profile is switched for each phone, and its scale sets the pixel density of
        // that phone's snapshots.
        useProfile(mode);
        const double scale = base::DeviceProfile::current().scale;

        // the headers, in every style
        std::vector<std::pair<std::shared_ptr<ui::View>, double>> headers;
        const double headerHeight = key("Sub_header_height");
        // Style 0 is listed twice. When the second one is built, headers already holds one entry,
        // so it alone gets a page object and a red newest label, and the picture shows style 0
        // both empty and filled.
        for (unsigned long style : {0ul, 0ul, 1ul, 2ul, 3ul}) {
            auto header = std::make_shared<OVSubTableSectionView>(ui::Rect(0, 0, screenWidth(), headerHeight), style);
            header->setBackgroundColor(ui::Color::white());
            if (style == 0 && headers.size() == 1) {
                auto info = page("1001", "澜屿新闻眼", "10");
                info->setTotalNum("12345");
                header->setContentWithObject(info);
                header->newestLabel->setTextColor(ui::Color::rgba255(0xF5, 0x43, 0x43));
            }
            headers.emplace_back(header, headerHeight);
        }
        // the account rows, the picks rows (the last with its footer) and the see-all row
        auto followed = std::make_shared<OVSubWeMediaCell>(ui::TableViewCellStyle::Default, "a");
        followed->setContentObject(page("1001", "澜屿新闻眼", "1286000", true));
        auto plain = std::make_shared<OVSubWeMediaCell>(ui::TableViewCellStyle::Default, "a");
        // A very long name and a zero count show how the row treats truncation and an
        // empty-looking count.
        plain->setContentObject(page("1002", "一个名字很长很长很长很长很长很长很长的自媒体号", "0"));
        headers.emplace_back(followed, key("Sub_wemedia_cell_height"));
        headers.emplace_back(plain, key("Sub_wemedia_cell_height"));
        // The picks row gets three accounts, with its footer and line hidden. The last row gets
        // one account and two nulls, with its footer shown, so its height adds Sub_footer_height.
        auto picks = std::make_shared<OVSubOrvelCell>(ui::TableViewCellStyle::Default, "p");
        picks->footerView->setHidden(true);
        picks->lineView->setHidden(true);
        picks->setFirstContent(account("1", "澜屿新闻眼", "1286000"), account("2", "城市漫游者", "9999", true),
                               account("3", "吃货研究所", "0"), 0);
        auto last = std::make_shared<OVSubOrvelCell>(ui::TableViewCellStyle::Default, "p");
        last->footerView->setHidden(false);
        last->lineView->setHidden(false);
        last->setFirstContent(account("4", "体坛快报", "12345"), nullptr, nullptr, 1);
        headers.emplace_back(picks, key("Sub_orvelcell_height"));
        headers.emplace_back(last, key("Sub_orvelcell_height") + key("Sub_footer_height"));
        headers.emplace_back(std::make_shared<OVSubAllCell>(ui::TableViewCellStyle::Default, "s"),
                             key("Home_new_toast"));
        auto rows = stack(headers);
        // The rows page is one picture per phone, saved under that phone's mode.
        EXPECT_TRUE(ui::snapshot(*rows, file("rows", mode), scale));

        // the state faces, offline failure first, and grid cells
        std::vector<std::pair<std::shared_ptr<ui::View>, double>> faces;
        // The network is set before each failure cell is built: offline for the first only and
        // Wi-Fi for the rest, so the first face is the offline one.
        for (unsigned long style : {0ul, 0ul, 1ul, 2ul, 3ul}) {
            setNetwork(faces.empty() ? net::Reachability::NotReachable : net::Reachability::ReachableViaWiFi);
            auto row = std::make_shared<OVSubWeMediaFailCell>(ui::TableViewCellStyle::Default, "f");
            row->setCellStyle(style);
            faces.emplace_back(row, key("Sub_cell_height"));
        }
        auto strip = std::make_shared<ui::View>();
        strip->setBackgroundColor(ui::Color::white());
        // The collection cells sit side by side from the left inset, at x = left + slot ×
        // cellWidth, so the third starts at left + 2 × cellWidth. They sit 10 down in a strip 20
        // taller, which leaves 10 above and 10 below.
        const double cellWidth = key("Sub_All_width"), left = key("Sub_All_leftSpace");
        int slot = 0;
        // The three accounts show a large count, an empty count with a followed state, and a
        // nine-digit count.
        for (const auto& account : {account("1", "澜屿新闻眼", "1286000"), account("2", "萌宠日记", "", true),
                                    account("3", "老唱片", "123456789")}) {
            auto cell = std::make_shared<OVSubCollectionCell>(
                ui::Rect(left + slot++ * cellWidth, 10, cellWidth, key("Sub_All_height")));
            cell->setBackgroundColor(ui::Color::white());
            cell->setContentObject(account);
            strip->addSubview(cell);
        }
        faces.emplace_back(strip, key("Sub_All_height") + 20);
        auto states = stack(faces);
        EXPECT_TRUE(ui::snapshot(*states, file("states", mode), scale));

        // a person's look at the pictures: the red mark and the red half of the login prompt
        auto picture = ui::Renderer::renderToImage(*rows, scale);
        ASSERT_TRUE(picture);
        // headers[0] is the first, empty style-0 header. Its smallView rectangle is converted into
        // the page's coordinates to pick the pixels behind the mark.
        const auto* header = static_cast<OVSubTableSectionView*>(headers[0].first.get());
        const auto mark = testsupport::inkIn(
            *picture,
            testsupport::pixelsOf(*picture, header->smallView->convertRectTo(header->smallView->bounds(), rows.get())),
            {255, 255, 255});
        // Against the white background, the strongest ink found in that area must lie within 12 of
        // 0xF54343 on each channel.
        EXPECT_TRUE(testsupport::near(mark.strongest, {0xF5, 0x43, 0x43}, 12));
    }
}

TEST_F(GalleryTest, TheBrowserOnBothPhones)
{
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    startSandbox(true);
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        // A host is started for each phone, and reset at the end of that phone's pass, so the next
        // profile gets a fresh window.
        startHost();
        for (bool offline : {false, true}) {
            // The category entities are deleted and the deletion saved, so each pass starts with
            // no stored categories.
            OrvelDB::context().truncate(OVWeMeidaChannelInfo::kEntityName);
            OrvelDB::save();
            setNetwork(offline ? net::Reachability::NotReachable : net::Reachability::ReachableViaWiFi);
            // Each pass builds a new navigation stack as the window's root, so the offline pass
            // never shows the online pass's screens.
            auto root = ui::ViewController::make<ui::ViewController>();
            auto nav = std::make_shared<OVNavController>(root);
            host->window()->setRootViewController(nav);
            host->settle();
            auto browser = ui::ViewController::make<OVAllSubViewController>();
            browser->setWeMediaChannelId("5");
            nav->pushViewController(browser, false);
            host->settle();
            // Offline, 1.5 s of time passes so the failure view has come up. Online, the test
            // waits until the current page holds category 5 with its 18 accounts.
            if (offline) {
                advance(1.5);
            } else {
                ASSERT_TRUE(runUntil([&] {
                    auto page = browser->currentPage();
                    return page && page->weMediaCid() == "5" && page->weMediaList().size() == 18;
                }));
                waitForPictures(); // the avatars
            }
            // Any top notice is cleared before the snapshot, so the offline notice does not cover
            // the picture.
            ui::TopMessage::reset();
            host->settle();
            EXPECT_TRUE(ui::snapshot(*host->window(), file(offline ? "browser-failure" : "browser", mode),
                                     base::DeviceProfile::current().scale));
        }
        host.reset();
    }
}

TEST_F(GalleryTest, TheAccountPageOnBothPhones)
{
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    startSandbox(true);
    // Installing the self-media module lets the router open account pages; its two screen makers
    // are cleared at the end so later tests start without them.
    WeMediaInstall::install();
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        startHost();
        struct Shot {
            const char* name;
            const char* account;
            bool offline, hottest;
        };
        // The shots cover account 2001's two lists, account 2002 with no videos, and account 1001
        // opened offline.
        for (const Shot& shot :
             {Shot{"page-newest", "2001", false, false}, Shot{"page-hottest", "2001", false, true},
              Shot{"page-novideos", "2002", false, false}, Shot{"page-failure", "1001", true, false}}) {
            SCOPED_TRACE(shot.name);
            setNetwork(shot.offline ? net::Reachability::NotReachable : net::Reachability::ReachableViaWiFi);
            auto root = ui::ViewController::make<ui::ViewController>();
            auto nav = std::make_shared<OVNavController>(root);
            host->window()->setRootViewController(nav);
            host->settle();
            auto account = OrvelDB::context().create<OVWeMediaInfo>(OVWeMediaInfo::kEntityName);
            account->setWeMediaID(shot.account);
            // The page is opened through the router from the root screen, given an account entity
            // that holds only its id, and then 0.5 s passes for the push.
            ViewControllerBase::parseAndResponseActionWith(*root, std::shared_ptr<base::Object>(account));
            host->advance(0.5);
            auto page = std::dynamic_pointer_cast<OVWeMediaInfoViewController>(nav->topViewController());
            ASSERT_TRUE(page);
            if (shot.offline) {
                // An extra 1.1 s lets the offline failure view appear, which the home page tests
                // show happens after the first half second.
                advance(1.1);
            } else {
                ASSERT_TRUE(runUntil([&] { return page->info != nullptr; }));
                if (shot.hottest) {
                    // The hottest shot taps the list switch and waits for the hot list's reply
                    // before taking the picture.
                    page->weMediaHeadView->sectionView->rightButton->sendActionsForControlEvents(
                        ui::ControlEventTouchUpInside);
                    ASSERT_TRUE(runUntil([&] { return page->weMediaBodyHotList.has_value(); }));
                }
                waitForPictures();
            }
            ui::TopMessage::reset();
            host->settle();
            EXPECT_TRUE(ui::snapshot(*host->window(), file(shot.name, mode), base::DeviceProfile::current().scale));
        }
        host.reset();
    }
    RouterScreens::setMaker(RouterScreens::Kind::WeMedia, nullptr);
    RouterScreens::setMaker(RouterScreens::Kind::AllSub, nullptr);
}
