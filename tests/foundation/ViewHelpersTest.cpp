/*
 * Tests the shared view helpers: tag and live-status labels, text measuring and system fonts,
 * alerts chosen by tag, hex colours, image blur, mask fades and small string and array utilities.
 * The fixture installs a fixed text measurer, so every size below follows from character counts
 * and font size. Several tests change the current device profile, which is global state, and later
 * measurements in the same test run under the last profile set. `setAlertMaker` replaces how
 * alerts are built until it is passed nullptr, so the test that sets it restores it before ending.
 */
#include "app/foundation/AlertViewDelegate.h"
#include "platform/base/Json.h"
#include "app/foundation/ArraySlice.h"
#include "app/foundation/ColorUtil.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ImageBoxBlur.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/StringURL.h"
#include "app/foundation/StringUtil.h"
#include "app/foundation/StringVQValid.h"
#include "app/foundation/ViewAlterFrame.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "tests/foundation/FoundationTest.h"

#include <cmath>

namespace {

// The scoped measurer stays in place for the whole of each test, so the widths asserted in every
// test depend on it.
class ViewHelpers : public FoundationTest {
protected:
    // Each character half the font size wide, lines 1.2 × the size high.
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
};

// Checks red, green and blue on a 0–255 scale but alpha on 0–1. `ASSERT_TRUE` returns early on an
// empty optional, so the later lines never dereference it.
void expectColor(const std::optional<ui::Color>& c, double r, double g, double b, double a, const std::string& what)
{
    ASSERT_TRUE(c) << what;
    EXPECT_NEAR(c->r * 255, r, 1e-6) << what;
    EXPECT_NEAR(c->g * 255, g, 1e-6) << what;
    EXPECT_NEAR(c->b * 255, b, 1e-6) << what;
    EXPECT_NEAR(c->a, a, 1e-6) << what;
}

TEST_F(ViewHelpers, TagLabelsByContentKind)
{
    // For "vrvideo" the result depends on `showType`: "normal" gives "VR" and "vr" hides the
    // label. A kind that is not listed, such as "video", also hides it.
    struct {
        const char* kind;
        const char* showType;
        const char* text;
        bool hidden;
    } cases[] = {
        {"live", "", "直播", false},   {"liveroom", "", "直播", false}, {"cmpptopic", "", "专辑", false},
        {"lianbo", "", "专辑", false}, {"focus", "", "专辑", false},    {"vrvideo", "normal", "VR", false},
        {"vrlive", "", "VR", false},   {"vrvideo", "vr", "", true},     {"video", "", "", true},
    };
    for (auto c : cases) {
        auto label = std::make_shared<ui::Label>();
        // The helper returns the label it was given, so calls can be chained.
        EXPECT_EQ(GeneralUtils::commonSetTagLabel(label, std::string(c.kind), c.showType), label);
        EXPECT_EQ(label->text(), c.text) << c.kind;
        EXPECT_EQ(label->isHidden(), c.hidden) << c.kind;
    }
    // Setting a text leaves a hidden label hidden.
    auto hidden = std::make_shared<ui::Label>();
    hidden->setHidden(true);
    GeneralUtils::commonSetTagLabel(hidden, std::string("live"), "");
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->text(), "直播");
}

TEST_F(ViewHelpers, LiveStatusTags)
{
    struct {
        const char* status;
        const char* text;
        bool hidden;
        int color, background;
    } cases[] = {{"0", "预告", false, 0x262626, 0xE2E2E2},
                 {"1", "直播中", false, 0xFFFFFF, 0xF54343},
                 {"2", "回顾", false, 0x999999, 0xE2E2E2},
                 {"3", "", true, -1, -1}};
    for (auto c : cases) {
        auto label = std::make_shared<ui::Label>();
        // Each label starts in the opposite of its expected hidden state, so the helper must set
        // visibility in both directions to pass.
        label->setHidden(c.hidden ? false : true);
        GeneralUtils::commonSetLiveTagLabel(label, c.status);
        EXPECT_EQ(label->text(), c.text) << c.status;
        EXPECT_EQ(label->isHidden(), c.hidden) << c.status;
        // A colour of -1 marks the hidden case, where the colours are not checked.
        if (c.color >= 0) {
            EXPECT_EQ(label->textColor(), ui::Color::rgb(static_cast<uint32_t>(c.color))) << c.status;
            EXPECT_EQ(label->backgroundColor(), ui::Color::rgb(static_cast<uint32_t>(c.background))) << c.status;
        }
    }
}

