/*
 * Renders four screens built from view controllers into PNG files, once for each device profile.
 * Each Page pairs a name with a build callback. The callback installs a root controller in a fresh
 * HeadlessHost's window and drives it: it pushes a screen, picks a tab, shows an alert or types
 * into a field. writeControllerPages then advances the host, renders the screen and writes the
 * file. Before the next page it resets the shared editing, keyboard, alert, banner, screen and
 * run-loop state. A manual clock is installed for the whole run, and the previous clock is
 * restored before returning.
 */
#include "tools/ui-gallery/ControllerPages.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ResponderEditing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace gallery {

namespace {

const Color kInk = Color::rgb(0x262626);
const Color kGrey = Color::rgb(0x999999);
const Color kRed = Color::rgb(0xF54343);
const Color kLine = Color::rgb(0xE2E2E2);
const Color kBarGrey = Color::rgba255(249, 249, 249);
const Color kBarInk = Color::rgba255(54, 54, 54);

const char* kRows[] = {
    "清晨的海边小镇，渔船一艘接一艘地回港",   "城市夜跑路线推荐：五条沿江步道",
    "新晋导演谈短片创作：一分钟也能讲好故事", "高原上的天文台，夜空清澈得像一块玻璃",
    "老街里的手艺人，三代人守着一间木器铺",   "春季赏花地图出炉，这些公园不用门票",
    "十分钟学会家常红烧肉，肥而不腻",         "无人机航拍：云海之上的古村落",
};

// The five tab icons, drawn as simple figures.
class TabIcon : public View {
public:
    // The frame is a fixed 25 by 25 point box, and every coordinate in draw is given in that box.
    TabIcon(int kind, Color color)
        : View(Rect(0, 0, 25, 25))
        , m_kind(kind)
        , m_color(color)
    {
        // The figures are only stroked, so the view is marked not opaque and the rest of the box
        // is not claimed as painted.
        setOpaque(false);
    }
    void draw(GraphicsContext& ctx, const Rect&) override
    {
        // Every figure is stroked at the same 2-point width.
        double w = 2;
        // Kinds 0 to 3 pick a figure; any other value, including negatives, falls to the default
        // figure.
        switch (m_kind) {
        case 0: { // home
            Path p;
            p.moveTo({3, 12});
            p.lineTo({12.5, 3});
            p.lineTo({22, 12});
            // moveTo starts a second subpath, so the roof and the walls stay separate strokes
            // instead of one joined line.
            p.moveTo({6, 10});
            p.lineTo({6, 22});
            p.lineTo({19, 22});
            p.lineTo({19, 10});
            ctx.strokePath(p, m_color, w, true);
            break;
        }
        case 1: // news
            ctx.strokeRoundedRect(Rect(4, 3, 17, 19), 2, m_color, w);
            ctx.drawLine({8, 9}, {17, 9}, m_color, w);
            ctx.drawLine({8, 13}, {17, 13}, m_color, w);
            ctx.drawLine({8, 17}, {14, 17}, m_color, w);
            break;
        case 2: { // live
            ctx.strokeRoundedRect(Rect(3, 7, 19, 14), 2, m_color, w);
            Path p;
            p.moveTo({8, 3});
            p.lineTo({12.5, 7});
            p.lineTo({17, 3});
            ctx.strokePath(p, m_color, w, true);
            break;
        }
        case 3: { // subscribe
            Path p;
            for (int i = 0; i < 10; ++i) {
                // The ten points alternate between radius 10 and 4.5, 36 degrees apart, starting
                // at -pi/2, which points up. For example, i = 0 gives (12.5, 3) and i = 1 gives
                // about (15.15, 9.36).
                double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5, r = i % 2 ? 4.5 : 10;
                Point q{12.5 + r * std::cos(a), 13 + r * std::sin(a)};
                if (i == 0)
                    p.moveTo(q);
                else
                    p.lineTo(q);
            }
            // Closing joins the last inner point back to the top point.
            p.close();
            ctx.strokePath(p, m_color, w, true);
            break;
        }
        default: // mine
            ctx.strokeEllipse(Rect(8, 3, 9, 9), m_color, w);
            Path p;
            p.moveTo({4, 22});
            // The control points at y = 14 pull the curve from (4, 22) to (21, 22) upward, into a
            // shoulder arc under the head circle.
            p.curveTo({4, 14}, {21, 14}, {21, 22});
            ctx.strokePath(p, m_color, w, true);
            break;
        }
    }

private:
    int m_kind;
    Color m_color;
};

// The throwaway view is rasterised at whatever scale Screen::main() holds at call time, so icons
// follow the profile set before the tabs are built.
std::shared_ptr<Image> tabIcon(int kind, Color color)
{
    auto v = std::make_shared<TabIcon>(kind, color);
    return Renderer::renderToImage(*v, Screen::main().scale());
}

std::shared_ptr<Label> label(const Rect& f, const std::string& text, const Font& font, const Color& color,
                             int lines = 1)
{
    auto l = std::make_shared<Label>(f);
    l->setFont(font);
    l->setTextColor(color);
    l->setNumberOfLines(lines);
    l->setText(text);
    return l;
}

// A plain list of feed rows, laid out by frame.
class ListScreen : public ViewController {
public:
    // first rotates through the eight titles, so each tab's list starts on a different row;
    // tabRoot passes the tab index.
    explicit ListScreen(std::string title, int first = 0)
        : m_first(first)
    {
        setTitle(title);
        setEdgesForExtendedLayout(RectEdgeNone);
    }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::white());
        double W = view()->bounds().width();
        // Seven rows are placed 76 points apart. For row 2, y = 152, the picture sits at 162, the
        // count label at 208 and the hairline at 227.5.
        for (int i = 0; i < 7; ++i) {
            double y = i * 76.0;
            auto pic = std::make_shared<View>(Rect(12, y + 10, 96, 56));
            pic->setBackgroundColor(Color::rgb(i % 2 ? 0x8FB8DE : 0xE8B07A));
            pic->setCornerRadius(3);
            view()->addSubview(pic);
            view()->addSubview(
                label(Rect(118, y + 8, W - 130, 44), kRows[(i + m_first) % 8], Font::system(15), kInk, 2));
            // The play count rises by 37 per row: 1200, 1237, 1274, and so on.
            view()->addSubview(label(Rect(118, y + 56, W - 130, 14), std::to_string(1200 + 37 * i) + "次播放",
                                     Font::system(11), kGrey));
            // The hairline sits in the last half point of the 76-point row and runs from x = 12 to
            // the right edge.
            auto line = std::make_shared<View>(Rect(12, y + 75.5, W - 12, 0.5));
            line->setBackgroundColor(kLine);
            view()->addSubview(line);
        }
    }

