// ui-gallery --out DIR: renders a page of sample views (labels, buttons in each state,
// images in each content mode, rounded and bordered views) for every device profile,
// one PNG each, for people to look at.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tools/ui-gallery/ControllerPages.h"
#include "tools/ui-gallery/ListPages.h"

using namespace ui;

namespace {

// These colours repeat the ones in the other gallery files.
const Color kMainInk = Color::rgb(0x262626);
const Color kMainGrey = Color::rgb(0x999999);
const Color kMainRed = Color::rgb(0xF54343);
const Color kMainLine = Color::rgb(0xDBDBDB);

// A sample picture: a sky gradient with a sun, 160 × 90 points at scale 2.
std::shared_ptr<Image> samplePicture()
{
    int w = 320, h = 180;
    auto img = Image::create(w, h, 2);
    uint32_t* px = img->mutableData();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // t runs from 0 at the top row to just under 1 at the bottom. Red rises from 40 to
            // about 100 and green from 120 to about 200, while blue stays at 230.
            double t = static_cast<double>(y) / h;
            int r = static_cast<int>(40 + 60 * t), g = static_cast<int>(120 + 80 * t), b = 230;
            // The sun is a disc of radius 30 pixels centred at (230, 60). The ground test comes
            // after it, so for y > 140 the ground colour wins.
            double dx = x - 230, dy = y - 60;
            if (dx * dx + dy * dy < 30 * 30)
                r = 255, g = 200, b = 40;
            if (y > 140)
                r = 60, g = 150, b = 70;
            // The alpha is fully set in the top byte, with red, green and blue below it; the sun
            // colour packs to 0xFFFFC828.
            px[y * w + x] = 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
        }
    }
    return img;
}

