/*
 * Checks the load-failure view and the waiting view. The tests cover the icon and text each fail
 * style picks, how the views' sizes follow the device profile, how taps on the failure view reach
 * its retry delegate, and what rendered snapshots of both show. The Placeholders fixture switches
 * the profile and rebuilds the layout-size table. FailViewTaps adds a headless host that shows one
 * failure view and delivers touches to it. Each test builds its views after choosing the profile,
 * so they read that profile's sizes.
 */
#include <filesystem>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/foundation/FoundationTest.h"
#include "tests/support/Pictures.h"

namespace {

class Placeholders : public FoundationTest {
protected:
    // Sets the profile first and only then replaces the layout-size table, so the sizes later
    // views read belong to this profile. The name must be a known one, as the result of named is
    // dereferenced unchecked.
    void useProfile(const std::string& mode)
    {
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named(mode));
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>();
    }
};

// Counts retry requests and keeps the view that sent the last one, so a test can check both how
// often taps retried and that the view passed itself.
class CountingDelegate : public OVLoadDataFailViewDelegate {
public:
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override
    {
        calls++;
        last = &view;
    }
    int calls = 0;
    OVLoadDataFailView* last = nullptr;
};

// Answers nothing: the optional method is not implemented.
class SilentDelegate : public OVLoadDataFailViewDelegate { };

TEST_F(Placeholders, FailStylesPickIconAndText)
{
    // Built without a frame, so the look checked next is the one the constructor sets before any
    // style or layout.
    auto view = std::make_shared<OVLoadDataFailView>();
    const auto noNetwork = testsupport::artwork("noNetwork");
    const auto failIcon = testsupport::artwork("failIcon");
    // Two null images would compare equal and let the look checks pass without meaning, so missing
    // artwork stops the test here.
    ASSERT_TRUE(noNetwork && failIcon);
    // the look at construction, before any style is set
    EXPECT_EQ(view->imageView->image(), noNetwork);
    EXPECT_EQ(view->titleLabel->text(), "无网络连接，请点击屏幕重试");
    EXPECT_EQ(view->backgroundColor(), ui::Color::white());
    EXPECT_EQ(view->titleLabel->textColor(), ui::Color::rgba255(159, 159, 159));
    EXPECT_EQ(view->titleLabel->textAlignment(), ui::TextAlignment::Center);

    // Style 0 picks the no-network look, and every other value tried, 1, 2 and even -1, picks the
    // failure look. Ending on 0 after 1 shows the look is swapped back, not only set once.
    struct {
        long style;
        bool noNetworkLook;
    } cases[] = {{2, false}, {0, true}, {-1, false}, {1, false}, {0, true}};
    for (auto c : cases) {
        view->setFailStyle(c.style);
        EXPECT_EQ(view->imageView->image(), c.noNetworkLook ? noNetwork : failIcon) << c.style;
        EXPECT_EQ(view->titleLabel->text(),
                  c.noNetworkLook ? "无网络连接，请点击屏幕重试" : "加载数据失败，请点击屏幕重试")
            << c.style;
    }

    auto waiting = std::make_shared<OVWaitingView>();
    EXPECT_EQ(waiting->loadingimageview->image(), testsupport::artwork("loadIcon"));
    EXPECT_EQ(waiting->loadingLabel->text(), "加载中...");
    EXPECT_EQ(waiting->backgroundColor(), ui::Color::white());
}

