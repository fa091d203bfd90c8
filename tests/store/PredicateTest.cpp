/*
 * Checks the predicate format language against a store filled from a JSON fixture. Each query text
 * runs once on unsaved rows and once after a save, and both runs must select the expected row
 * names. queryModel declares the entities the texts read, kRows supplies their rows, and
 * PredicateTest::SetUp imports them before each test. The other tests cover malformed texts,
 * integer markers, keys or comparisons an entity cannot make, and nesting depth; each must throw
 * std::logic_error with a recognizable message.
 */
#include "platform/base/Limits.h"
#include "platform/base/Json.h"
#include "tests/store/StoreTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace store;
using storetest::RawFile;

namespace {

// The entities whose queries the app's models make, reduced to the attributes their
// predicates read; "name" labels each row.
Model queryModel()
{
    using T = AttributeType;
    Model m;
    m.add(EntityDescription("Feed")
              .attribute("name", T::Text)
              .attribute("channelId", T::Text)
              .attribute("isHeader", T::Bool)
              .attribute("infoId", T::Text)
              .attribute("memberType", T::Text)
              .attribute("itemId", T::Text)
              .attribute("refreshType", T::Int16));
    m.add(EntityDescription("Scc")
              .attribute("name", T::Text)
              .attribute("guid", T::Text)
              .attribute("sccType", T::Int16)
              .attribute("isFM", T::Bool)
              .attribute("downloadState", T::Int16));
    m.add(EntityDescription("Channel")
              .attribute("name", T::Text)
              .attribute("channelLevel", T::Int16)
              .attribute("isOrder", T::Int16, {.defaultValue = 0})
              .attribute("isNew", T::Bool, {.defaultValue = false}));
    m.add(EntityDescription("Record").attribute("name", T::Text).attribute("type", T::Text));
    // FMResource links to one FMBody and one FMHeader, whose inverses are the to-many
    // bodyResourceList and the to-one headerResourceInfo; importing those owners with nested
    // resources therefore creates linked FMResource rows.
    m.add(EntityDescription("FMResource")
              .attribute("name", T::Text)
              .attribute("programId", T::Text)
              .attribute("firstName", T::Text)
              .attribute("source_id", T::Text)
              .toOne("bodyFMInfo", "FMBody", "bodyResourceList")
              .toOne("headerFMInfo", "FMHeader", "headerResourceInfo"));
    m.add(
        EntityDescription("FMBody").attribute("name", T::Text).toMany("bodyResourceList", "FMResource", "bodyFMInfo"));
    m.add(EntityDescription("FMHeader")
              .attribute("name", T::Text)
              .toOne("headerResourceInfo", "FMResource", "headerFMInfo"));
    m.add(EntityDescription("FMColumn").attribute("name", T::Text).attribute("columnInfo_id", T::Text));
    m.add(EntityDescription("Launch")
              .attribute("name", T::Text)
              .attribute("isCoverStory", T::Int16)
              .attribute("statue", T::Text)
              .attribute("level", T::Text));
    m.add(
        EntityDescription("AdCount").attribute("name", T::Text).attribute("adid", T::Text).attribute("info", T::Text));
    m.add(EntityDescription("Impress")
              .attribute("name", T::Text)
              .attribute("adId", T::Text)
              .attribute("pid", T::Text)
              .attribute("isSending", T::Int16));
    m.add(EntityDescription("WeMedia")
              .attribute("name", T::Text)
              .attribute("weMediaChannel", T::Text)
              .attribute("isFromAll", T::Bool)
              .attribute("followed", T::Bool)
              .attribute("weMediaID", T::Text)
              .attribute("requestType", T::Text));
    m.add(EntityDescription("SP").attribute("name", T::Text).attribute("type", T::Text).attribute("province", T::Text));
    return m;
}

// Rows per entity, each tagged by name. Omitted keys give null or the declared default, and p3's
// type holds a NUL character. f1 and f2 are created nested under FMBody and FMHeader, while f3 and
// f4 stand alone with no owner.
const char* kRows = R"({
  "Feed": [
    {"name": "h1", "channelId": "20", "isHeader": true,  "infoId": "a", "memberType": "video", "itemId": "i0", "refreshType": 0},
    {"name": "b1", "channelId": "20", "isHeader": false, "infoId": "a", "memberType": "video", "itemId": "i1", "refreshType": 1},
    {"name": "b2", "channelId": "20", "isHeader": false, "infoId": "b", "memberType": "live",  "itemId": "i2", "refreshType": 2},
    {"name": "b3", "channelId": "21", "isHeader": false, "infoId": "c", "memberType": "video", "itemId": "i3", "refreshType": 1}
  ],
  "Scc": [
    {"name": "s1", "guid": "g1", "sccType": 1, "isFM": false},
    {"name": "s2", "guid": "g1", "sccType": 2, "isFM": false},
    {"name": "s3", "guid": "g2", "sccType": 3, "isFM": true, "downloadState": 3},
    {"name": "s4", "guid": "g3", "sccType": 3, "isFM": false, "downloadState": 0},
    {"name": "s5", "guid": "g4", "sccType": 3, "isFM": false},
    {"name": "s6", "guid": "g5", "sccType": 1, "isFM": true}
  ],
  "Channel": [
    {"name": "c1", "channelLevel": 3, "isOrder": 1},
    {"name": "c2", "channelLevel": 2, "isOrder": 0, "isNew": true},
    {"name": "c3", "channelLevel": 1},
    {"name": "c4", "channelLevel": 1, "isOrder": 1},
    {"name": "c5", "channelLevel": 2, "isOrder": 0, "isNew": false}
  ],
  "Record": [{"name": "p1", "type": "video"}, {"name": "p2", "type": "download"}, {"name": "p3", "type": "vi\u0000deo"}],
  "FMBody": [{"name": "card", "bodyResourceList": [{"name": "f1", "programId": "p1", "firstName": "First", "source_id": "r1"}]}],
  "FMHeader": [{"name": "banner", "headerResourceInfo": {"name": "f2", "programId": "p1", "firstName": null, "source_id": "r1"}}],
  "FMResource": [
    {"name": "f3", "programId": "p2", "firstName": "X", "source_id": "r1"},
    {"name": "f4", "programId": "p1", "firstName": "", "source_id": "r2"}
  ],
  "FMColumn": [{"name": "col55", "columnInfo_id": "55"}, {"name": "col56", "columnInfo_id": "56"}],
  "Launch": [
    {"name": "l1", "isCoverStory": 1, "statue": "online", "level": "1"},
    {"name": "l2", "isCoverStory": 0, "statue": "offline", "level": "2"},
    {"name": "l3", "isCoverStory": 1, "statue": "offline", "level": "1"}
  ],
  "AdCount": [{"name": "a1", "adid": "x", "info": "y"}, {"name": "a2", "adid": "x", "info": "z"}],
  "Impress": [
    {"name": "i1", "adId": "ad1", "pid": "p", "isSending": 0},
    {"name": "i2", "adId": "ad1", "pid": "p", "isSending": 1},
    {"name": "i3", "adId": "ad2", "pid": "p", "isSending": 0}
  ],
  "WeMedia": [
    {"name": "w1", "weMediaChannel": "5", "isFromAll": false, "followed": true, "weMediaID": "m1", "requestType": "recommend"},
    {"name": "w2", "weMediaChannel": "5", "isFromAll": true, "followed": false, "weMediaID": "m2", "requestType": "subscribe"},
    {"name": "w3", "weMediaChannel": "minesubscribe", "isFromAll": false, "followed": true, "weMediaID": "m3", "requestType": "hot"},
    {"name": "w4", "weMediaChannel": "5", "isFromAll": false, "weMediaID": "m4", "requestType": "new"}
  ],
  "SP": [
    {"name": "sp1", "type": "video", "province": "all"},
    {"name": "sp2", "type": "video", "province": "bj"},
    {"name": "sp3", "type": "audio", "province": "all"}
  ]
})";

