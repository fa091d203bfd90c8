// Location: the region settings and push tags from a reverse-geocoded fix, the push
// registration once a run, and the launch record that waits for the address.
#include "tests/shell/StartUpShellTest.h"

using namespace shelltest;

namespace {

class LocationTest : public ShellStartTest {
protected:
    void SetUp() override
    {
        ShellStartTest::SetUp();
        app->sendTokenHandler = [this] { ++registrations; };
    }

    // One fix at a place the geocoder names so.
    void fixAt(const services::Placemark& place)
    {
        services::Geocoder::reset();
        services::Geocoder::addPlace({22.5, 114.0}, 5, place);
        services::LocationServices::shared().setPosition(services::Coordinate{22.5, 114.0});
        app->authorizeLocation();
        advance(0.1);
    }

    static services::Placemark china(const std::string& province, const std::string& city, const std::string& district)
    {
        services::Placemark p;
        p.country = "中国";
        p.administrativeArea = province;
        p.locality = city;
        p.subLocality = district;
        return p;
    }

    // A record's field ("" when it has none).
    static std::string field(const std::string& record, const std::string& key)
    {
        const size_t at = record.find("$" + key + "=");
        if (at == std::string::npos)
            return "";
        const size_t from = at + key.size() + 2;
        return record.substr(from, record.find('$', from) - from);
    }

    int registrations = 0;
};

TEST_F(LocationTest, RegionSettingsAndPushTags)
{
    struct Case {
        services::Placemark place;
        const char* province;
        const char* city;
        const char* district;
        const char* pushAddress;
    } cases[] = {
        {china("广东省", "深圳市", "南山区"), "广东", "深圳", "南山", "L:广东,L:广东_深圳,L:广东_深圳_南山"},
        // A municipality: the province is named like the city.
        {china("北京市", "北京市", "朝阳区"), "北京", "北京", "朝阳", "L:北京,L:北京_北京,L:北京_北京_朝阳"},
        {china("浙江省", "杭州市", "桐庐县"), "浙江", "杭州", "桐庐", "L:浙江,L:浙江_杭州,L:浙江_杭州_桐庐"},
        // A district without "区" or "县": the tags stop at the city.
        {china("广东省", "东莞市", "虎门镇"), "广东", "东莞", "old", "L:广东,L:广东_东莞"},
        // A city without "市": the tags stop at the province.
        {china("广东省", "东莞", "虎门镇"), "广东", "old", "old", "L:广东"},
        // A province without "省" or "市": no tags, the old ones stay.
        {china("内蒙古自治区", "呼和浩特市", "新城区"), "old", "old", "old", "old"},
    };
    base::Settings& settings = base::Settings::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place.administrativeArea + c.place.locality + c.place.subLocality);
        for (const char* key : {"Province", "City", "District", "PushAddress"})
            settings.setString(key, "old");
        fixAt(c.place);
        EXPECT_EQ(settings.getString("ProvinceCity"), c.place.administrativeArea);
        EXPECT_EQ(settings.getString("Province"), c.province);
        EXPECT_EQ(settings.getString("City"), c.city);
        EXPECT_EQ(settings.getString("District"), c.district);
        EXPECT_EQ(settings.getString("PushAddress"), c.pushAddress);
        EXPECT_EQ(settings.getString("Country"), "中国");
        EXPECT_EQ(settings.getDouble("latitude"), 22.5);
        EXPECT_EQ(app->cooridinate, (base::Value{{"x", 22.5}, {"y", 114.0}}));
    }

    // Abroad: only the country and the coordinates.
    services::Placemark abroad;
    abroad.country = "日本";
    abroad.administrativeArea = "東京都";
    settings.setString("PushAddress", "L:广东");
    fixAt(abroad);
    EXPECT_EQ(settings.getString("Country"), "日本");
    EXPECT_EQ(settings.getString("PushAddress"), "L:广东");
    EXPECT_EQ(settings.getString("ProvinceCity"), "内蒙古自治区");
}

TEST_F(LocationTest, ANewRegionRegistersThePushTokenOnceARun)
{
    base::Settings::standard().setString("PushAddress", "L:广东,L:广东_深圳,L:广东_深圳_南山");
    fixAt(china("广东省", "深圳市", "南山区"));
    EXPECT_EQ(registrations, 0);
}

TEST_F(LocationTest, TheLaunchRecordWaitsForTheAddress)
{
    // A fix while no launch record waits sends none.
    fixAt(china("广东省", "深圳市", "南山区"));
    EXPECT_TRUE(taken("#in#").empty());
    EXPECT_EQ(registrations, 1);
    // A second fix of the run never registers again.
    fixAt(china("北京市", "北京市", "朝阳区"));
    EXPECT_EQ(registrations, 1);

    app->isNeedSendLaunchApp = true;
    fixAt(china("广东省", "深圳市", "南山区"));
    auto records = taken("#in#");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(field(records[0], "loc").find("%E6%B7%B1%E5%9C%B3"), std::string::npos) << records[0]; // 深圳
    EXPECT_FALSE(app->isNeedSendLaunchApp);

    // Geocoding fails: the record goes without an address, nothing registers.
    app->isNeedSendLaunchApp = true;
    services::Geocoder::reset();
    services::Geocoder::setFailure("network");
    app->authorizeLocation();
    advance(0.1);
    records = taken("#in#");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(field(records[0], "loc"), "") << records[0];
    EXPECT_EQ(registrations, 1);

    // Location services off: the token registers anyway and a waiting record goes out.
    app->isNeedSendLaunchApp = true;
    services::LocationServices::shared().setEnabled(false);
    app->authorizeLocation();
    EXPECT_EQ(registrations, 2);
    EXPECT_EQ(taken("#in#").size(), 1u);
}

} // namespace