TEST_F(Placeholders, SizesFollowTheScreen)
{
    // The 1242x2208 screen gets a 103.5 block and a 26 line. 750x1334 and 1125x2001 share 94 and
    // 23.5, with a 17-point waiting font against 18 for the failure text. 640x1136 and the unnamed
    // "none" profile both get 16-point text, an 80 block and a 20 line.
    struct {
        const char* mode;
        double failFont, waitingFont, block, title;
    } cases[] = {
        {"1242x2208", 18, 18, 103.5, 26}, {"750x1334", 18, 17, 94, 23.5}, {"1125x2001", 18, 17, 94, 23.5},
        {"640x1136", 16, 16, 80, 20},     {"none", 16, 16, 80, 20},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.mode);
        useProfile(c.mode);
        const auto& p = base::DeviceProfile::current();
        // The profile's screen in points is each view's frame, so the centring checks compare
        // against half its width and height.
        const ui::Rect screen(0, 0, p.pointWidth, p.pointHeight);
        auto fail = std::make_shared<OVLoadDataFailView>(screen);
        auto waiting = std::make_shared<OVWaitingView>(screen);
        fail->layoutIfNeeded();
        waiting->layoutIfNeeded();
        EXPECT_EQ(fail->titleLabel->font().pointSize(), c.failFont);
        EXPECT_EQ(waiting->loadingLabel->font().pointSize(), c.waitingFont);

        // Icon size and gap come from the same table the views use, so only placement is checked;
        // a zero icon would make the square checks pass trivially.
        const double icon = OrvelLayoutSize::sizeForKey("Common_load_icon_size");
        const double gap = OrvelLayoutSize::sizeForKey("Common_load_title_top");
        ASSERT_GT(icon, 0);
        struct {
            ui::View* root;
            ui::View* image;
            ui::View* text;
        } views[] = {{fail.get(), fail->imageView.get(), fail->titleLabel.get()},
                     {waiting.get(), waiting->loadingimageview.get(), waiting->loadingLabel.get()}};
        // Both views share one layout; their icon and text frames are relative to the block that
        // holds them.
        for (auto v : views) {
            // the block, centred vertically across the full width
            const ui::Rect block = v.image->superviewPtr()->frame();
            EXPECT_NEAR(block.height(), c.block, 1e-9);
            EXPECT_NEAR(block.width(), p.pointWidth, 1e-9);
            EXPECT_NEAR(block.origin.y + block.height() / 2, p.pointHeight / 2, 1e-9);
            // the icon square on top, centred; the text line gap below it, full width
            const ui::Rect image = v.image->frame();
            EXPECT_NEAR(image.width(), icon, 1e-9);
            EXPECT_NEAR(image.height(), icon, 1e-9);
            EXPECT_NEAR(image.origin.y, 0, 1e-9);
            EXPECT_NEAR(image.origin.x + icon / 2, p.pointWidth / 2, 1e-9);
            const ui::Rect text = v.text->frame();
            // The text line starts one gap below the icon's bottom, at icon plus gap from the
            // block's top.
            EXPECT_NEAR(text.origin.y, icon + gap, 1e-9);
            EXPECT_NEAR(text.height(), c.title, 1e-9);
            EXPECT_NEAR(text.width(), p.pointWidth, 1e-9);
        }
    }
}

class FailViewTaps : public Placeholders {
protected:
    void SetUp() override
    {
        Placeholders::SetUp();
        // The host is made for 750x1334 before the layout table is replaced and before the view is
        // built, so the view gets that phone's sizes; settle lays it out so the tap points land on
        // its parts.
        host = std::make_unique<ui::HeadlessHost>(*base::DeviceProfile::named("750x1334"));
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>();
        view = std::make_shared<OVLoadDataFailView>();
        host->setRootView(view);
        host->settle();
    }
    void TearDown() override
    {
        // The view is released before the host that holds it as root.
        view.reset();
        host.reset();
        Placeholders::TearDown();
    }
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVLoadDataFailView> view;
    // on the text, on the icon (which takes touches itself) and on the empty ground
    const ui::Point points[3] = {{187, 380}, {187, 300}, {40, 600}};
};

TEST_F(FailViewTaps, TapRetriesOnceThroughTheDelegate)
{
    auto delegate = std::make_shared<CountingDelegate>();
    view->loadFailDelegate = delegate;
    // One tap on the text gives exactly one retry, and the delegate receives the failure view
    // itself.
    host->tap(points[0]);
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(delegate->last, view.get());
    // every tap retries, also the two of a double tap
    host->advance(1);
    host->doubleTap(points[1]);
    EXPECT_EQ(delegate->calls, 3);
    host->tap(points[2]);
    EXPECT_EQ(delegate->calls, 4);
    // the view stays up: its owner hides it when the load succeeds
    EXPECT_FALSE(view->isHidden());
}

TEST_F(FailViewTaps, TapsThatReachNoOne)
{
    // no delegate, one that does not answer, one that went away: nothing happens
    host->tap(points[0]);
    // The test observes nothing for the taps without a delegate or with a silent one; they must
    // only return.
    auto silent = std::make_shared<SilentDelegate>();
    view->loadFailDelegate = silent;
    host->advance(1);
    host->tap(points[0]);
    {
        // When this block ends the test keeps no owner of this delegate, so the next tap meets one
        // that went away.
        auto gone = std::make_shared<CountingDelegate>();
        view->loadFailDelegate = gone;
    }
    host->advance(1);
    host->tap(points[0]);

    // without the tap gesture, taps no longer retry, delegate or not
    auto delegate = std::make_shared<CountingDelegate>();
    view->loadFailDelegate = delegate;
    // Removing the gesture empties the recognizer list; every point is then tapped a second apart
    // and the counter must stay at zero.
    view->removeFailViewTapGesture();
    for (auto p : points) {
        host->advance(1);
        host->tap(p);
    }
    EXPECT_EQ(delegate->calls, 0);
    EXPECT_TRUE(view->gestureRecognizers().empty());
}