// Defaults to a single line with tail truncation.
std::shared_ptr<Label> mainLabel(const Rect& frame, const std::string& text, const Font& font, const Color& color,
                                 int lines = 1, LineBreakMode mode = LineBreakMode::TruncateTail)
{
    auto l = View::make<Label>(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setNumberOfLines(lines);
    l->setLineBreakMode(mode);
    l->setText(text);
    return l;
}

// Adds a centred, 14-point-tall grey caption under a sample and returns it.
std::shared_ptr<Label> caption(View& parent, double x, double y, double w, const std::string& text)
{
    auto l = mainLabel(Rect(x, y, w, 14), text, Font::system(10), kMainGrey);
    l->setTextAlignment(TextAlignment::Center);
    parent.addSubview(l);
    return l;
}

// Draws a section title and a hairline at y + 22, then returns y + 28 as the next free line.
double section(View& page, double y, double width, const std::string& title)
{
    page.addSubview(mainLabel(Rect(12, y, width - 24, 20), title, Font::systemMedium(14), kMainInk));
    auto line = View::make(Rect(12, y + 22, width - 24, 0.5));
    line->setBackgroundColor(kMainLine);
    page.addSubview(line);
    return y + 28;
}

std::shared_ptr<Window> buildPage(const base::DeviceProfile& profile)
{
    double W = profile.pointWidth;
    auto window = View::make<Window>(Rect(0, 0, W, profile.pointHeight));
    window->setBackgroundColor(Color::white());
    // The page starts 20 points down, under a white strip at the top of the window.
    auto page = View::make(Rect(0, 20, W, profile.pointHeight - 20));
    page->setBackgroundColor(Color::rgb(0xF7F7F7));
    window->addSubview(page);
    // An empty pixel mode is shown as "none", the same name the file uses.
    const std::string mode = profile.pixelMode.empty() ? "none" : profile.pixelMode;

    // y is a running cursor: each block adds its own height, and section() moves it past each
    // heading.
    double y = 6;
    page->addSubview(
        mainLabel(Rect(12, y, W - 24, 24), "澜屿视频 · 界面样例 (" + mode + ")", Font::systemMedium(17), kMainInk));
    y += 30;

    // Labels
    y = section(*page, y, W, "文字");
    page->addSubview(mainLabel(Rect(12, y, W - 24, 18),
                               "单行截断：新闻资讯与娱乐视频的每日精选，一条一条看下去也看不完的内容", Font::system(14),
                               kMainInk));
    y += 20;
    page->addSubview(
        mainLabel(Rect(12, y, W - 24, 42),
                  "两行截断：频道里的长标题会在第二行末尾用省略号收起，保证列表的行高整齐一致，不会挤压图片和按钮",
                  Font::system(14), kMainInk, 2));
    y += 44;
    page->addSubview(mainLabel(Rect(12, y, W - 24, 18),
                               "Latin text truncates at the tail when it runs out of room on one line",
                               Font::named("AvenirNext-Medium", 14), kMainInk));
    y += 20;
    {
        AttributedString s("验证码已发送到: 13800138000");
        s.setColor({8, 12}, kMainRed);
        ParagraphStyle p;
        p.alignment = TextAlignment::Center;
        // The centred paragraph style spans the whole string, from 0 to its length, while only the
        // given range is red.
        s.setParagraphStyle({0, s.length()}, p);
        auto l = View::make<Label>(Rect(12, y, W - 24, 18));
        l->setFont(Font::system(13));
        l->setTextColor(kMainInk);
        l->setAttributedText(s);
        page->addSubview(l);
    }
    y += 20;
    {
        auto banner = View::make(Rect(12, y, W - 24, 26));
        banner->setBackgroundColor(Color::rgb(0x333333));
        banner->setCornerRadius(4);
        auto l =
            mainLabel(Rect(0, 0, W - 24, 26), "当前网络缓慢，建议切换至低清晰度观看", Font::system(13), Color::white());
        l->setTextAlignment(TextAlignment::Center);
        l->setTextShadowColor(Color::black().withAlpha(0.8));
        l->setTextShadowOffset({0, 0.5});
        banner->addSubview(l);
        page->addSubview(banner);
    }
    y += 32;

    // Buttons in each state
    y = section(*page, y, W, "按钮");
    {
        struct St {
            unsigned state;
            const char* name;
        } states[] = {{ControlStateNormal, "normal"},
                      {ControlStateHighlighted, "highlighted"},
                      {ControlStateSelected, "selected"},
                      {ControlStateDisabled, "disabled"}};
        // Four buttons and three 8-point gaps fit inside 12-point margins; W = 375 gives 81.75
        // each.
        double bw = (W - 24 - 3 * 8) / 4;
        auto icon = Image::named("home_wemedia_default");
        for (int i = 0; i < 4; ++i) {
            double x = 12 + i * (bw + 8);
            auto b = View::make<Button>(Rect(x, y, bw, 30));
            b->titleLabel()->setFont(Font::system(12));
            b->setTitle("订阅");
            b->setTitle("已订阅", ControlStateSelected);
            b->setTitleColor(Color::white());
            b->setTitleColor(kMainGrey, ControlStateSelected);
            b->setBackgroundImage(Image::fromColor(kMainRed));
            b->setBackgroundImage(Image::fromColor(Color::rgb(0xEEEEEE)), ControlStateSelected);
            b->setImage(icon ? icon : nullptr);
            b->setImageEdgeInsets({7, 0, 7, 4});
            b->setCornerRadius(15);
            b->setClipsToBounds(true);
            // Each button takes its state from the bits of its entry. The normal entry sets none,
            // so that button is enabled, unselected and not highlighted.
            b->setEnabled(!(states[i].state & ControlStateDisabled));
            b->setSelected(states[i].state & ControlStateSelected);
            b->setHighlighted(states[i].state & ControlStateHighlighted);
            page->addSubview(b);
            caption(*page, x, y + 32, bw, states[i].name);
        }
    }
    y += 52;

    // Images in each content mode
    y = section(*page, y, W, "图片");
    {
        auto pic = samplePicture();
        struct M {
            ContentMode mode;
            const char* name;
        } modes[] = {{ContentMode::ScaleToFill, "scale to fill"},
                     {ContentMode::ScaleAspectFit, "aspect fit"},
                     {ContentMode::ScaleAspectFill, "aspect fill"},
                     {ContentMode::Center, "centre"}};
        double iw = (W - 24 - 3 * 8) / 4;
        for (int i = 0; i < 4; ++i) {
            double x = 12 + i * (iw + 8);
            auto iv = View::make<ImageView>(Rect(x, y, iw, iw * 0.8));
            // Only the centre mode uses the named image instead of the generated picture.
            iv->setImage(modes[i].mode == ContentMode::Center ? Image::named("home_normal_default") : pic);
            iv->setContentMode(modes[i].mode);
            iv->setBackgroundColor(Color::rgb(0xE6E6E6));
            iv->setClipsToBounds(true);
            iv->setBorderWidth(0.5);
            iv->setBorderColor(kMainLine);
            page->addSubview(iv);
            caption(*page, x, y + iw * 0.8 + 2, iw, modes[i].name);
        }
        // Moves past the images, then the 2-point gap, the 14-point caption and 6 points of space.
        y += iw * 0.8 + 22;
    }

    // Rounded, bordered, shadowed and blurred views
    y = section(*page, y, W, "圆角与边框");
    {
        double s = 46;
        auto avatar = View::make<ImageView>(Rect(12, y, s, s));
        avatar->setImage(Image::named("home_wemedia_default"));
        // A radius of half the side, plus clipping, makes the square avatar a circle.
        avatar->setCornerRadius(s / 2);
        avatar->setClipsToBounds(true);
        page->addSubview(avatar);

        auto tag = mainLabel(Rect(70, y + 4, 34, 16), "直播", Font::system(10), kMainRed);
        tag->setTextAlignment(TextAlignment::Center);
        tag->setBorderWidth(0.5);
        tag->setBorderColor(kMainRed);
        tag->setCornerRadius(2);
        page->addSubview(tag);

        auto field = mainLabel(Rect(70, y + 24, 90, 22), " 写评论...", Font::system(11), kMainGrey);
        field->setBackgroundColor(Color::white());
        field->setBorderWidth(0.5);
        field->setBorderColor(Color::rgba255(219, 219, 219));
        field->setCornerRadius(5);
        page->addSubview(field);

        // The card runs from x = 172 to W - 82, which leaves 10 points before the blurred image at
        // W - 72.
        auto card = View::make(Rect(172, y, W - 184 - 70, s));
        card->setBackgroundColor(Color::white());
        card->setCornerRadius(8);
        card->setShadowColor(Color::black());
        card->setShadowOpacity(0.3);
        card->setShadowOffset({0, 2});
        card->setShadowRadius(4);
        card->addSubview(mainLabel(Rect(8, 0, card->bounds().width() - 16, s), "阴影卡片", Font::system(12), kMainInk));
        page->addSubview(card);

        auto blurred = View::make<ImageView>(Rect(W - 12 - 60, y, 60, s));
        blurred->setImage(samplePicture()->blurredWithLight(0.1, 8, 1.8));
        blurred->setContentMode(ContentMode::ScaleAspectFill);
        blurred->setClipsToBounds(true);
        blurred->setCornerRadius(4);
        page->addSubview(blurred);
        caption(*page, W - 12 - 60, y + s + 2, 60, "blur");
        y += s + 20;
    }
    // A short screen scrolls this page: the picture then shows the whole page, longer
    // than the screen, rather than cutting the last row.
    if (20 + y > profile.pointHeight) {
        // The window and the page both grow to the content height, so the snapshot includes the
        // last row.
        window->setFrame(Rect(0, 0, W, 20 + y));
        page->setFrame(Rect(0, 20, W, y));
    }
    return window;
}

} // namespace

