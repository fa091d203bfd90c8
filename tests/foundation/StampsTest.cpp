/*
 * Checks the time stamps and small values that GeneralUtils keeps in the settings store for each
 * ad and each channel, using the FoundationTest fixture's clock and settings(). Each test writes
 * values through the save functions and reads them back two ways: through the getters and through
 * the raw settings keys, so the key names are pinned too. advance() moves the clock to cross
 * refresh thresholds. The last test runs AppDelegate::cleanUserDefault and checks which keys it
 * removes and which it keeps, so that a new run starts with no stamps.
 */
#include "app/foundation/GeneralUtils.h"
#include "app/shell/AppDelegate.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class Stamps : public FoundationTest {
protected:
    // Reads the fixture clock, so a stamp saved and then compared in the same test matches exactly
    // unless advance() runs in between.
    double now() const { return clock->now(); }
};

TEST_F(Stamps, AdListIsRequestedAgainOnceItsCacheTimeHasPassed)
{
    // No cache time stored: always requested.
    EXPECT_TRUE(GeneralUtils::isNeedRequestAD(now(), "ad1", "20"));

    // The cache time arrives as text and is stored as an integer, under a key built from the ad id
    // and the channel id.
    GeneralUtils::saveADcacheTime("600", "ad1", "20");
    EXPECT_EQ(settings().getInt("adcachetime_ad1_20"), 600);
    struct {
        double beganAgo;
        bool again;
    } cases[] = {{0, false}, {600, false}, {601, true}, {-600, false}, {-601, true}};
    for (auto c : cases) {
        // Each case overwrites the same begin key, so after the loop the last case (-601) is left
        // stored, with a begin time of now()+601.
        GeneralUtils::saveADbeginTime(now() - c.beganAgo, "ad1", "20");
        EXPECT_EQ(GeneralUtils::isNeedRequestAD(now(), "ad1", "20"), c.again) << c.beganAgo;
    }
    // The begin time is stored as an integer, so the fractional part of now()+601 is dropped; the
    // cast makes the expectation drop it too.
    EXPECT_EQ(settings().getInt("adbegintime_ad1_20"), static_cast<int64_t>(now() + 601));

    // Other ad or channel, and missing ids.
    EXPECT_TRUE(GeneralUtils::isNeedRequestAD(now(), "ad1", "21"));
    EXPECT_TRUE(GeneralUtils::isNeedRequestAD(now(), "", "20"));
    // Saves with an empty ad id or an empty channel id write nothing, as the two contains checks
    // below show.
    GeneralUtils::saveADcacheTime("600", "", "20");
    GeneralUtils::saveADbeginTime(now(), "ad2", "");
    EXPECT_FALSE(settings().contains("adcachetime__20"));
    EXPECT_FALSE(settings().contains("adbegintime_ad2_"));
    // A cache time of 0 means the list is always fetched.
    GeneralUtils::saveADcacheTime("0", "ad1", "20");
    // Saving "0" replaces the earlier 600, and with it even a begin time saved a moment ago counts
    // as due.
    EXPECT_TRUE(GeneralUtils::isNeedRequestAD(now(), "ad1", "20"));
}

TEST_F(Stamps, ChannelIsRefreshedAfterTwoHoursAway)
{
    // With no stamp stored for the channel, no refresh is asked for, even when the second argument
    // is true.
    EXPECT_FALSE(GeneralUtils::isNeedRefreshWithChannelId("20", true));
    // Stored as integer seconds under "h_" plus the channel id.
    GeneralUtils::savePageTimeStampWithChannelId("20");
    EXPECT_EQ(settings().getInt("h_20"), static_cast<int64_t>(now()));
    // Exactly 7200 s away is not yet enough. One more second is, so the threshold is strictly more
    // than two hours.
    advance(7200);
    EXPECT_FALSE(GeneralUtils::isNeedRefreshWithChannelId("20", false));
    advance(1);
    EXPECT_TRUE(GeneralUtils::isNeedRefreshWithChannelId("20", false));
    // Channel "21" was never stamped, and a missing stamp never triggers a refresh.
    EXPECT_FALSE(GeneralUtils::isNeedRefreshWithChannelId("21", false));
}