TEST_F(ViewHelpers, MeasurementAndFonts)
{
    ui::Font font = ui::Font::system(10);
    // Without a font the size is empty.
    EXPECT_EQ(GeneralUtils::getTextSizeWithFont(std::nullopt, 100, 100, "ab ab"), ui::Size{});
    // Five characters at 5 points each give 25 wide; one line at 10 × 1.2 gives 12 high.
    EXPECT_EQ(GeneralUtils::getTextSizeWithFont(font, 100, 100, "ab ab"), (ui::Size{25, 12}));
    EXPECT_DOUBLE_EQ(GeneralUtils::autoSaleLabelHeight(ui::Font::system(15), 2, 3), 51);
    // At 9 points, 5 × 4.5 = 22.5 rounds up to 23 and 10.8 rounds up to 11.
    EXPECT_EQ(StringFormat::sizeWithStringFont("ab ab", ui::Font::system(9)), (ui::Size{23, 11}));
    // A width limit of 12 fits only "ab" (10 wide) per line, so there are two lines of 12, giving
    // 24.
    EXPECT_EQ(StringFormat::sizeWithStringFont("ab ab", font, 12), (ui::Size{10, 24}));

    // "ab ab" is 25 points wide: at a width of 24 it takes two lines, unless the
    // system (10 and later) adds its one point, which the three-times mode does not.
    struct {
        const char* mode;
        const char* version;
        int lines;
    } cases[] = {
        {"750x1334", "9.3.5", 2}, {"750x1334", "10.0", 1}, {"1242x2208", "10.3.1", 2}, {"640x1136", "11.2", 1}};
    for (auto c : cases) {
        base::DeviceProfile p = *base::DeviceProfile::named(c.mode);
        p.systemVersion = c.version;
        base::DeviceProfile::setCurrent(p);
        EXPECT_EQ(GeneralUtils::getTextLineNumberWithFont(font, 24, 1000, "ab ab"), c.lines)
            << c.mode << " " << c.version;
    }
    // Runs under the last profile the loop set, 640x1136 with "11.2".
    EXPECT_EQ(GeneralUtils::getTextLineNumberWithFont(font, 23.2f, 1000, "ab ab"), 1);

    struct {
        const char* version;
        bool medium;
        ui::FontWeight weight;
    } fonts[] = {{"8.2", true, ui::FontWeight::Regular},
                 {"8.1", true, ui::FontWeight::Regular},
                 {"8.10", true, ui::FontWeight::Medium},
                 {"10.3.1", true, ui::FontWeight::Medium},
                 {"10.3.1", false, ui::FontWeight::Regular}};
    for (auto f : fonts) {
        // Starts from the current profile so that only the system version changes between cases.
        base::DeviceProfile p = base::DeviceProfile::current();
        p.systemVersion = f.version;
        base::DeviceProfile::setCurrent(p);
        ui::Font got = GeneralUtils::getSystemFontWith(14, f.medium);
        EXPECT_EQ(got.weight(), f.weight) << f.version;
        EXPECT_EQ(got.pointSize(), 14);
    }
}