// Sanitizer builds: the font and drawing libraries keep process-wide caches.
extern "C" const char* __lsan_default_suppressions()
{
    // Each newline-separated entry suppresses leak reports whose stack passes through the named
    // library.
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\nleak:librsvg\n"
           "leak:libcairo\n";
}

int main(int argc, char** argv)
{
    std::string out = ".";
    // Accepts "--out DIR" or "--out=DIR"; a later one replaces an earlier one. Any other argument,
    // or a trailing "--out" with no value, prints the usage and exits with 2.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a.rfind("--out=", 0) == 0)
            out = a.substr(6);
        else {
            std::fprintf(stderr, "usage: ui-gallery --out DIR\n");
            return 2;
        }
    }
    std::error_code ec;
    // A failure to create the directory is ignored here. It shows up later as files that cannot be
    // written.
    std::filesystem::create_directories(out, ec);
    int failures = 0;
    for (const auto& profile : base::DeviceProfile::all()) {
        // The current profile and the main screen are set before anything is built, so every page
        // uses this profile's size and scale.
        base::DeviceProfile::setCurrent(profile);
        Screen::main().setProfile(profile);
        auto window = buildPage(profile);
        // The same mode name is passed on to the controller pages, so all of a profile's files
        // share the suffix.
        std::string name = profile.pixelMode.empty() ? "none" : profile.pixelMode;
        std::string path = out + "/gallery-" + name + ".png";
        if (snapshot(*window, path, profile.scale)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "ui-gallery: cannot write %s\n", path.c_str());
            ++failures;
        }
        // the lists page and the paged container
        const std::pair<const char*, std::shared_ptr<Window> (*)(const base::DeviceProfile&)> more[] = {
            {"lists", gallery::buildListPage}, {"pager", gallery::buildPagerPage}};
        for (const auto& [page, build] : more) {
            std::string file = out + "/gallery-" + page + "-" + name + ".png";
            // The window returned by build is a temporary. It lives until the snapshot call
            // finishes.
            if (snapshot(*build(profile), file, profile.scale)) {
                std::printf("%s\n", file.c_str());
            } else {
                std::fprintf(stderr, "ui-gallery: cannot write %s\n", file.c_str());
                ++failures;
            }
        }
        // navigation, tabs, an alert and a form with the keyboard up
        failures += gallery::writeControllerPages(profile, out, name);
    }
    // Exits with 1 if any file in any profile could not be written, otherwise 0.
    return failures ? 1 : 0;
}
