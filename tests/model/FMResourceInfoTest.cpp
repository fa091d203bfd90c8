/*
 * Tests how programme resources, column details and column lists are saved. For resources, it
 * checks which audio file is played and which is kept, and how the name from a programme's first
 * page reaches later pages and the cards that hold them. For columns, refreshed details keep a tag
 * set locally, a first page of the list replaces stored columns, and later pages add to them. The
 * boolean passed to saveFMResourceInfo and saveFMColumnList marks a first page.
 */
#include <gtest/gtest.h>

#include "app/model/FMColumnInfo.h"
#include "platform/base/Json.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMResourceInfo.h"
#include "tests/model/ModelTest.h"

namespace {

using FMResourceInfoTest = ModelTest;

// Collects each row's firstName() in order, so a whole page's names compare at once.
std::vector<std::string> firstNames(const FMResourceInfoList& rows)
{
    std::vector<std::string> names;
    for (const auto& r : rows)
        names.push_back(r->firstName());
    return names;
}

} // namespace

TEST_F(FMResourceInfoTest, AddressToPlayAndToKeep)
{
    struct Case {
        const char* name;
        const char* files;
        std::optional<std::string> play;
        std::optional<std::string> keep;
    };
    // Each case pairs an audiolist with the expected play and keep addresses. Playing takes the
    // first file ending in .mp3 in any letter case, while keeping takes the first ending in
    // lower-case .mp3. Other extensions, a path with .mp3 only in a folder name, an empty list and
    // a non-list give neither.
    const Case cases[] = {
        {"upper-case first",
         R"([{"filePath": "http://127.0.0.1/a.MP3"}, {"filePath": "http://127.0.0.1/b.mp3", "size": "20"}])",
         "http://127.0.0.1/a.MP3", "http://127.0.0.1/b.mp3"},
        {"only upper case", R"([{"filePath": "http://127.0.0.1/a.Mp3"}])", "http://127.0.0.1/a.Mp3", std::nullopt},
        {"other kinds first", R"([{"filePath": "http://127.0.0.1/a.m4a"}, {"filePath": "http://127.0.0.1/dir.mp3/b"},
                                  {"filePath": "http://127.0.0.1/c.mp3"}])",
         "http://127.0.0.1/c.mp3", "http://127.0.0.1/c.mp3"},
        {"no files", "[]", std::nullopt, std::nullopt},
        {"not a list", R"("x")", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = FMResourceInfo::saveFMResourceInfo(
            json((std::string(R"([{"source_id": "s", "title": "t", "audiolist": )") + c.files + "}]").c_str()), true);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->getAudioPlayUrl(), c.play);
        auto keep = rows[0]->getMP3FMFileInfo();
        // A missing file becomes nullopt, so both outcomes compare as one optional.
        EXPECT_EQ(keep ? std::optional<std::string>(keep->filePath()) : std::nullopt, c.keep);
    }
}

TEST_F(FMResourceInfoTest, FirstNameOfAProgramme)
{
    // A card holds a resource of the programme before its pages are read.
    FMRecommendBody::saveFMRecommendBody(json(R"([{"cardTitle": "推荐", "showNum": "1", "resourceInfo": [
        {"source_id": "r3", "programId": "p1", "title": "第三期"}]}])"));

    // On a first page, every resource of programme p1 takes the first resource's title, "第一期", as
    // its firstName.
    auto first = FMResourceInfo::saveFMResourceInfo(json(R"([
        {"source_id": "r1", "programId": "p1", "title": "第一期"},
        {"source_id": "r2", "programId": "p1", "title": "第二期"}])"),
                                                    true);
    EXPECT_EQ(firstNames(first), (std::vector<std::string>{"第一期", "第一期"}));

    // A later page takes the programme's stored name and hands it to the card's resource.
    auto later = FMResourceInfo::saveFMResourceInfo(json(R"([
        {"source_id": "r3", "programId": "p1", "title": "第三期"},
        {"source_id": "r4", "programId": "p1", "title": "第四期"}])"),
                                                    false);
    // Both rows of the later page get the first page's name, not their own titles.
    EXPECT_EQ(firstNames(later), (std::vector<std::string>{"第一期", "第一期"}));
    reopen();
    auto card = FMRecommendBody::getFMRecommendBodyInfos();
    ASSERT_EQ(card.size(), 1u);
    // The card's resource r3 is the same stored row the later page saved, so it now carries the
    // name too.
    EXPECT_EQ(card[0]->bodyResourceList()[0]->firstName(), "第一期");
    // With an unmatched second argument, the name is still found by programId p1. For p2, which no
    // resource has, the result is empty even though r3 exists.
    EXPECT_EQ(FMResourceInfo::getNewsetNameWithGroupID("p1", "none"), "第一期");
    EXPECT_EQ(FMResourceInfo::getNewsetNameWithGroupID("p2", "r3"), "");

    // A programme never read from its first page has no name to give.
    auto orphan =
        FMResourceInfo::saveFMResourceInfo(json(R"([{"source_id": "x", "programId": "p9", "title": "t"}])"), false);
    // A later page of an unknown programme leaves firstName empty.
    EXPECT_EQ(firstNames(orphan), std::vector<std::string>{""});
}

TEST_F(FMResourceInfoTest, ColumnDetailsKeepTheirTags)
{
    // The numeric id 42 is stored as the text "42", and tags start empty when the reply sends
    // none.
    auto details = FMColumnInfo::saveFMColumnInfo(json(R"({"id": 42, "programName": "夜话", "operator": "op"})"));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->columnInfo_id(), "42");
    EXPECT_EQ(details->column_operator(), "op");
    EXPECT_EQ(details->tags(), "");
    details->setTags("talk"); // the player screen's column kind
    // The local tag is saved before the refresh, so the refresh meets it on a stored row.
    OrvelDB::save();

    // The refresh sends the id as text, along with its own tags. The row keeps the local "talk"
    // tag, takes the new programName, and gets no twin, as the count after reopen shows.
    auto refreshed = FMColumnInfo::saveFMColumnInfo(json(R"({"id": "42", "programName": "夜话2", "tags": "server"})"));
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->tags(), "talk");
    reopen();
    EXPECT_EQ(ctx().count(FMColumnInfo::kEntityName), 1u);
    EXPECT_EQ(FMColumnInfo::getFMColumnInfo("42")->programName(), "夜话2");
    // A reply without an id, or one that is not a dictionary, saves nothing and returns null.
    EXPECT_FALSE(FMColumnInfo::saveFMColumnInfo(json(R"({"programName": "无id"})")));
    EXPECT_FALSE(FMColumnInfo::saveFMColumnInfo(json("[]")));
}

TEST_F(FMResourceInfoTest, ColumnListPages)
{
    // Two first-page columns and one later-page column make three rows. A new first page then
    // leaves only its own row.
    FMColumnList::saveFMColumnList(json(R"([{"fmColoum_id": "1"}, {"fmColoum_id": "2"}])"), true);
    FMColumnList::saveFMColumnList(json(R"([{"fmColoum_id": "3"}])"), false);
    EXPECT_EQ(ctx().count(FMColumnList::kEntityName), 3u);
    auto first = FMColumnList::saveFMColumnList(json(R"([{"fmColoum_id": "9", "programName": "新"}])"), true);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->programName(), "新");
    EXPECT_EQ(ctx().count(FMColumnList::kEntityName), 1u);
}