TEST_F(ViewHelpers, AlertsByTag)
{
    struct {
        long tag;
        const char* title;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
    } cases[] = {
        {112, "", "取消", {"播放"}},
        {301, "", "取消", {"立即观看"}},
        {1010, "标题", std::nullopt, {"取消", "马上开通"}},
        {1011, "", "下次再说", {"去退订"}},
        {1012, "", "取消", {"继续播放"}},
        {2011, "标题", std::nullopt, {"下次提示", "不再提示", "去打分"}},
        {2012, "标题", std::nullopt, {"立即升级"}},
        {2013, "标题", std::nullopt, {"立即升级", "以后提醒我"}},
        {2014, "澜屿视频推送", "关闭", {"收看"}},
        {2015, "", "关闭", {"取消", "更新"}},
        {2016, "", std::nullopt, {"确定"}},
        {2020, "澜屿快讯", "关闭", {"查看"}},
        {2021, "澜屿视频推送", "关闭", {"打开"}},
    };
    for (const auto& c : cases) {
        auto a = GeneralUtils::alertContentWithTag(c.tag, std::string("内容"), std::string("标题"));
        EXPECT_EQ(a.tag, c.tag);
        EXPECT_EQ(a.title, c.title) << c.tag;
        EXPECT_EQ(a.message, "内容") << c.tag;
        EXPECT_EQ(a.cancelButton, c.cancel) << c.tag;
        EXPECT_EQ(a.otherButtons, c.others) << c.tag;
    }
    // An unknown tag drops both the title and the message and offers only a "关闭" cancel button.
    auto other = GeneralUtils::alertContentWithTag(9999, std::string("内容"), std::string("标题"));
    EXPECT_EQ(other.title, "");
    EXPECT_EQ(other.message, "");
    EXPECT_EQ(other.cancelButton, "关闭");
    EXPECT_TRUE(other.otherButtons.empty());
    // A missing title or message shows as empty, never as a placeholder.
    auto missing = GeneralUtils::alertContentWithTag(2012, std::nullopt, std::nullopt);
    EXPECT_EQ(missing.title, "");
    EXPECT_EQ(missing.message, "");

    struct Delegate : base::Object, AlertViewDelegate {
        long tapped = -1;
        void alertViewClickedButtonAtIndex(base::Object&, long index) override { tapped = index; }
    };
    auto delegate = std::make_shared<Delegate>();
    auto standard = std::dynamic_pointer_cast<ui::AlertView>(
        GeneralUtils::initAlertWithTag(2015, std::string("有新版本"), std::string("升级"), delegate));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->tag(), 2015);
    EXPECT_EQ(standard->title(), "");
    EXPECT_EQ(standard->message(), "有新版本");
    // The cancel button comes first and the others follow, so tag 2015 has 1 + 2 = 3 buttons with
    // "更新" at index 2.
    EXPECT_EQ(standard->cancelButtonIndex(), 0);
    EXPECT_EQ(standard->numberOfButtons(), 3);
    EXPECT_EQ(standard->buttonTitleAtIndex(2), "更新");
    // Building the alert does not show it.
    EXPECT_FALSE(standard->isVisible());
    GeneralUtils::AlertContent made;
    // The maker receives the content and a weak delegate. This one taps index 1 at once, which
    // proves the delegate is reachable through the weak pointer.
    GeneralUtils::setAlertMaker([&](const GeneralUtils::AlertContent& content, std::weak_ptr<AlertViewDelegate> d) {
        made = content;
        auto alert = std::make_shared<base::Object>();
        if (auto strong = d.lock())
            strong->alertViewClickedButtonAtIndex(*alert, 1);
        return alert;
    });
    EXPECT_NE(GeneralUtils::initAlertWithTag(2013, std::string("m"), std::string("t"), delegate), nullptr);
    EXPECT_EQ(made.otherButtons, (std::vector<std::string>{"立即升级", "以后提醒我"}));
    EXPECT_EQ(delegate->tapped, 1);
    // Passing nullptr restores the standard `ui::AlertView`. An unknown tag with no texts still
    // yields one.
    GeneralUtils::setAlertMaker(nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::AlertView>(
        GeneralUtils::initAlertWithTag(1, std::nullopt, std::nullopt, delegate)));
}

TEST_F(ViewHelpers, StandardAlertTapReachesTheDelegate)
{
    // A headless host with a fixed screen profile, so that shown alerts are laid out and can be
    // tapped.
    ui::HeadlessHost host(*base::DeviceProfile::named("750x1334"));
    struct Delegate : base::Object, AlertViewDelegate {
        std::vector<std::pair<long, long>> taps; // tag, index
        void alertViewClickedButtonAtIndex(base::Object& alert, long index) override
        {
            auto* view = dynamic_cast<ui::AlertView*>(&alert);
            taps.emplace_back(view ? view->tag() : -1, index);
        }
    };
    auto centerOf = [](const ui::View& v) {
        // Converting to nullptr gives window coordinates, which is what `host.tap` expects.
        ui::Rect r = v.convertRectTo(v.bounds(), nullptr);
        return ui::Point{r.midX(), r.midY()};
    };
    struct {
        long tag;
        const char* tapped;
        long index;
    } cases[] = {{2015, "更新", 2}, {2015, "关闭", 0}, {2012, "立即升级", 0}, {2011, "去打分", 2}, {9999, "关闭", 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.tapped);
        auto delegate = std::make_shared<Delegate>();
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(
            GeneralUtils::initAlertWithTag(c.tag, std::string("内容"), std::string("标题"), delegate));
        ASSERT_TRUE(alert);
        alert->show();
        // Settling finishes the show, so the button frames are final before they are tapped.
        host.settle();
        ASSERT_EQ(alert->buttonTitleAtIndex(c.index), c.tapped);
        ASSERT_TRUE(alert->buttonAtIndex(c.index));
        host.tap(centerOf(*alert->buttonAtIndex(c.index)));
        // Exactly one call, carrying the alert's own tag and the tapped index.
        EXPECT_EQ(delegate->taps, (std::vector<std::pair<long, long>>{{c.tag, c.index}}));
        // Advancing by the dismiss duration lets the hide finish before visibility is checked.
        host.advance(ui::AlertView::kDismissDuration);
        EXPECT_FALSE(alert->isVisible());
    }

    // A delegate that went away before the tap is not called, and nothing breaks.
    auto gone = std::make_shared<Delegate>();
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(
        GeneralUtils::initAlertWithTag(2016, std::string("内容"), std::nullopt, gone));
    ASSERT_TRUE(alert);
    // The delegate is released before the alert is shown, so the tap happens with no live
    // delegate.
    gone.reset();
    alert->show();
    host.settle();
    host.tap(centerOf(*alert->buttonAtIndex(0)));
    host.advance(ui::AlertView::kDismissDuration);
    EXPECT_FALSE(alert->isVisible());
    // Clears the shared alert window state so that later tests start without it.
    ui::alertwindow::reset();
}

