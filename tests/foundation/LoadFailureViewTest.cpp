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

namespace {

class Placeholders : public FoundationTest {
protected:
    void useProfile(const std::string& mode)
    {
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named(mode));
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>();
    }
};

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
    auto view = std::make_shared<OVLoadDataFailView>();
    const auto noNetwork = ui::Image::named("noNetwork");
    const auto failIcon = ui::Image::named("failIcon");
    ASSERT_TRUE(noNetwork && failIcon);
    // the look at construction, before any style is set
    EXPECT_EQ(view->imageView->image(), noNetwork);
    EXPECT_EQ(view->titleLabel->text(), "无网络连接，请点击屏幕重试");
    EXPECT_EQ(view->backgroundColor(), ui::Color::white());
    EXPECT_EQ(view->titleLabel->textColor(), ui::Color::rgba255(159, 159, 159));
    EXPECT_EQ(view->titleLabel->textAlignment(), ui::TextAlignment::Center);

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
    EXPECT_EQ(waiting->loadingimageview->image(), ui::Image::named("loadIcon"));
    EXPECT_EQ(waiting->loadingLabel->text(), "加载中...");
    EXPECT_EQ(waiting->backgroundColor(), ui::Color::white());
}

TEST_F(Placeholders, SizesFollowTheScreen)
{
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
        const ui::Rect screen(0, 0, p.pointWidth, p.pointHeight);
        auto fail = std::make_shared<OVLoadDataFailView>(screen);
        auto waiting = std::make_shared<OVWaitingView>(screen);
        fail->layoutIfNeeded();
        waiting->layoutIfNeeded();
        EXPECT_EQ(fail->titleLabel->font().pointSize(), c.failFont);
        EXPECT_EQ(waiting->loadingLabel->font().pointSize(), c.waitingFont);

        const double icon = OrvelLayoutSize::sizeForKey("Common_load_icon_size");
        const double gap = OrvelLayoutSize::sizeForKey("Common_load_title_top");
        ASSERT_GT(icon, 0);
        struct {
            ui::View* root;
            ui::View* image;
            ui::View* text;
        } views[] = {{fail.get(), fail->imageView.get(), fail->titleLabel.get()},
                     {waiting.get(), waiting->loadingimageview.get(), waiting->loadingLabel.get()}};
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
        host = std::make_unique<ui::HeadlessHost>(*base::DeviceProfile::named("750x1334"));
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>();
        view = std::make_shared<OVLoadDataFailView>();
        host->setRootView(view);
        host->settle();
    }
    void TearDown() override
    {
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
    host->tap(points[0]);
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(delegate->last, view.get());
    // a double tap is one retry
    host->advance(1);
    host->doubleTap(points[1]);
    EXPECT_EQ(delegate->calls, 2);
    host->advance(1);
    host->tap(points[2]);
    EXPECT_EQ(delegate->calls, 3);
    // the view stays up: its owner hides it when the load succeeds
    EXPECT_FALSE(view->isHidden());
}

TEST_F(FailViewTaps, TapsThatReachNoOne)
{
    // no delegate, one that does not answer, one that went away: nothing happens
    host->tap(points[0]);
    auto silent = std::make_shared<SilentDelegate>();
    view->loadFailDelegate = silent;
    host->advance(1);
    host->tap(points[0]);
    {
        auto gone = std::make_shared<CountingDelegate>();
        view->loadFailDelegate = gone;
    }
    host->advance(1);
    host->tap(points[0]);

    // without the tap gesture, taps no longer retry, delegate or not
    auto delegate = std::make_shared<CountingDelegate>();
    view->loadFailDelegate = delegate;
    view->removeFailViewTapGesture();
    for (auto p : points) {
        host->advance(1);
        host->tap(p);
    }
    EXPECT_EQ(delegate->calls, 0);
    EXPECT_TRUE(view->gestureRecognizers().empty());
}

TEST_F(Placeholders, Snapshots)
{
    const std::string dir = LANYU_SNAPSHOT_DIR;
    std::filesystem::create_directories(dir);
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
            const char* name;
        } shots[] = {
            {noNetwork.get(), "load-fail-no-network"}, {failed.get(), "load-fail-failed"}, {waiting.get(), "waiting"}};
        for (auto s : shots) {
            s.view->layoutIfNeeded();
            const std::string path = dir + "/" + s.name + "-" + mode + ".png";
            EXPECT_TRUE(ui::snapshot(*s.view, path, p.scale)) << path;
            auto img = ui::Image::fromFile(path);
            ASSERT_TRUE(img) << path;
            EXPECT_EQ(img->pixelWidth(), p.pixelWidth) << path;
            EXPECT_EQ(img->pixelHeight(), p.pixelHeight) << path;
        }
    }
}

} // namespace
