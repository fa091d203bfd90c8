#include <gtest/gtest.h>

#include "app/model/OVNewsObject.h"
#include "platform/base/Json.h"
#include "tests/model/ModelTest.h"

namespace {

using OVNewsObjectTest = ModelTest;

using Field = std::optional<std::string> OVNewsObject::*;

// Each request key and the field it fills; the title is apart (it reads "" when missing).
const std::pair<const char*, Field> kFields[] = {
    {"link", &OVNewsObject::newsUrl},        {"id", &OVNewsObject::newsId},
    {"type", &OVNewsObject::newsPageType},   {"tag", &OVNewsObject::newsPageTag},
    {"blt", &OVNewsObject::newsPageBlt},     {"sw", &OVNewsObject::newsPageSW},
    {"simid", &OVNewsObject::newsPageSIMID}, {"reftype", &OVNewsObject::newsPageRefType},
    {"rToken", &OVNewsObject::newsrToken},
};

} // namespace

TEST_F(OVNewsObjectTest, EachRequestKeyFillsItsOwnFieldOnly)
{
    // A request with one key fills that field alone; numbers arrive as text.
    for (const auto& [key, field] : kFields) {
        SCOPED_TRACE(key);
        base::Value request = base::Value::object();
        request[key] = 1001;
        auto news = OVNewsObject::newsObjectWithArticle(request);
        for (const auto& [otherKey, other] : kFields)
            EXPECT_EQ(news.get()->*other, other == field ? std::optional<std::string>("1001") : std::nullopt)
                << otherKey;
        EXPECT_EQ(news->newsTitle, "");
        EXPECT_FALSE(news->channelId);
    }
}

TEST_F(OVNewsObjectTest, TitleAndReferringChannel)
{
    // The referring channel is the application's editor channel at the time of the request.
    state->echannelId = "n8";
    auto news = OVNewsObject::newsObjectWithArticle(json(R"({"title": "头条", "link": "http://127.0.0.1/a/1.html"})"));
    EXPECT_EQ(news->newsTitle, "头条");
    EXPECT_EQ(news->channelId, "n8");
    state->echannelId = "n9";
    EXPECT_EQ(news->channelId, "n8");

    // No channel, no request: nothing but the empty title.
    state->echannelId.clear();
    for (const char* request : {"null", "[]", R"({"title": null})"}) {
        SCOPED_TRACE(request);
        auto bare = OVNewsObject::newsObjectWithArticle(json(request));
        EXPECT_EQ(bare->newsTitle, "");
        EXPECT_FALSE(bare->channelId);
        for (const auto& [key, field] : kFields)
            EXPECT_FALSE(bare.get()->*field) << key;
    }
}