TEST_F(ViewHelpers, HexColours)
{
    // Three digits expand to RGB. Eight digits read as AARRGGBB, so 0x80 gives an alpha of
    // 128/255.
    expectColor(ColorUtil::colorWithHexString("F00"), 255, 0, 0, 1, "F00");
    expectColor(ColorUtil::colorWithHexString("#80FF0000"), 255, 0, 0, 128 / 255.0, "#80FF0000");
    // Four digits read as ARGB shorthand: "#1234" gives alpha 0x11 = 17 and channels 0x22, 0x33,
    // 0x44.
    expectColor(ColorUtil::colorWithHexString("#F000"), 0, 0, 0, 1, "#F000");
    expectColor(ColorUtil::colorWithHexString("#1234"), 0x22, 0x33, 0x44, 17 / 255.0, "#1234");
    // Five or seven digits fall back to opaque white, and the alpha argument is ignored.
    expectColor(ColorUtil::colorWithHexString("#12345"), 255, 255, 255, 1, "#12345");
    // For six digits, the alpha argument is applied.
    expectColor(ColorUtil::colorWithHexString("#a1b2c3", 0.5), 0xa1, 0xb2, 0xc3, 0.5, "#a1b2c3");
    expectColor(ColorUtil::colorWithHexString("#a1b2c3d", 0.5), 255, 255, 255, 1, "7 digits");
    EXPECT_FALSE(ColorUtil::colorWithHexString(""));
    EXPECT_EQ(ColorUtil::hexStringTransformFromThreeCharacters("#abc"), "#aabbcc");
    // Without a leading '#', the string is returned unchanged.
    EXPECT_EQ(ColorUtil::hexStringTransformFromThreeCharacters("abc"), "abc");
    EXPECT_EQ(ColorUtil::hexValueToUnsigned("0xff"), 255u);
    // Text that is not hex yields 0.
    EXPECT_EQ(ColorUtil::hexValueToUnsigned("zz"), 0u);
    expectColor(ColorUtil::getVTEditBtnHeightlightColor(), 169, 37, 37, 0.6, "highlight");
    expectColor(ColorUtil::getVTSliderColor(), 194, 39, 39, 1, "slider");

    // Surrounding spaces and newlines are trimmed, and the '#' is optional.
    expectColor(GeneralUtils::toUIColorByStr("  #a1B2c3 \n"), 0xa1, 0xb2, 0xc3, 1, "trimmed");
    expectColor(GeneralUtils::toUIColorByStr("a1b2c3"), 0xa1, 0xb2, 0xc3, 1, "no #");
    // This path does not expand three digits and yields black; invalid hex also yields black.
    expectColor(GeneralUtils::toUIColorByStr("#FFF"), 0, 0, 0, 1, "three digits");
    expectColor(GeneralUtils::toUIColorByStr("#GG0000"), 0, 0, 0, 1, "not hex");
}