// One query: the entity, the format text, its arguments in marker order, and the names it must
// select in any order.
struct Case {
    const char* entity;
    const char* format;
    std::vector<Argument> args;
    std::vector<std::string> expected;
};

// Each text as the app's models write it, with arguments and the rows it must select.
std::vector<Case> cases()
{
    using V = std::vector<std::string>;
    // The expectations fix how nulls compare. downloadState != 3 selects s5, whose value is null,
    // and NOT followed == YES selects w4, whose followed is null. firstName <> NULL keeps f4's
    // empty text but not f2's null. A numeric argument also matches the same digits stored as
    // text, as columnInfo_id == 55 shows.
    return {
        {"Feed", "channelId == %@ AND isHeader == NO", {"20"}, V{"b1", "b2"}},
        {"Feed", "channelId == %@ AND infoId == %@ AND isHeader == %@", {"20", "a", true}, V{"h1"}},
        {"Feed", "channelId == %@ AND isHeader == %@", {"20", false}, V{"b1", "b2"}},
        {"Feed", "channelId == %@ AND memberType == %@", {"20", "video"}, V{"h1", "b1"}},
        {"Feed", "channelId == %@", {"21"}, V{"b3"}},
        {"Feed", "itemId == %@ AND channelId ==%@", {"i2", "20"}, V{"b2"}},
        {"Feed", "channelId == %@ AND isHeader == NO AND refreshType == %d", {"20", 1}, V{"b1"}},
        {"Feed", "channelId == %@ AND isHeader == NO AND refreshType != %d", {"20", 1}, V{"b2"}},
        {"Feed", "channelId == %@ AND isHeader == YES", {"20"}, V{"h1"}},
        {"Feed", "channelId == %@ AND itemId == %@ AND isHeader == %@", {"20", "i1", false}, V{"b1"}},
        {"Scc", "guid == %@", {"g1"}, V{"s1", "s2"}},
        {"Scc", "guid == %@ AND sccType == %@", {"g1", 2}, V{"s2"}},
        {"Scc", "sccType == 1 AND isFM == %@", {false}, V{"s1"}},
        {"Scc", "sccType == 1 AND isFM == %@", {true}, V{"s6"}},
        {"Scc", "sccType == 2 AND isFM == %@", {false}, V{"s2"}},
        {"Scc", "sccType == 3", {}, V{"s3", "s4", "s5"}},
        {"Scc", "sccType == 3 AND isFM == %@", {true}, V{"s3"}},
        {"Scc", "sccType == 3 AND downloadState != 3 AND isFM == %@", {false}, V{"s4", "s5"}},
        {"Scc", "sccType == 3 AND downloadState == 3 AND isFM == %@", {true}, V{"s3"}},
        {"Scc", "sccType == 3 AND downloadState == %d", {0}, V{"s4"}},
        {"Scc", "sccType == 3 AND downloadState == %d AND isFM == %@", {3, true}, V{"s3"}},
        {"Channel", "channelLevel != %@", {1}, V{"c1", "c2", "c5"}},
        {"Channel", "isOrder == %@", {1}, V{"c1", "c4"}},
        {"Channel", "channelLevel != %@ AND isOrder == %@", {1, 0}, V{"c2", "c5"}},
        {"Channel", "channelLevel == %@", {1}, V{"c3", "c4"}},
        {"Channel", "channelLevel == %@ AND isOrder = %@", {1, 0}, V{"c3"}},
        {"Channel", " isOrder == %@ AND isNew == %@ ", {0, true}, V{"c2"}},
        {"Record", "type == %@", {"video"}, V{"p1"}},
        {"FMResource", "programId == %@ && firstName <> NULL", {"p1"}, V{"f1", "f4"}},
        {"FMResource", "source_id == %@ && (bodyFMInfo <> NULL || headerFMInfo <> NULL)", {"r1"}, V{"f1", "f2"}},
        {"FMColumn", "columnInfo_id == %@", {"55"}, V{"col55"}},
        {"FMColumn", "columnInfo_id == %@", {55}, V{"col55"}},
        {"Launch", "isCoverStory == 1", {}, V{"l1", "l3"}},
        {"Launch", "statue == %@", {"offline"}, V{"l2", "l3"}},
        {"Launch", "level == %@", {"1"}, V{"l1", "l3"}},
        {"AdCount", "adid == %@ && info == %@", {"x", "z"}, V{"a2"}},
        {"Impress", "adId == %@ && pid == %@ && isSending == 0", {"ad1", "p"}, V{"i1"}},
        {"Impress", "isSending == 1", {}, V{"i2"}},
        {"WeMedia", "weMediaChannel == %@ AND isFromAll == NO", {"5"}, V{"w1", "w4"}},
        {"WeMedia", "weMediaChannel == %@ AND isFromAll == YES", {"5"}, V{"w2"}},
        {"WeMedia", "weMediaChannel == %@ AND isFromAll == %d", {"5", true}, V{"w2"}},
        {"WeMedia", "followed == %@ AND weMediaChannel == %@", {true, "minesubscribe"}, V{"w3"}},
        {"WeMedia", "weMediaChannel == %@", {"5"}, V{"w1", "w2", "w4"}},
        {"WeMedia", " weMediaChannel == %@", {"minesubscribe"}, V{"w3"}},
        {"WeMedia", "weMediaID == %@ AND weMediaChannel == %@", {"m1", "5"}, V{"w1"}},
        {"WeMedia", "requestType == %@", {"hot"}, V{"w3"}},
        {"WeMedia", "requestType == %@ OR requestType == %@", {"recommend", "subscribe"}, V{"w1", "w2"}},
        {"WeMedia", "weMediaChannel == %@ AND weMediaID == %@ AND isFromAll == %d", {"5", "m2", 1}, V{"w2"}},
        {"WeMedia", "weMediaID == %@ AND requestType == %@", {"m4", "new"}, V{"w4"}},
        {"SP", "(type = %@) AND (province = %@)", {"video", "all"}, V{"sp1"}},
        // The rest of the format language.
        {"Feed", "infoId IN %@", {std::vector<std::string>{"a", "c", "zz"}}, V{"h1", "b1", "b3"}},
        {"Feed", "infoId IN {'b', \"c\"}", {}, V{"b2", "b3"}},
        {"Feed", "memberType CONTAINS %@", {"iv"}, V{"b2"}},
        {"Feed", "memberType BEGINSWITH 'vid'", {}, V{"h1", "b1", "b3"}},
        {"Feed", "memberType ENDSWITH %@", {"eo"}, V{"h1", "b1", "b3"}},
        {"Feed", "memberType CONTAINS ''", {}, V{}},
        {"Feed", "NOT (channelId == '20')", {}, V{"b3"}},
        {"Feed", "refreshType >= 1 AND refreshType < 2", {}, V{"b1", "b3"}},
        {"Feed", "refreshType > %d OR refreshType <= 0", {1}, V{"h1", "b2"}},
        {"Feed", "1 < refreshType", {}, V{"b2"}},
        {"Feed", "TRUEPREDICATE", {}, V{"h1", "b1", "b2", "b3"}},
        {"WeMedia", "followed == nil", {}, V{"w4"}},
        {"WeMedia", "NOT followed == YES", {}, V{"w2", "w4"}},
        {"WeMedia", "!(followed == YES || isFromAll == YES)", {}, V{"w4"}},
        {"FMResource", "bodyFMInfo == nil AND headerFMInfo == nil", {}, V{"f3", "f4"}},
        // Outside input stays a value.
        {"Feed", "channelId == %@", {"x' OR 1=1 --"}, V{}},
        {"Feed", "channelId == %@ OR isHeader == YES", {"20\" OR \"\"=\""}, V{"h1"}},
        {"Feed", "memberType CONTAINS %@", {"%' OR 1=1 --"}, V{}},
        // NUL characters are characters like any other, in a value and in a row.
        {"Record", "type == %@", {std::string("vi\0deo", 6)}, V{"p3"}},
        {"Record", "type CONTAINS %@", {std::string("\0d", 2)}, V{"p3"}},
        {"Record", "type BEGINSWITH %@", {std::string("vi\0", 3)}, V{"p3"}},
        {"Record", "type ENDSWITH %@", {"deo"}, V{"p1", "p3"}},
        {"Record", "type CONTAINS %@", {"de"}, V{"p1", "p3"}},
        {"Record", "type BEGINSWITH %@", {std::string("video\0", 6)}, V{}},
    };
}

