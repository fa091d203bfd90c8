/*
 * View, text-measuring and alert helpers. An alert takes two steps: alertContentWithTag maps a tag
 * to a title and buttons, then initAlertWithTag hands that content to the maker installed by
 * setAlertMaker, or builds the standard alert when there is none. The maker is shared under
 * g_alertMutex. Label helpers show or hide tag labels by content kind or live status, the mask
 * helpers fade a view's alpha, and the rest measure text, pick fonts and make colors or images.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "app/foundation/AlertViewDelegate.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ScreenMode.h"
#include "platform/ui/AlertView.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

std::mutex g_alertMutex;
// This stays empty until setAlertMaker installs a maker, and it is read and written only under
// g_alertMutex.
GeneralUtils::AlertMaker g_alertMaker;

// The standard alert: a ui::AlertView whose taps reach the caller's delegate.
std::shared_ptr<base::Object> makeAlertView(const GeneralUtils::AlertContent& content,
                                            std::weak_ptr<AlertViewDelegate> delegate)
{
    auto alert = ui::AlertView::make(content.title, content.message, {}, content.cancelButton, content.otherButtons);
    alert->setTag(content.tag);
    // The delegate is held weakly so the alert does not keep it alive; a tap that arrives after it
    // is gone is dropped.
    alert->setClickHandler([delegate = std::move(delegate)](ui::AlertView& view, long index) {
        if (auto d = delegate.lock())
            d->alertViewClickedButtonAtIndex(view, index);
    });
    return alert;
}

ui::Size ceilSize(ui::Size s)
{
    // Both sides are rounded up, so the returned size is never smaller than the measured one.
    return {std::ceil(s.width), std::ceil(s.height)};
}

} // namespace

double GeneralUtils::autoSaleLabelHeight(const ui::Font& font, double spacing, int lines)
{
    // Example: two lines of a 14-point font with spacing 4 give 2 * 14 + 2 * 4 = 36.
    return lines * font.pointSize() + lines * spacing;
}

ui::Size GeneralUtils::getTextSizeWithFont(const std::optional<ui::Font>& font, float width, float height,
                                           std::string_view text)
{
    if (!font)
        return {};
    ui::Size box{width, height};
    return ceilSize(
        ui::TextMeasurer::current().boundingSize(std::string(text), *font, box, ui::LineBreakMode::TruncateTail));
}

int GeneralUtils::getTextLineNumberWithFont(const ui::Font& font, float width, float height, std::string_view text)
{
    const base::DeviceProfile& screen = base::DeviceProfile::current();
    double padding = 0;
    // On system version 10 or later, unless ScreenMode::isThreeTimes holds, the width gains one
    // unit of padding before measuring.
    if (base::compareVersions(screen.systemVersion, "10") >= 0 && !ScreenMode::isThreeTimes(screen))
        padding = 1;
    ui::Size box{std::ceil(width) + padding, height};
    ui::Size size =
        ui::TextMeasurer::current().boundingSize(std::string(text), font, box, ui::LineBreakMode::TruncateTail);
    double lineHeight = font.lineHeight();
    // The count is the measured height divided by one line's height, truncated, so the box height
    // caps the lines reported. A non-positive line height gives 0 instead of being divided by.
    if (lineHeight <= 0)
        return 0;
    return static_cast<int>(size.height / lineHeight);
}

ui::Font GeneralUtils::getSystemFontWith(float size, bool isMedium)
{
    // The medium weight is used only on versions strictly above 8.2; earlier versions get the
    // regular font whatever isMedium says.
    if (base::compareVersions(base::DeviceProfile::current().systemVersion, "8.2") > 0)
        return isMedium ? ui::Font::systemMedium(size) : ui::Font::system(size);
    return ui::Font::system(size);
}

std::shared_ptr<ui::Label> GeneralUtils::commonSetTagLabel(const std::shared_ptr<ui::Label>& label,
                                                           const std::optional<std::string>& memberType,
                                                           std::string_view showType)
{
    if (!label)
        return label;
    const std::string kind = memberType.value_or("");
    const char* text = nullptr;
    if (kind == "live" || kind == "liveroom")
        text = "直播";
    else if (kind == "cmpptopic" || kind == "lianbo" || kind == "focus")
        text = "专辑";
    else if ((kind == "vrlive" || kind == "vrvideo") && showType != "vr")
        text = "VR";
    // Any other kind, including an absent one, hides and clears the label; the VR kinds get no tag
    // when showType is "vr".
    if (text) {
        label->setText(text);
    } else {
        label->setHidden(true);
        label->setText("");
    }
    return label;
}

std::shared_ptr<ui::Label> GeneralUtils::commonSetLiveTagLabel(const std::shared_ptr<ui::Label>& label,
                                                               std::string_view liveStatus)
{
    if (!label)
        return label;
    struct Row {
        const char* status;
        const char* text;
        ui::Color color;
        ui::Color background;
    };
    static const Row rows[] = {
        {"0", "预告", ui::Color::rgba255(38, 38, 38), ui::Color::rgba255(226, 226, 226)},
        {"1", "直播中", ui::Color::rgba255(255, 255, 255), ui::Color::rgba255(245, 67, 67)},
        {"2", "回顾", ui::Color::rgba255(153, 153, 153), ui::Color::rgba255(226, 226, 226)},
    };
    // The label is shown first so that a matching row leaves it visible; an unknown status hides
    // it again and clears its text.
    label->setHidden(false);
    for (const Row& row : rows) {
        if (liveStatus == row.status) {
            label->setText(row.text);
            label->setTextColor(row.color);
            label->setBackgroundColor(row.background);
            return label;
        }
    }
    label->setHidden(true);
    label->setText("");
    return label;
}

GeneralUtils::AlertContent GeneralUtils::alertContentWithTag(long tag, const std::optional<std::string>& message,
                                                             const std::optional<std::string>& title)
{
    const std::string given = title.value_or("");
    const std::string text = message.value_or("");
    AlertContent c;
    c.tag = tag;
    c.message = text;
    using Buttons = std::vector<std::string>;
    auto set = [&](std::string t, std::optional<std::string> cancel, Buttons others) {
        c.title = std::move(t);
        c.cancelButton = std::move(cancel);
        c.otherButtons = std::move(others);
    };
    // The given title is used only by tags 1010 and 2011 to 2013, and the rest set a fixed or
    // empty title. An unknown tag gets a single close button and loses its message.
    switch (tag) {
    case 112: set("", "取消", {"播放"}); break;
    case 301: set("", "取消", {"立即观看"}); break;
    case 1010: set(given, std::nullopt, {"取消", "马上开通"}); break;
    case 1011: set("", "下次再说", {"去退订"}); break;
    case 1012: set("", "取消", {"继续播放"}); break;
    case 2011: set(given, std::nullopt, {"下次提示", "不再提示", "去打分"}); break;
    case 2012: set(given, std::nullopt, {"立即升级"}); break;
    case 2013: set(given, std::nullopt, {"立即升级", "以后提醒我"}); break;
    case 2014: set("澜屿视频推送", "关闭", {"收看"}); break;
    case 2015: set("", "关闭", {"取消", "更新"}); break;
    case 2016: set("", std::nullopt, {"确定"}); break;
    case 2020: set("澜屿快讯", "关闭", {"查看"}); break;
    case 2021: set("澜屿视频推送", "关闭", {"打开"}); break;
    default:
        set("", "关闭", {});
        c.message.clear();
        break;
    }
    return c;
}

std::shared_ptr<base::Object> GeneralUtils::initAlertWithTag(long tag, const std::optional<std::string>& message,
                                                             const std::optional<std::string>& title,
                                                             std::weak_ptr<AlertViewDelegate> delegate)
{
    AlertMaker maker;
    {
        std::lock_guard<std::mutex> lock(g_alertMutex);
        // The maker is copied under the lock and called after the lock is released, so a maker
        // that calls setAlertMaker does not deadlock.
        maker = g_alertMaker;
    }
    if (!maker)
        return makeAlertView(alertContentWithTag(tag, message, title), std::move(delegate));
    // Both branches build the content from the same tag, message and title, so an installed maker
    // receives exactly what the standard alert would get.
    return maker(alertContentWithTag(tag, message, title), std::move(delegate));
}

void GeneralUtils::setAlertMaker(AlertMaker maker)
{
    std::lock_guard<std::mutex> lock(g_alertMutex);
    g_alertMaker = std::move(maker);
}

ui::Color GeneralUtils::toUIColorByStr(std::string_view text)
{
    std::string s = base::toUpper(base::trim(text));
    if (!s.empty() && s[0] == '#')
        s.erase(0, 1);
    // After trimming, upper-casing and dropping one '#', exactly six hex digits are required, and
    // anything else gives black. Example: "#ff8800" gives 255, 136, 0.
    if (s.size() != 6
        || !std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return ui::Color::black();
    auto pair = [&](size_t at) { return static_cast<double>(std::stoul(s.substr(at, 2), nullptr, 16)); };
    return ui::Color::rgba255(pair(0), pair(2), pair(4));
}

std::shared_ptr<ui::Image> GeneralUtils::createImageWithColor(const ui::Color& color)
{
    return ui::Image::fromColor(color, {1, 1}, 1);
}

std::shared_ptr<ui::Image> GeneralUtils::fullScreenshots()
{
    auto window = ui::Window::keyWindow();
    if (!window)
        return nullptr;
    // Without a key window there is nothing to render and null is returned; the capture is taken
    // at scale 1.
    return ui::Renderer::renderToImage(*window, 1);
}

void GeneralUtils::showMaskView(const std::shared_ptr<ui::View>& view, std::function<void(bool)> completion)
{
    if (!view)
        return;
    std::weak_ptr<ui::View> weak = view;
    // The view is captured weakly, so a view released during the half-second fade to 0.9 is
    // skipped; the completion runs only when one was given.
    ui::View::animate(
        0.5,
        [weak] {
            if (auto v = weak.lock())
                v->setAlpha(0.9);
        },
        [completion](bool finished) {
            if (completion)
                completion(finished);
        });
}

void GeneralUtils::hiddenMaskView(const std::shared_ptr<ui::View>& view, std::function<void(bool)> completion)
{
    if (!view)
        return;
    // Alpha is set to 0.9 first so that the 0.2-second fade to 0 starts from the shown value, even
    // if a show animation had not finished.
    view->setAlpha(0.9);
    std::weak_ptr<ui::View> weak = view;
    ui::View::animate(
        0.2,
        [weak] {
            if (auto v = weak.lock())
                v->setAlpha(0);
        },
        [completion](bool finished) {
            if (completion)
                completion(finished);
        });
}