TEST_F(ViewHelpers, ImagesAndMasks)
{
    auto dot = GeneralUtils::createImageWithColor(ui::Color::rgba255(10, 20, 30));
    ASSERT_TRUE(dot);
    // The color image is one pixel at scale 1.
    EXPECT_EQ(dot->pixelWidth(), 1);
    EXPECT_EQ(dot->size(), (ui::Size{1, 1}));
    auto c = dot->colorAt(0, 0);
    EXPECT_NEAR(c.r * 255, 10, 0.5);
    EXPECT_NEAR(c.b * 255, 30, 0.5);

    // Half black, half white: a blur mixes the edge; no blur and no tint changes nothing.
    auto image = ui::Image::create(40, 20, 2);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            image->mutableData()[y * 40 + x] = x < 20 ? 0xFF000000u : 0xFFFFFFFFu;
    // Radius 0, no tint and saturation 1 leave the pixels on both sides of the edge unchanged.
    auto same = ImageBoxBlur::imgBluredWithRadius(image, 0, std::nullopt, 1, nullptr);
    ASSERT_TRUE(same);
    for (int x : {0, 19, 20, 39})
        EXPECT_EQ(same->pixel(x, 10), image->pixel(x, 10)) << x;
    auto blurred = ImageBoxBlur::imgWithBlur(image);
    ASSERT_TRUE(blurred);
    // After blurring, the last black column picks up some white and the first white column some
    // black.
    EXPECT_GT(blurred->colorAt(19, 10).r, 0.1);
    EXPECT_LT(blurred->colorAt(20, 10).r, 0.9);
    // A null image gives a null result.
    EXPECT_FALSE(ImageBoxBlur::imgWithBlur(nullptr));

    auto mask = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
    mask->setAlpha(0);
    std::vector<std::string> done;
    // Showing sets the alpha to 0.9 at once. The completion runs only once 0.5 seconds have
    // passed: it has not run at 0.4 but has by 0.5.
    GeneralUtils::showMaskView(mask, [&](bool finished) { done.push_back(finished ? "shown" : "cut"); });
    EXPECT_DOUBLE_EQ(mask->alpha(), 0.9);
    advance(0.4);
    EXPECT_TRUE(done.empty());
    advance(0.1);
    EXPECT_EQ(done, std::vector<std::string>{"shown"});
    mask->setAlpha(0.3);
    // Hiding sets the alpha to 0 at once, and the completion has run by 0.2 seconds.
    GeneralUtils::hiddenMaskView(mask, [&](bool) { done.push_back("hidden"); });
    EXPECT_DOUBLE_EQ(mask->alpha(), 0);
    advance(0.2);
    EXPECT_EQ(done.back(), "hidden");
    // A null view with a null completion is accepted.
    GeneralUtils::showMaskView(nullptr, nullptr);

    // Only the width and y change; x and the height of 10 stay.
    ViewAlterFrame::setFrameWidth(*mask, 30);
    ViewAlterFrame::setFrameOriginY(*mask, 5);
    EXPECT_EQ(mask->frame(), ui::Rect(0, 5, 30, 10));
}

TEST_F(ViewHelpers, SmallTextHelpers)
{
    // Only a non-empty string counts as valid. A null, empty or non-string value does not.
    EXPECT_TRUE(StringVQValid::isValid(std::string("a")));
    EXPECT_FALSE(StringVQValid::isValid(std::string("")));
    EXPECT_FALSE(StringVQValid::isValid(std::nullopt));
    EXPECT_FALSE(StringVQValid::isValid(base::Value()));
    EXPECT_FALSE(StringVQValid::isValid(base::Value(3)));
    EXPECT_TRUE(StringVQValid::isValid(base::Value("x")));
    EXPECT_TRUE(StringVQValid::isNull(base::Value()));
    EXPECT_TRUE(StringVQValid::isEmptyString(""));

    EXPECT_EQ(StringUtil::trim("  a b \t"), "a b");
    // A string that starts and ends with newlines comes back unchanged.
    EXPECT_EQ(StringUtil::trim("\n a \n"), "\n a \n");
    // Reads the leading digits and stops at the first non-digit.
    EXPECT_EQ(StringUtil::numericValue("42abc"), 42u);
    // This is the standard SHA-1 digest of "abc" in lowercase hex.
    EXPECT_EQ(StringUtil::sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Gives the same 25 × 12 as `getTextSizeWithFont` for this text.
    EXPECT_EQ(StringUtil::suggestedSizeWithFont("ab ab", ui::Font::system(10), 100), (ui::Size{25, 12}));

    // The scheme matches regardless of case, each URL ends at whitespace, and the results keep
    // their order in the text.
    EXPECT_EQ(StringURL::fetchURLs("see http://a.cn/x and HTTPS://b.cn y https://c.cn"),
              (std::vector<std::string>{"http://a.cn/x", "HTTPS://b.cn", "https://c.cn"}));
    EXPECT_TRUE(StringURL::fetchURLs("no links").empty());

    EXPECT_EQ(ArraySlice::head(std::vector<int>{1, 2, 3}, 2), (std::vector<int>{1, 2}));
    // Asking for more items than the vector holds returns the whole vector.
    EXPECT_EQ(ArraySlice::head(std::vector<int>{1}, 2), (std::vector<int>{1}));
}

} // namespace