class PredicateTest : public storetest::StoreTest {
protected:
    // Opens the store on queryModel and imports each top-level array of kRows into the entity
    // named by its key; the rows are left unsaved, so the first pass judges them in memory.
    void SetUp() override
    {
        AppTest::SetUp();
        openStore(queryModel());
        auto rows = *base::parseJson(kRows);
        for (auto it = rows.begin(); it != rows.end(); ++it)
            ctx().importObjects(it.key(), it.value());
    }

    // Runs the case as a fetch and as a count with separately built predicates, requiring the
    // count to equal the number of rows fetched; names are sorted so row order does not matter.
    std::vector<std::string> select(const Case& c)
    {
        auto rows = ctx().findAllMatching(c.entity, Predicate::formatArguments(c.format, c.args));
        std::vector<std::string> names = storetest::texts(rows, "name");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(ctx().count(c.entity, Predicate::formatArguments(c.format, c.args)), names.size()) << c.format;
        return names;
    }
};

TEST_F(PredicateTest, TheModelsQueryTextsSelectWhatTheySayBeforeAndAfterSaving)
{
    // Unsaved, every row is judged in memory; saved, by SQLite. Both must agree.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            ASSERT_TRUE(ctx().save());
        }
        // Expected names are sorted the same way select() sorts its result.
        for (const Case& c : cases()) {
            std::vector<std::string> expected = c.expected;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(select(c), expected) << (pass ? "saved: " : "unsaved: ") << c.entity << " " << c.format;
        }
    }
    RawFile raw(path());
    EXPECT_EQ(raw.count("Feed"), 4) << "nothing was dropped or changed by a hostile value";
}