private:
    int m_first;
};

// A video detail screen pushed over a list.
class DetailScreen : public ViewController {
public:
    DetailScreen()
    {
        setTitle("视频详情");
        setEdgesForExtendedLayout(RectEdgeNone);
    }
    void viewDidLoad() override
    {
        auto v = view();
        v->setBackgroundColor(Color::rgb(0xF2F2F2));
        double W = v->bounds().width();
        // The player is 16:9 of the view's width, rounded; for W = 375 that is 210.9375, rounded
        // to 211.
        auto player = std::make_shared<View>(Rect(0, 0, W, std::round(W * 9 / 16)));
        player->setBackgroundColor(Color::rgb(0x1C1C1C));
        v->addSubview(player);
        auto play = label(Rect(0, 0, W, player->bounds().height()), "▶", Font::system(40), Color::white());
        play->setTextAlignment(TextAlignment::Center);
        player->addSubview(play);
        double y = player->frame().maxY() + 12;
        v->addSubview(label(Rect(12, y, W - 24, 44), kRows[2], Font::systemMedium(17), kInk, 2));
        y += 50;
        v->addSubview(label(Rect(12, y, W - 24, 16), "2小时前 · 3.2万次播放", Font::system(12), kGrey));
    }
};

class FormScreen : public ViewController {
public:
    // The fields are public so the form page can focus account after loading. They stay null until
    // viewDidLoad has run.
    std::shared_ptr<TextField> account, password;
    FormScreen()
    {
        setTitle("登录");
        setEdgesForExtendedLayout(RectEdgeNone);
    }
    void viewDidLoad() override
    {
        auto v = view();
        v->setBackgroundColor(Color::rgb(0xF5F5F5));
        double W = v->bounds().width();
        // The lambda captures v and W by reference. This only holds because it is called inside
        // viewDidLoad. Each row gets a white band, a field inset by 15 with its caption as the
        // left view, and a hairline at y + 47.5.
        auto row = [&](double y, const std::string& title, const std::string& placeholder) {
            auto bg = std::make_shared<View>(Rect(0, y, W, 48));
            bg->setBackgroundColor(Color::white());
            v->addSubview(bg);
            auto field = std::make_shared<TextField>(Rect(15, y, W - 30, 48));
            auto caption = label(Rect(0, 0, 64, 48), title, Font::system(15), kInk);
            field->setLeftView(caption);
            field->setLeftViewMode(TextFieldViewMode::Always);
            field->setPlaceholder(placeholder);
            field->setFont(Font::system(15));
            field->setClearButtonMode(TextFieldViewMode::WhileEditing);
            field->setReturnKeyType(ReturnKeyType::Done);
            v->addSubview(field);
            auto line = std::make_shared<View>(Rect(15, y + 47.5, W - 15, 0.5));
            line->setBackgroundColor(kLine);
            v->addSubview(line);
            return field;
        };
        // The rows start at 20 and 68, exactly 48 apart, so the second white band meets the first.
        account = row(20, "账号", "请输入手机号");
        account->setKeyboardType(KeyboardType::ASCIICapable);
        password = row(68, "密码", "请输入密码");
        password->setSecureTextEntry(true);
        // The preset text gives the secure field something to show masked in the picture.
        password->setText("lanyu2017");
        auto login = std::make_shared<Button>(Rect(15, 146, W - 30, 44));
        login->setTitle("登录");
        login->setTitleColor(Color::white());
        login->setBackgroundImage(Image::fromColor(kRed));
        login->setCornerRadius(4);
        // Clipping makes the corner radius also cut the solid-colour background image.
        login->setClipsToBounds(true);
        v->addSubview(login);
        auto forgot = label(Rect(15, 200, W - 30, 16), "忘记密码？", Font::system(13), kGrey);
        forgot->setTextAlignment(TextAlignment::Right);
        v->addSubview(forgot);
    }
};

