#include "sandbox/RequestRecord.h"

#include <gtest/gtest.h>

using sandbox::RequestRecord;

namespace {

RequestRecord formRecord(const std::string& path, RequestRecord::Pairs form)
{
    RequestRecord r;
    r.method = "POST";
    r.path = path;
    r.form = std::move(form);
    r.body = "a=b";
    return r;
}

} // namespace

// The request log and the control endpoint see redacted records: secrets are masked, the rest stays.
TEST(RequestRecord, RedactedMasksSecretsOnly)
{
    struct Case {
        const char* path;
        const char* key;
        bool masked;
    };
    const Case cases[] = {
        {"api/simplelogin", "k", true},
        {"api/sendmsg", "cert", true},
        {"api/getuserinfo", "SID", true},
        {"api/wappost", "skey", true},
        // The social check sends the network's token as "uid"; elsewhere "uid" is a plain account id.
        {"api/checktrdptybind", "uid", true},
        {"api/trdptylogin", "uid", false},
        {"api/homePageList", "uid", false},
        {"api/checktrdptybind", "sns", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.key);
        RequestRecord q;
        q.path = c.path;
        q.query = {{c.key, "secret-value"}, {"pf", "2"}};
        RequestRecord qr = q.redacted();
        EXPECT_EQ(qr.param(c.key) == "secret-value", !c.masked);
        EXPECT_EQ(qr.param("pf"), "2");

        RequestRecord f = formRecord(c.path, {{c.key, "secret-value"}, {"pf", "2"}}).redacted();
        EXPECT_EQ(f.param(c.key) == "secret-value", !c.masked);
        // A form with a secret does not keep its raw body either.
        EXPECT_EQ(f.body.find("a=b") == std::string::npos, c.masked);
    }
}

TEST(RequestRecord, RedactedMasksJsonAndHeaders)
{
    RequestRecord r;
    r.path = "stat/log";
    r.body = R"({"list": [{"token": "t1", "n": 1}]})";
    r.headers = {{"cookie", "s=1"}, {"Accept", "*/*"}};
    RequestRecord red = r.redacted();
    EXPECT_EQ(red.body.find("t1"), std::string::npos);
    EXPECT_NE(red.body.find("\"n\""), std::string::npos);
    EXPECT_EQ(red.header("Cookie"), "***");
    EXPECT_EQ(red.header("accept"), "*/*");
}