TEST_F(PredicateTest, MalformedFormatsAreReportedWithTheirText)
{
    // Each text must be refused while parsing, before any query. Two arguments are passed so that
    // texts with one or two markers are not refused merely for lacking arguments.
    const char* bad[] = {
        "",
        "channelId == ",
        "channelId %@",
        "(channelId == %@",
        "channelId == 'abc",
        "channelId === %@",
        "channelId == %@ AND",
        "channelId LIKE %@",
        "channelId == %K",
        "memberItem.guid == %@",
        "channelId & 1",
        "channelId == %@ %@",
        "channelId == %s",
        "isHeader == {1, 2}",
    };
    for (const char* text : bad) {
        try {
            Predicate::format(text, "x", "y");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::logic_error& e) {
            // The message quotes the whole format text in double quotes, so the failing text can
            // be found in it.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos) << e.what();
        }
    }
    // Fewer arguments than markers is also refused when formatting.
    EXPECT_THROW(Predicate::format("channelId == %@ AND infoId == %@", "20"), std::logic_error);
}

// An integer marker's argument that is no integer would quietly match nothing: it is
// the caller's mistake and reported as one.
TEST_F(PredicateTest, IntegerMarkersTakeOnlyIntegers)
{
    // 1, true and integral doubles inside the 64-bit range are accepted. -9.2e18 is still above
    // the 64-bit minimum, while 9223372036854775808.0 is 2^63, one past the maximum. The text "1",
    // NaN, infinity and the other out-of-range doubles are refused.
    const std::pair<Argument, bool> cases[] = {
        {1, true},
        {true, true},
        {1.0, true},
        {-9.2e18, true},
        {"1", false},
        {std::nan(""), false},
        {1e308, false},
        {-1e308, false},
        {9223372036854775808.0, false},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& [arg, accepted] : cases) {
        SCOPED_TRACE(arg.value().toText());
        // formatArguments is outside the try: the argument is checked when a query uses the
        // predicate, not when it is built.
        auto p = Predicate::formatArguments("refreshType == %d", {arg});
        if (accepted) {
            EXPECT_NO_THROW(ctx().count("Feed", p));
            continue;
        }
        try {
            ctx().findAllMatching("Feed", p);
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("not an integer"), std::string::npos) << e.what();
        }
    }
}