// The bar is made opaque, in light grey, with dark ink for both bar items and title text. Every
// controller page uses this styling.
std::shared_ptr<NavigationController> styledNavigation(const std::shared_ptr<ViewController>& root)
{
    auto nav = std::make_shared<NavigationController>(root);
    auto bar = nav->navigationBar();
    bar->setBarTintColor(kBarGrey);
    bar->setTranslucent(false);
    bar->setTintColor(kBarInk);
    TextAttributes title;
    title.color = kBarInk;
    bar->setTitleTextAttributes(title);
    return nav;
}

// Builds five tabs, each a styled navigation controller over a ListScreen rotated by its index,
// with grey and red icon images. When homeOut is non-null, it receives the first tab's navigation
// controller.
std::shared_ptr<TabBarController> tabRoot(std::shared_ptr<NavigationController>* homeOut)
{
    auto tab = std::make_shared<TabBarController>();
    const char* titles[] = {"首页", "新闻", "直播", "订阅", "我的"};
    std::vector<std::shared_ptr<ViewController>> tabs;
    for (int i = 0; i < 5; ++i) {
        auto nav = styledNavigation(std::make_shared<ListScreen>(titles[i], i));
        nav->tabBarItem()->setTitle(titles[i]);
        nav->tabBarItem()->setImage(tabIcon(i, Color::rgba255(146, 146, 146)));
        nav->tabBarItem()->setSelectedImage(tabIcon(i, kRed));
        tabs.push_back(nav);
        if (i == 0 && homeOut)
            *homeOut = nav;
    }
    tab->setViewControllers(tabs);
    tab->tabBar()->setTintColor(kRed);
    tab->tabBar()->setTranslucent(false);
    tab->tabBar()->setBarTintColor(Color::white());
    return tab;
}