TEST_F(Stamps, OffsetsMixTimesFlagsAndVolume)
{
    // Type 0 lands under "hPage_" and type 1 under "wPage_". When read back, only type 0 gives its
    // value: the -15 of type 1 reads as 0 although its key exists, and type 2 reads as 0 too.
    GeneralUtils::savePageContentOffsetY(0, "20", 340);
    GeneralUtils::savePageContentOffsetY(1, "20", -15);
    GeneralUtils::savePageContentOffsetY(2, "20", 99);
    EXPECT_EQ(settings().getInt("hPage_20"), 340);
    EXPECT_EQ(GeneralUtils::getPageContentOffsetY(0, "20"), 340);
    EXPECT_TRUE(settings().contains("wPage_20"));
    EXPECT_EQ(GeneralUtils::getPageContentOffsetY(1, "20"), 0);
    EXPECT_EQ(GeneralUtils::getPageContentOffsetY(2, "20"), 0);
    // An empty channel id or a channel that was never saved reads as 0.
    EXPECT_EQ(GeneralUtils::getPageContentOffsetY(0, ""), 0);
    EXPECT_EQ(GeneralUtils::getPageContentOffsetY(0, "21"), 0);

    // The mix time is kept as text, and a channel with nothing saved reads as an empty string.
    EXPECT_EQ(GeneralUtils::getMixSystimeWithChannelId("20"), "");
    GeneralUtils::saveMixSystime("1700000000123", "20");
    // Saving an empty value stores nothing; the contains check on "Mix_time_21" below confirms it.
    GeneralUtils::saveMixSystime("", "21");
    EXPECT_EQ(GeneralUtils::getMixSystimeWithChannelId("20"), "1700000000123");
    EXPECT_EQ(settings().getString("Mix_time_20"), "1700000000123");
    EXPECT_FALSE(settings().contains("Mix_time_21"));
    EXPECT_EQ(GeneralUtils::getMixSystimeWithChannelId(""), "");

    // The flag time keeps its fractional seconds as a double, unlike the integer stamps above.
    // Deleting it removes the key, and the getter then returns 0.
    GeneralUtils::saveFlagTime(now() - 30.5, "20");
    EXPECT_DOUBLE_EQ(GeneralUtils::getFlagTimeWithChannelId("20"), now() - 30.5);
    GeneralUtils::deleteFlagTimeWithChannel("20");
    EXPECT_EQ(GeneralUtils::getFlagTimeWithChannelId("20"), 0);
    EXPECT_FALSE(settings().contains("flag_20"));

    // Reads as 0 before any volume has been saved.
    EXPECT_EQ(GeneralUtils::getLastVolume(), 0);
    GeneralUtils::saveLastVolume(0.35);
    EXPECT_DOUBLE_EQ(GeneralUtils::getLastVolume(), 0.35);
}

TEST_F(Stamps, StampsReachTheSettingsFileAtOnce)
{
    GeneralUtils::saveADcacheTime("300", "ad9", "1");
    GeneralUtils::savePageTimeStampWithChannelId("1");
    // reloadFromDisk rereads the file, so the values still being present shows that each save
    // writes through at once rather than at a later flush.
    settings().reloadFromDisk();
    EXPECT_EQ(settings().getInt("adcachetime_ad9_1"), 300);
    EXPECT_EQ(settings().getInt("h_1"), static_cast<int64_t>(now()));
}

TEST_F(Stamps, ListTextJoinsAndSplitsKeepingEmptyPieces)
{
    struct {
        const char* text;
        std::vector<std::string> parts;
    } cases[] = {
        {"a|||b", {"a", "b"}}, {"a", {"a"}}, {"", {""}}, {"a|||", {"a", ""}}, {"|||b||||||c", {"", "b", "", "c"}},
    };
    // The text is split on "|||" and empty pieces are kept. For example, "|||b||||||c" gives "",
    // "b", "", "c", because six bars in a row are two separators with an empty piece between them.
    // Empty text gives one empty piece.
    for (const auto& c : cases)
        EXPECT_EQ(GeneralUtils::stringChangeToArray(std::string(c.text)), c.parts) << c.text;
    // A missing string gives no array at all, which differs from the single empty piece returned
    // for "".
    EXPECT_FALSE(GeneralUtils::stringChangeToArray(std::nullopt));

    // An empty array gives no string. Otherwise the pieces are joined with "|||", so the empty
    // middle piece in {"x", "", "y"} yields six bars.
    EXPECT_FALSE(GeneralUtils::arrayChanegToString({}));
    EXPECT_EQ(GeneralUtils::arrayChanegToString({"http://a/1.jpg"}), "http://a/1.jpg");
    EXPECT_EQ(GeneralUtils::arrayChanegToString({"x", "", "y"}), "x||||||y");
}

TEST_F(Stamps, StartUpCleanUpRemovesExactlyThePerRunKeys)
{
    // Per-run keys, and any key that holds one of their pieces anywhere in its name.
    const char* perRun[] = {"lPage_20",
                            "dPage_3",
                            "hPage_20",
                            "wPage_7",
                            "l_9",
                            "d_9",
                            "h_20",
                            "adbegintime_ad1_20",
                            "adcachetime_ad1_20",
                            "flag_20",
                            "Mix_time_20",
                            "LastMuteVolume",
                            "search_history",
                            "Xh_20",
                            "myflag_2",
                            "oldadcachetime"};
    // The application's long-lived keys.
    const char* kept[] = {"searchHistroy",  "timeDifference",       "defaultUsetype",
                          "closelight",     "init_liveChannelInfo", "ruradUdadiUserKey",
                          "hadedited",      "newsChannelHadEdited", "initlocal",
                          "channelUpdate",  "kDefaultsInstallTime", "Service_AppVersion",
                          "coreData_crash", "bFirstLogin",          "CurrentVersionIsReviewing"};
    // Every key is set to the same text "1", so whether a key is removed can depend only on its
    // name.
    for (const char* key : perRun)
        settings().setString(key, "1");
    for (const char* key : kept)
        settings().setString(key, "1");

    // The cleanup is followed by a reload, so the checks below see what reached the file.
    AppDelegate::shared()->cleanUserDefault();
    settings().reloadFromDisk();
    for (const char* key : perRun)
        EXPECT_FALSE(settings().contains(key)) << key;
    for (const char* key : kept)
        EXPECT_TRUE(settings().contains(key)) << key;
    // Every channel starts the run fresh.
    EXPECT_FALSE(GeneralUtils::isNeedRefreshWithChannelId("20", false));
    EXPECT_TRUE(GeneralUtils::isNeedRequestAD(now(), "ad1", "20"));
}

} // namespace