// Snapshots on both phones, looked at as a person would: a white ground, the look's icon in
// its square, and one line of grey text centred below it, nothing else.
TEST_F(Placeholders, Snapshots)
{
    using testsupport::Rgb255;
    // The build supplies this path; it is created if missing so the PNG writes succeed.
    const std::string dir = LANYU_SNAPSHOT_DIR;
    std::filesystem::create_directories(dir);
    const Rgb255 white{255, 255, 255}, grey{159, 159, 159};
    for (const char* mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        const auto& p = base::DeviceProfile::current();
        const ui::Rect screen(0, 0, p.pointWidth, p.pointHeight);
        auto noNetwork = std::make_shared<OVLoadDataFailView>(screen);
        auto failed = std::make_shared<OVLoadDataFailView>(screen);
        failed->setFailStyle(1);
        auto waiting = std::make_shared<OVWaitingView>(screen);
        struct {
            ui::View* view;
            ui::View* icon;
            ui::Label* text;
            const char* name;
        } shots[] = {
            {noNetwork.get(), noNetwork->imageView.get(), noNetwork->titleLabel.get(), "load-fail-no-network"},
            {failed.get(), failed->imageView.get(), failed->titleLabel.get(), "load-fail-failed"},
            {waiting.get(), waiting->loadingimageview.get(), waiting->loadingLabel.get(), "waiting"},
        };
        std::vector<std::vector<Rgb255>> icons;
        for (auto s : shots) {
            SCOPED_TRACE(std::string(s.name) + " " + mode);
            s.view->layoutIfNeeded();
            const std::string path = dir + "/" + s.name + "-" + mode + ".png";
            // Rendered at the profile's scale to a PNG and read back, so the pixel checks run on
            // what was written, at the profile's full pixel size.
            EXPECT_TRUE(ui::snapshot(*s.view, path, p.scale)) << path;
            auto img = ui::Image::fromFile(path, p.scale);
            ASSERT_TRUE(img) << path;
            ASSERT_EQ(img->pixelWidth(), p.pixelWidth);
            ASSERT_EQ(img->pixelHeight(), p.pixelHeight);

            const ui::Rect block = s.icon->superviewPtr()->frame();
            // Shifting the block-relative frames by the block's origin puts them in view points,
            // where pixel regions are taken.
            const ui::Rect icon = s.icon->frame().offsetBy(block.origin.x, block.origin.y);
            const ui::Rect text = s.text->frame().offsetBy(block.origin.x, block.origin.y);
            // white above the block and below its text line
            EXPECT_EQ(
                testsupport::inkIn(*img, testsupport::pixelsOf(*img, {0, 0, p.pointWidth, block.minY()}), white).count,
                0);
            // The lower white region starts 4 points under the text line's bottom and runs to the
            // screen's bottom.
            EXPECT_EQ(testsupport::inkIn(*img,
                                         testsupport::pixelsOf(
                                             *img, {0, text.maxY() + 4, p.pointWidth, p.pointHeight - text.maxY() - 4}),
                                         white)
                          .count,
                      0);
            // the icon's picture fills part of its square, and nothing beside it on its row
            const auto iconInk = testsupport::inkIn(*img, testsupport::pixelsOf(*img, icon), white);
            EXPECT_GT(iconInk.count, 0);
            // The strip left of the icon on its rows, from the edge to one point short of the
            // icon, must hold no ink.
            EXPECT_EQ(testsupport::inkIn(
                          *img, testsupport::pixelsOf(*img, {0, icon.minY(), icon.minX() - 1, icon.height()}), white)
                          .count,
                      0);
            // grey text, centred across the view, inside its line
            const auto textPixels = testsupport::pixelsOf(*img, text);
            const auto textInk = testsupport::inkIn(*img, textPixels, white);
            ASSERT_GT(textInk.count, 0);
            EXPECT_TRUE(testsupport::near(textInk.strongest, grey, 12))
                << textInk.strongest.r << "," << textInk.strongest.g << "," << textInk.strongest.b;
            // The left margin is the ink box's start and the right margin is the image width less
            // its end; they may differ by two points in pixels.
            const int left = textInk.box.x0, right = img->pixelWidth() - textInk.box.x1;
            EXPECT_NEAR(left, right, 2 * p.scale);
            // as wide as the text is long
            const double textWidth = s.text->intrinsicContentSize().width * p.scale;
            // The ink width may differ from the label's measured width in pixels by 10 % plus two
            // points.
            EXPECT_NEAR(textInk.box.x1 - textInk.box.x0, textWidth, textWidth * 0.1 + 2 * p.scale);

            std::vector<Rgb255> iconPixels;
            const auto r = testsupport::pixelsOf(*img, icon);
            // Every third pixel in each direction is enough to tell the icons apart while keeping
            // the samples small.
            for (int y = r.y0; y < r.y1; y += 3)
                for (int x = r.x0; x < r.x1; x += 3)
                    iconPixels.push_back(testsupport::rgbAt(*img, x, y));
            icons.push_back(std::move(iconPixels));
        }
        // the three looks show three different icons
        auto same = [](const std::vector<Rgb255>& a, const std::vector<Rgb255>& b) {
            // The four-iterator std::equal is false for unequal lengths; otherwise every pair must
            // be near within 2.
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](Rgb255 x, Rgb255 y) { return testsupport::near(x, y, 2); });
        };
        ASSERT_EQ(icons.size(), 3u);
        EXPECT_FALSE(same(icons[0], icons[1]));
        EXPECT_FALSE(same(icons[0], icons[2]));
        EXPECT_FALSE(same(icons[1], icons[2]));
    }
}

} // namespace
