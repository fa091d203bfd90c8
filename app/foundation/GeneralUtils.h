#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Font;
class Image;
class Label;
class View;
} // namespace ui

class AlertViewDelegate;

// Formatting, layout, file, stamp, URL and time helpers shared by every subsystem.
// Class operations only; missing input gives the empty text, nothing or 0.
class GeneralUtils {
public:
    GeneralUtils() = delete;

    // ---- Layout scaling: design values on the 1242-pixel canvas to points ----
    static double autoSaleUIWithValue(double value, double offset, bool isInt);
    // The rule without the three-times branch; the object is not looked at.
    static double autoSaleUIWithValue(double value, double offset, bool isInt,
                                      const std::shared_ptr<base::Object>& ignored);
    // The rule for a simulated screen: kind 5 is 640 px at scale 2, 6 is 750 px at 2,
    // 7 is 1242 px at 3, any other a width of 0 at scale 2.
    static double autoSaleUIWithValueTest(double value, double offset, bool isInt, int deviceKind);
    // lines × the font's point size + lines × spacing; no scaling.
    static double autoSaleLabelHeight(const ui::Font& font, double spacing, int lines);
    // Does nothing; kept for the callers of the font offset hook.
    static void fontOffsetOff(double offset, double nowSize, double width);

    // ---- Files, caches and disk space ----
    static std::string getCachePath();
    static std::string getTempCachePath();
    static std::string getCachedImagePathByUrl(std::string_view url);
    static std::string getTempCachedImagePathByUrl(std::string_view url);
    static bool isExistsFile(const std::string& path);
    static bool isExistsLocalFile(std::string_view fileName);
    static std::string readDataFromFile(std::string_view fileName);
    static std::string readCrashDataFromFile(std::string_view fileName);
    // Atomic UTF-8 write into the Caches folder; false when it could not be written.
    static bool writeDataToFile(std::string_view text, std::string_view fileName);
    static int64_t getFileSizeAtPath(const std::string& path);
    static float fileSizeAtPath(const std::string& path);

    // ---- Time: the server-corrected clock, parsing and texts ----
    static double currentTimeStamp();
    static double currentTimeStampMill();
    static std::string getCurSystemTime();
    // Seconds since 1970 of a server date text ("yyyy-MM-dd HH:mm:ss" or with "/").
    static std::optional<double> transformStringToDate(std::string_view text);
    static double computeTimeWithDateString(std::string_view text);
    static double computeTimeWithDateStringMill(std::string_view text);
    static double GetLastPlayTimeWithString(std::string_view duration);
    static std::string getTimeWithSeconds(int64_t seconds);
    static std::string convertCurmentSecondFormatter(int64_t seconds);
    static std::string convertCurmentSecondFormatter(std::string_view seconds);
    static std::string timelength(std::string_view duration);
    static std::string compareCurrentTime(double millis);
    static std::string getCommentTime(const std::optional<std::string>& seconds);
    static std::optional<std::string> convertDateStringTohhmmString(const std::optional<std::string>& text);
    static std::optional<std::string> convertDateStringToMMddString(const std::optional<std::string>& text);
    static std::optional<std::string> convertDateStringToYYMMddString(const std::optional<std::string>& text);
    static std::string GetLastTimePlayLocation(std::string_view played, std::string_view length);
    static std::string getTimeOfSeconds(std::string_view duration);
    static std::optional<std::string> convertDateString(std::string_view text);
    static std::string GetSystemTimeByMillisecond();
    static std::optional<std::string> convertNSDateToTimeWith(const std::optional<std::string>& text);
    static std::optional<std::string> convertNSDateFormatter(std::optional<double> date);
    static std::string convertCurmentNSDateFormatter();
    static std::optional<std::string> convertNSDateToTimeWithUpdateTime(const std::optional<std::string>& text);

    // ---- Text measurement, fonts and tag labels ----
    // Bounding size within width × height, each side rounded up; zero without a font.
    static ui::Size getTextSizeWithFont(const std::optional<ui::Font>& font, float width, float height,
                                        std::string_view text);
    static int getTextLineNumberWithFont(const ui::Font& font, float width, float height, std::string_view text);
    static ui::Font getSystemFontWith(float size, bool isMedium);
    // The content-kind tag of a feed row; showType is the channel's show type.
    static std::shared_ptr<ui::Label> commonSetTagLabel(const std::shared_ptr<ui::Label>& label,
                                                        const std::optional<std::string>& memberType,
                                                        std::string_view showType);
    static std::shared_ptr<ui::Label> commonSetLiveTagLabel(const std::shared_ptr<ui::Label>& label,
                                                            std::string_view liveStatus);

    // ---- Texts, counts and tests ----
    static std::string changeStyleWithPlayCount(std::string_view playCount);
    static int shareCountWord(std::string_view text);
    static std::string stringInterception(std::string_view text);
    static float notRounding(float value, int afterPoint);
    // True when the content kind is one the client shows (empty or missing: false).
    static bool checkMemberTypeIsLegal(const std::optional<std::string>& memberType);
    static bool validateEmail(std::string_view text);
    static bool isMobileNumber(std::string_view text);
    static bool judgeIsNumberString(const std::optional<std::string>& text);
    static std::string clipWrodWithString(const std::optional<std::string>& text, int length);
    // Lower-case initials of a Chinese text's Mandarin romanisation ("澜屿视频" → "lysp"),
    // one per space-separated word of the Latin form; nothing when no word remains.
    static std::optional<std::string> hanziCharactor(const std::optional<std::string>& text);