struct Page {
    const char* name;
    std::function<void(HeadlessHost&)> build;
};

} // namespace

// The manual clock is swapped in before any page is built, and restored only after the loop.
int writeControllerPages(const base::DeviceProfile& profile, const std::string& dir, const std::string& mode)
{
    // the pages settle on a manual clock, so their animations end at once
    auto previous = base::Clock::currentShared();
    base::Clock::setCurrent(std::make_shared<base::ManualClock>());
    const Page pages[] = {
        {"navigation",
         [](HeadlessHost& host) {
             // tabRoot fills home with the first tab's stack, so the detail screen is pushed onto
             // the home tab.
             std::shared_ptr<NavigationController> home;
             host.window()->setRootViewController(tabRoot(&home));
             auto detail = std::make_shared<DetailScreen>();
             auto share = BarButtonItem::withTitle("分享");
             detail->navigationItem()->setRightBarButtonItem(share);
             // The push starts animated. The host.advance(1) in the loop runs it on the manual
             // clock before the render.
             home->pushViewController(detail, true);
         }},
        {"tabs",
         [](HeadlessHost& host) {
             auto tab = tabRoot(nullptr);
             host.window()->setRootViewController(tab);
             // Selects the second tab and puts a badge on the fourth tab item.
             tab->setSelectedIndex(1);
             tab->tabBar()->items()[3]->setBadgeValue("3");
             // The tab switch is settled before the banner is shown.
             host.settle();
             TopMessage::show("您正在使用运营商网络");
         }},
        {"alert",
         [](HeadlessHost& host) {
             host.window()->setRootViewController(styledNavigation(std::make_shared<ListScreen>("我的缓存", 3)));
             host.settle();
             // The alert has an empty title, a message and two buttons.
             auto alert = AlertView::make("", "确定要清空全部缓存吗？", {}, std::nullopt, {"取消", "清空"});
             alert->show();
         }},
        {"form",
         [](HeadlessHost& host) {
             auto form = std::make_shared<FormScreen>();
             host.window()->setRootViewController(styledNavigation(form));
             host.settle();
             // account only exists once viewDidLoad has run; the settle before this line lets the
             // form load before the field takes focus.
             form->account->becomeFirstResponder();
             // The keystrokes go to the focused account field, so the keyboard is up in the
             // picture.
             host.typeText("1380013");
         }},
    };
    int failures = 0;
    for (const auto& page : pages) {
        {
            HeadlessHost host(profile);
            host.window()->setBackgroundColor(Color::white());
            page.build(host);
            host.advance(1);
            // The result can be null; that counts as a failure, just like a failed write.
            auto image = HeadlessHost::renderScreen(profile.scale);
            // For dir "out", page "tabs" and mode "none", the path is out/gallery-tabs-none.png.
            std::string path = dir + "/gallery-" + page.name + "-" + mode + ".png";
            if (image && image->writePng(path)) {
                std::printf("%s\n", path.c_str());
            } else {
                std::fprintf(stderr, "ui-gallery: cannot write %s\n", path.c_str());
                ++failures;
            }
            // These shared singletons outlive the host, so each is reset here so the next page
            // does not inherit focus, a keyboard, an alert or a banner.
            endEditingEverywhere(true);
            Keyboard::shared().reset();
            alertwindow::reset();
            TopMessage::reset();
        }
        Screen::main().reset();
        base::RunLoop::main().reset();
    }
    base::Clock::setCurrent(previous);
    // Returns 0 when every page was written.
    return failures;
}

} // namespace gallery