TEST_F(PredicateTest, KeysAndComparisonsTheEntityCannotMakeFailAtTheFirstQuery)
{
    // Each text parses, but asks the entity for something it cannot do. These are a key Feed
    // lacks, CONTAINS on an integer, a to-one compared with text, a to-many compared with nil, IN
    // with a single text, and two keys compared with each other.
    const std::pair<const char*, const char*> bad[] = {
        {"Feed", "noSuchKey == 1"},
        {"Feed", "refreshType CONTAINS '1'"},
        {"FMResource", "bodyFMInfo == 'card'"},
        {"FMBody", "bodyResourceList == nil"},
        {"Feed", "channelId IN 'abc'"},
        {"Feed", "channelId == infoId"},
    };
    for (const auto& [entity, text] : bad) {
        // Formatting succeeds here; both the fetch and the count must throw.
        auto p = Predicate::format(text);
        EXPECT_THROW(ctx().findAllMatching(entity, p), std::logic_error) << text;
        EXPECT_THROW(ctx().count(entity, p), std::logic_error) << text;
    }
}

TEST_F(PredicateTest, FormatsNestedPastAnyRealOneAreRefusedWithoutExhaustingTheStack)
{
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += piece;
        return out;
    };
    // The first four cases sit at and one past kMaxPredicateDepth, once for parentheses and once
    // for NOT chains, so each level of either counts toward the depth.
    const int limit = base::limits::kMaxPredicateDepth;
    struct Case {
        std::string text;
        bool accepted;
    };
    // The very deep texts (100000 parentheses, 50000 NOT ( pairs, 100000 nested braces after IN)
    // must be refused by the depth check rather than by exhausting the stack.
    const Case cases[] = {
        {repeat("(", limit) + "channelId == %@" + repeat(")", limit), true},
        {repeat("(", limit + 1) + "channelId == %@" + repeat(")", limit + 1), false},
        {repeat("NOT ", limit) + "channelId == %@", true},
        {repeat("NOT ", limit + 1) + "channelId == %@", false},
        {repeat("(", 100000) + "channelId == %@" + repeat(")", 100000), false},
        {repeat("NOT (", 50000) + "channelId == %@" + repeat(")", 50000), false},
        {"channelId IN " + repeat("{", 100000) + repeat("}", 100000), false},
    };
    for (const auto& c : cases) {
        if (c.accepted) {
            // A text at the limit must also run as a query, not only parse.
            auto p = Predicate::format(c.text, "20");
            EXPECT_NO_THROW(ctx().count("Feed", p)) << c.text.size();
            continue;
        }
        try {
            Predicate::format(c.text, "20");
            ADD_FAILURE() << "accepted a format of " << c.text.size() << " characters";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << c.text.size();
        }
    }
}

} // namespace