    // ---- Settings-backed stamps ----
    static void saveADcacheTime(std::string_view cacheTime, std::string_view adId, std::string_view channelId);
    static void saveADbeginTime(double seconds, std::string_view adId, std::string_view channelId);
    static bool isNeedRequestAD(double now, std::string_view adId, std::string_view channelId);
    static void saveMixSystime(std::string_view systemTime, std::string_view channelId);
    static std::string getMixSystimeWithChannelId(std::string_view channelId);
    static void saveFlagTime(double seconds, std::string_view channelId);
    static double getFlagTimeWithChannelId(std::string_view channelId);
    static void deleteFlagTimeWithChannel(std::string_view channelId);
    static void savePageContentOffsetY(unsigned type, std::string_view channelId, int64_t offsetY);
    static int64_t getPageContentOffsetY(unsigned type, std::string_view channelId);
    static void savePageTimeStampWithChannelId(std::string_view channelId);
    static bool isNeedRefreshWithChannelId(std::string_view channelId, bool isRequest);
    static void saveLastVolume(double volume);
    static double getLastVolume();

    // ---- "|||" list text ----
    static std::optional<std::string> arrayChanegToString(const std::vector<std::string>& list);
    static std::optional<std::vector<std::string>> stringChangeToArray(const std::optional<std::string>& text);

    // ---- URLs, parameters and signing ----
    static std::optional<std::string> encryptWithLiveUrl(const std::optional<std::string>& url);
    static std::string urlEncodedString(std::string_view text);
    static std::optional<std::string> DataToJsonString(const base::Value& object);
    static std::string jsonEncodedKeyValueStringByDictionary(const base::Value& dictionary);
    static std::optional<std::string> getTargetStringWithSepStr(std::string_view separator, std::string_view text);
    static std::optional<std::string> adUrlAppendInfo(const std::optional<std::string>& url);
    static std::optional<base::Value> getUSerCommentParams(const base::Value& dictionary);
    static std::string correspondVersion();
    static std::string getDeviceVersionInfo();
    static std::string currentLanguage();
    static std::string changeURLRequestHead(bool secure, std::string_view url);
    static std::optional<std::string> changeImageURl(const std::optional<std::string>& url, double width,
                                                     double height);
    static std::optional<std::string> clipImageURL(const std::optional<std::string>& url, double width, double height,
                                                   std::string_view host, bool mustClip);
    static std::optional<base::Value> getParameterOfUrl(std::string_view url);

    // The one-character adjustment mixed into live-address signatures, and the image
    // hosts of the share thumbnails: settings, so they follow the servers in use.
    static constexpr const char* kLiveSignAdjustmentKey = "liveSignAdjustment";
    static constexpr const char* kLiveSignAdjustmentDefault = "7";
    static constexpr const char* kImageDomainKey = "imageDomain";
    static constexpr const char* kImageDomainDefault = "img.lanyu.cn";
    static constexpr const char* kImageResizeHostKey = "imageResizeHost";
    static constexpr const char* kImageResizeHostDefault = "d.lanyu.cn";
    static std::string liveSignAdjustment();
    static std::string imageDomain();
    static std::string imageResizeHost();

    // ---- Alerts, colours, images ----
    // What the alert of a tag shows; a missing title or message shows as empty.
    struct AlertContent {
        long tag = 0;
        std::string title;
        std::string message;
        std::optional<std::string> cancelButton;
        std::vector<std::string> otherButtons;
    };
    static AlertContent alertContentWithTag(long tag, const std::optional<std::string>& message,
                                            const std::optional<std::string>& title);
    // A new alert of the tag (a ui::AlertView with the tag set), not yet shown: the
    // caller shows it. Its delegate hears the index of the tapped button as the alert
    // numbers them: the cancel button 0 when there is one, the others after it.
    static std::shared_ptr<base::Object> initAlertWithTag(long tag, const std::optional<std::string>& message,
                                                          const std::optional<std::string>& title,
                                                          std::weak_ptr<AlertViewDelegate> delegate);
    // Replaces the ui::AlertView with another kind of alert; an empty maker restores it.
    using AlertMaker =
        std::function<std::shared_ptr<base::Object>(const AlertContent&, std::weak_ptr<AlertViewDelegate>)>;
    static void setAlertMaker(AlertMaker maker);

    // Six hexadecimal digits (white space, case and one "#" aside) as a colour; black otherwise.
    static ui::Color toUIColorByStr(std::string_view text);
    // A 1 × 1 point image of the colour.
    static std::shared_ptr<ui::Image> createImageWithColor(const ui::Color& color);
    // The key window drawn at scale 1, its status bar included; nothing without one.
    static std::shared_ptr<ui::Image> fullScreenshots();
    // Fades a lights-off mask in to 0.9 over 0.5 s, or from 0.9 out over 0.2 s.
    static void showMaskView(const std::shared_ptr<ui::View>& view, std::function<void(bool)> completion);
    static void hiddenMaskView(const std::shared_ptr<ui::View>& view, std::function<void(bool)> completion);

    // ---- Delayed runs ----
    // Runs block once on the main queue after seconds; never during the call.
    static void methodAfterDelayRunWithTime(double seconds, std::function<void()> block);

    // ---- Played-time bookkeeping ----
    // Seconds really played since startDate (seconds since 1970); consumes the ad time.
    static float computePlayTime(double position, double startDate, double duration);
    static void resetDiffPlayTime(bool reset);
};
