/*
 * Exercises the store's context against a real file through the StoreTest fixture. Rows are
 * created, changed, deleted and imported through ctx() and then saved. They are then checked
 * either through the context's own queries or by reading the file directly with RawFile. Several
 * tests drop their own handles and call reopen(), so values come back from the file rather than
 * from objects still held in memory. The last test extends the feed model with a Clip entity and
 * reopens on that model to check how imported texts are bounded.
 */
#include "tests/store/StoreTestSupport.h"
#include "platform/base/Json.h"

#include <cmath>
#include <limits>

using namespace store;
using storetest::RawFile;
using storetest::TestItem;
using storetest::texts;

namespace {

// Appends the decimal n to prefix, so label("title ", 12) gives "title 12"; generated rows get
// distinct, predictable titles this way.
std::string label(const char* prefix, int n)
{
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

class ContextTest : public storetest::StoreTest {
protected:
    // Creates an unsaved Item with only title, channelId and localTime set; by default every row
    // is in channel "20" at time 0, so tests that filter or sort pass their own values.
    ObjectPtr item(const std::string& title, const std::string& channel = "20", double localTime = 0)
    {
        auto o = ctx().create("Item");
        o->setString("title", title);
        o->setString("channelId", channel);
        o->setDouble("localTime", localTime);
        return o;
    }
};

// One row gets a value of every attribute type and a second row gets none; after a save and
// reopen, the first checks round-tripping and the second checks how nulls and declared defaults
// read.
TEST_F(ContextTest, EveryAttributeTypeSurvivesAReopen)
{
    auto full = ctx().create("Item");
    full->setString("title", "澜屿 \"quoted\" 'single' \\ end");
    full->setInt("count16", 40000); // beyond 16 bits: kept at the largest value
    full->setInt("count32", -123456);
    // A value near the bottom of the 64-bit range, so the full width of the "big" attribute must
    // survive the file.
    full->setInt("big", std::numeric_limits<int64_t>::min() + 1);
    full->setDouble("ratio", 3.25);
    full->setDouble("small", 0.1);
    full->setBool("flag", true);
    full->setDate("when", 1700000000.5);
    full->setValue("data", Blob{0, 1, 255, 0, 7});
    auto empty = ctx().create("Item");
    // The ids are read before the save and compared after reopen, so a row keeps the object ID it
    // was given at creation.
    int64_t fullId = full->objectID(), emptyId = empty->objectID();
    ASSERT_TRUE(ctx().save());
    // Releasing the last handles before reopen makes the checks below read what the file holds.
    full.reset();
    empty.reset();
    reopen();

    // findAll returns the two rows in creation order here: rows[0] is full and rows[1] is empty.
    auto rows = ctx().findAll("Item");
    ASSERT_EQ(rows.size(), 2u);
    auto& a = rows[0];
    EXPECT_EQ(a->objectID(), fullId);
    EXPECT_EQ(a->getString("title"), "澜屿 \"quoted\" 'single' \\ end");
    // 40000 was stored as 32767, the largest signed 16-bit value.
    EXPECT_EQ(a->getInt("count16"), 32767);
    EXPECT_EQ(a->getInt("count32"), -123456);
    EXPECT_EQ(a->getInt("big"), std::numeric_limits<int64_t>::min() + 1);
    EXPECT_EQ(a->getDouble("ratio"), 3.25);
    // small reads back as 0.1 rounded to single precision, so that attribute keeps float width,
    // unlike ratio.
    EXPECT_EQ(a->getDouble("small"), static_cast<double>(0.1f));
    EXPECT_TRUE(a->getBool("flag"));
    EXPECT_EQ(a->getDate("when"), 1700000000.5);
    EXPECT_EQ(a->getBlob("data"), (Blob{0, 1, 255, 0, 7}));

    auto& b = rows[1];
    EXPECT_EQ(b->objectID(), emptyId);
    for (const char* key : {"title", "count16", "count32", "big", "ratio", "small", "flag", "when", "data"})
        EXPECT_TRUE(b->isNull(key)) << key;
    // A null text reads as "" through getString, while getOptString and getOptInt return nullopt;
    // that is how a caller tells null from empty.
    EXPECT_EQ(b->getString("title"), "");
    EXPECT_EQ(b->getOptString("title"), std::nullopt);
    EXPECT_EQ(b->getOptInt("count32"), std::nullopt);
    EXPECT_EQ(b->getInt("isOrder"), 0) << "the declared default";
    // isOrder was never set yet is not null: its declared default is held by the row, not only
    // substituted when read.
    EXPECT_FALSE(b->isNull("isOrder"));
}

// A batch large enough to keep its rows' values in an arena: the rows reach the file as
// set, stay usable after the save (and after the store lets them go), and change as
// any other row does.
TEST_F(ContextTest, ALargeBatchOfNewRowsSavesAndChangesLikeAnyOther)
{
    ObjectList rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back(item(label("title ", i), "21", i));
    ASSERT_TRUE(ctx().save());
    rows[2999]->setString("title", std::string(4000, 'y')); // past its block's room
    rows[1000]->setString("title", "short");
    // Deleting rows[5] leaves 2999 rows after the save and moves every later row one index earlier
    // in the sorted list.
    ctx().deleteObject(rows[5]);
    ASSERT_TRUE(ctx().save());
    const int64_t lastId = rows[2999]->objectID();
    // Dropping the first 1500 handles lets the store release those rows while the other handles
    // are kept across reopen.
    rows.erase(rows.begin(), rows.begin() + 1500);
    reopen();
    // rows.front() is now the old rows[1500], still readable after reopen.
    EXPECT_EQ(rows.front()->getString("title"), "title 1500") << "held past the store";
    auto stored = ctx().findAllSorted("Item", "localTime", true);
    ASSERT_EQ(stored.size(), 2999u);
    EXPECT_EQ(stored[0]->getString("title"), "title 0");
    EXPECT_EQ(stored[5]->getString("title"), "title 6");
    // stored[999] is the old rows[1000], one place earlier because index 5 was deleted.
    EXPECT_EQ(stored[999]->getString("title"), "short");
    EXPECT_EQ(stored.back()->objectID(), lastId);
    EXPECT_EQ(stored.back()->getString("title"), std::string(4000, 'y'));
}

TEST_F(ContextTest, SettingConvertsToTheAttributeType)
{
    auto o = ctx().create("Item");
    // Each setter converts to the attribute's declared type: an int into a text gives its decimal
    // text, "42abc" into an integer keeps the leading 42, "2.5" becomes 2.5, "yes" into a bool
    // becomes 1, and 7.9 into count16 becomes 7, cut rather than rounded.
    o->setInt("title", 12345);
    o->setString("count32", "42abc");
    o->setString("ratio", "2.5");
    o->setString("flag", "yes");
    o->setDouble("count16", 7.9);
    EXPECT_EQ(o->value("title"), FieldValue("12345"));
    EXPECT_EQ(o->value("count32"), FieldValue(42));
    EXPECT_EQ(o->value("ratio"), FieldValue(2.5));
    EXPECT_EQ(o->value("flag"), FieldValue(1));
    EXPECT_EQ(o->value("count16"), FieldValue(7));
    // Unknown keys and unknown entities throw std::logic_error, whether setting, getting or
    // creating.
    EXPECT_THROW(o->setString("noSuchKey", "x"), std::logic_error);
    EXPECT_THROW((void)o->getString("noSuchKey"), std::logic_error);
    EXPECT_THROW(ctx().create("NoSuchEntity"), std::logic_error);
}

TEST_F(ContextTest, QueriesSeeUnsavedInsertsAndChangesAndHideUnsavedDeletes)
{
    auto a = item("a");
    auto b = item("b");
    ASSERT_TRUE(ctx().save());

    // With a and b saved, c is inserted, a deleted and b changed, all unsaved, so the context and
    // the file now disagree until the next save.
    auto c = item("c");
    ctx().deleteObject(a);
    b->setString("channelId", "99");

    EXPECT_EQ(texts(ctx().findAll("Item"), "title"), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(texts(ctx().findAllMatching("Item", Predicate::format("channelId == %@", "20")), "title"),
              (std::vector<std::string>{"c"}))
        << "b no longer matches by its unsaved value, a is deleted";
    // The lookup returns the very object b, matched by its unsaved channelId.
    EXPECT_EQ(ctx().findFirstByAttribute("Item", "channelId", "99"), b);
    EXPECT_EQ(ctx().count("Item"), 2u);
    EXPECT_EQ(ctx().count("Item", Predicate::format("channelId == %@", "20")), 1u);
    EXPECT_TRUE(a->isDeleted());
    EXPECT_EQ(a->getString("title"), "a") << "a deleted row stays readable";

    // RawFile reads the file directly, so until the save it still shows a and b, and b's old
    // channel.
    RawFile raw(path());
    EXPECT_EQ(raw.column("SELECT title FROM Item ORDER BY Z_PK"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(raw.column("SELECT channelId FROM Item WHERE title = 'b'"), (std::vector<std::string>{"20"}));

    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(raw.column("SELECT title FROM Item ORDER BY Z_PK"), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(raw.column("SELECT channelId FROM Item WHERE title = 'b'"), (std::vector<std::string>{"99"}));
    // After the save the deleted object keeps its values and stays marked deleted.
    EXPECT_EQ(a->getString("title"), "a");
    EXPECT_TRUE(a->isDeleted());
}

TEST_F(ContextTest, AnUnstoredRowHoldsItsValuesAndNeverReachesTheFile)
{
    item("kept");
    // makeUnstored gives a row of the entity that no save writes: it takes values with the usual
    // conversions, reports no changes and is absent from queries.
    auto loose = ctx().makeUnstored("Item");
    ASSERT_TRUE(loose);
    loose->setString("title", "loose");
    loose->setInt("channelId", 7); // converted as for any row
    EXPECT_EQ(loose->getString("title"), "loose");
    EXPECT_EQ(loose->getString("channelId"), "7");
    EXPECT_FALSE(loose->hasChanges());
    EXPECT_EQ(texts(ctx().findAll("Item"), "title"), (std::vector<std::string>{"kept"}));

    // Changing it after the save still leaves the context without changes, and the file holds only
    // the kept row.
    ASSERT_TRUE(ctx().save());
    loose->setString("title", "changed after the save");
    EXPECT_FALSE(ctx().hasChanges());
    EXPECT_EQ(RawFile(path()).column("SELECT title FROM Item ORDER BY Z_PK"), (std::vector<std::string>{"kept"}));
}

TEST_F(ContextTest, TruncateHidesRowsAtOnceAndTheFileLosesThemAtTheNextSave)
{
    for (int i = 0; i < 5; ++i)
        item(label("t", i));
    ASSERT_TRUE(ctx().save());
    // truncate returns how many rows it hid (5); queries and count skip them at once, while the
    // file keeps all 5 until the save deletes them.
    EXPECT_EQ(ctx().truncate("Item"), 5u);
    EXPECT_TRUE(ctx().findAll("Item").empty());
    EXPECT_EQ(ctx().count("Item"), 0u);
    RawFile raw(path());
    EXPECT_EQ(raw.count("Item"), 5);
    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(raw.count("Item"), 0);

    // A row made and deleted before a save never reaches the file.
    auto gone = item("never");
    ctx().deleteObject(gone);
    // Creating and deleting a row before any save cancels out, leaving nothing to save.
    EXPECT_FALSE(ctx().hasChanges());
    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(raw.count("Item"), 0);
}

TEST_F(ContextTest, SortedPagesAgreeBeforeAndAfterSaving)
{
    // Stored rows at even times, unsaved ones at odd times, one stored row moved to the
    // front by an unsaved change, one deleted: the page must be cut from the merged list.
    std::vector<ObjectPtr> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(item(label("s", i * 2), "20", i * 2));
    ASSERT_TRUE(ctx().save());
    for (int i = 0; i < 10; ++i)
        rows.push_back(item(label("u", i * 2 + 1), "20", i * 2 + 1));
    // rows[8] is s16, moved to time -1 so it sorts first; rows[2] is s4, deleted.
    rows[8]->setDouble("localTime", -1);
    ctx().deleteObject(rows[2]);
    item("other channel", "21", 3);

    // The request takes the entity, predicate, sort keys, a limit of 5 and an offset of 2. Channel
    // 20 sorted ascending is s16, s0, u1, s2, u3, u5, s6 and so on, with s4 gone and the
    // channel-21 row left out. Skipping two rows and taking five gives the expected titles.
    FetchRequest page{"Item", Predicate::format("channelId == %@", "20"), {{"localTime", true}}, 5, 2};
    std::vector<std::string> expected{"u1", "s2", "u3", "u5", "s6"};
    EXPECT_EQ(texts(ctx().fetch(page), "title"), expected);
    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(texts(ctx().fetch(page), "title"), expected);

    // Equal sort keys keep the stored order, also when descending.
    for (const char* t : {"x1", "x2", "x3"})
        item(t, "30", 5);
    // A limit of 0 means no limit, so all three tied rows come back.
    FetchRequest ties{"Item", Predicate::format("channelId == %@", "30"), {{"localTime", false}}, 0, 0};
    EXPECT_EQ(texts(ctx().fetch(ties), "title"), (std::vector<std::string>{"x1", "x2", "x3"}));
    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(texts(ctx().fetch(ties), "title"), (std::vector<std::string>{"x1", "x2", "x3"}));
    EXPECT_THROW(ctx().findAllSorted("Item", "noSuchKey", true), std::logic_error);

    // Descending pages cut inside runs of equal keys keep that order too, unsaved and saved.
    const double times[] = {9, 8, 8, 8, 8, 7, 7};
    // Times 9,8,8,8,8,7,7 sorted descending give y0, then y1..y4 in insertion order, then y5 and
    // y6.
    for (int i = 0; i < 7; ++i)
        item(label("y", i), "31", times[i]);
    struct Page {
        size_t limit, offset;
        std::vector<std::string> titles;
    };
    // Offsets 2 and 4 cut inside the run of 8s, limit 0 takes everything after the offset, and
    // offset 7 is past all seven rows, so that page is empty.
    const Page pages[] = {
        {2, 0, {"y0", "y1"}},
        {2, 2, {"y2", "y3"}},
        {3, 4, {"y4", "y5", "y6"}},
        {1, 5, {"y5"}},
        {0, 3, {"y3", "y4", "y5", "y6"}},
        {2, 7, {}},
    };
    // The same pages are checked first with all seven rows unsaved, then after saving them.
    for (bool saved : {false, true}) {
        if (saved) {
            ASSERT_TRUE(ctx().save());
        }
        for (const auto& p : pages) {
            SCOPED_TRACE(::testing::Message() << "saved " << saved << ", limit " << p.limit << ", offset " << p.offset);
            FetchRequest r{
                "Item", Predicate::format("channelId == %@", "31"), {{"localTime", false}}, p.limit, p.offset};
            EXPECT_EQ(texts(ctx().fetch(r), "title"), p.titles);
        }
    }
}

TEST_F(ContextTest, OneRowIsOneObjectWhileHeld)
{
    // The test relies on Item rows being TestItem objects; lines is a member of that object, not a
    // stored attribute.
    auto made = std::static_pointer_cast<TestItem>(item("one"));
    made->lines = 3;
    EXPECT_EQ(ctx().findFirstByAttribute("Item", "title", "one"), made);
    ASSERT_TRUE(ctx().save());
    // Every lookup, before and after the save, hands back the same object that was made, so state
    // kept only in that object is seen through each of them.
    auto first = ctx().findAll("Item");
    auto second = ctx().findAllMatching("Item", Predicate::format("title == 'one'"));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], made);
    EXPECT_EQ(second[0], made);
    auto typed = castAll<TestItem>(second);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0]->lines, 3) << "the transient value lives with the object";
    EXPECT_EQ(typed[0]->title(), "one");
}

TEST_F(ContextTest, OrderedRelationsKeepTheirOrderAcrossAReopen)
{
    auto parent = item("parent");
    std::vector<ObjectPtr> files;
    for (const char* t : {"mp4350k", "mp41M", "mp4500k", "mp3"}) {
        auto f = ctx().create("File");
        f->setString("useType", t);
        files.push_back(f);
    }
    // setObjects fixes the order f2, f0, f1 and addObject appends f3, giving mp4500k, mp4350k,
    // mp41M, mp3; each member's inverse item link is set too.
    parent->setObjects("files", std::vector<ObjectPtr>{files[2], files[0], files[1]});
    parent->addObject("files", files[3]);
    EXPECT_EQ(files[3]->getObject("item"), parent);
    ASSERT_TRUE(ctx().save());
    // All handles are dropped before reopen, so the order below is read from the file.
    parent.reset();
    files.clear();
    reopen();

    parent = ctx().findFirstByAttribute("Item", "title", "parent");
    ASSERT_TRUE(parent);
    auto got = parent->getObjects("files");
    EXPECT_EQ(texts(got, "useType"), (std::vector<std::string>{"mp4500k", "mp4350k", "mp41M", "mp3"}));

    // Replacing the members unlinks the others but keeps them; a member can move to another owner.
    parent->setObjects("files", std::vector<ObjectPtr>{got[3], got[0]});
    EXPECT_EQ(texts(parent->getObjects("files"), "useType"), (std::vector<std::string>{"mp3", "mp4500k"}));
    // got[1] (mp4350k) is not in the new set, so its item link was cleared.
    EXPECT_EQ(got[1]->getObject("item"), nullptr);
    auto other = item("other");
    // Adding got[0] to other takes it out of parent's list, because a File links to one item.
    other->addObject("files", got[0]);
    EXPECT_EQ(texts(parent->getObjects("files"), "useType"), (std::vector<std::string>{"mp3"}));
    EXPECT_EQ(texts(other->getObjects("files"), "useType"), (std::vector<std::string>{"mp4500k"}));
    ASSERT_TRUE(ctx().save());
    parent.reset();
    other.reset();
    got.clear();
    reopen();
    EXPECT_EQ(texts(ctx().findFirstByAttribute("Item", "title", "parent")->getObjects("files"), "useType"),
              (std::vector<std::string>{"mp3"}));
    // All four files still exist: unlinking never deleted any.
    EXPECT_EQ(ctx().count("File"), 4u);
    EXPECT_THROW(ctx().findAll("Item")[0]->getObject("files"), std::logic_error) << "files is to-many";
}

TEST_F(ContextTest, DeleteRulesNullifyOrCascadeAndTheSaveKeepsKeysConsistent)
{
    auto a = item("a");
    auto f1 = ctx().create("File");
    auto f2 = ctx().create("File");
    // Item a owns two files and a cover, and video v owns one VideoFile; all are saved before any
    // delete.
    a->setObjects("files", std::vector<ObjectPtr>{f1, f2});
    auto cover = ctx().create("Cover");
    a->setObject("cover", cover);
    EXPECT_EQ(cover->getObject("item"), a);
    auto v = ctx().create("Video");
    auto vf = ctx().create("VideoFile");
    v->addObject("files", vf);
    ASSERT_TRUE(ctx().save());

    // Deleting an item clears its files' links but deletes its cover, and deleting a video deletes
    // its files; these rules act at once, before the save.
    ctx().deleteObject(a);
    ctx().deleteObject(v);
    EXPECT_EQ(f1->getObject("item"), nullptr) << "files are unlinked";
    EXPECT_FALSE(f1->isDeleted());
    EXPECT_TRUE(cover->isDeleted()) << "the cover goes with its item";
    EXPECT_TRUE(vf->isDeleted()) << "video files go with their video";
    std::string error;
    // save fills the optional string with the failure message, which is printed if it fails.
    ASSERT_TRUE(ctx().save(&error)) << error;

    RawFile raw(path());
    EXPECT_EQ(raw.count("Item"), 0);
    // RawFile renders a null column as the text NULL.
    EXPECT_EQ(raw.column("SELECT item FROM File"), (std::vector<std::string>{"NULL", "NULL"}));
    EXPECT_EQ(raw.count("Cover"), 0);
    EXPECT_EQ(raw.count("VideoFile"), 0);
    // foreign_key_check lists rows whose keys point at missing rows; none may remain after the
    // save.
    EXPECT_EQ(raw.column("PRAGMA foreign_key_check").size(), 0u);
}

TEST_F(ContextTest, OneToOnePartnersLetGoOfEachOther)
{
    auto a = item("a");
    auto b = item("b");
    auto c = ctx().create("Cover");
    a->setObject("cover", c);
    // Giving c to b takes it from a, because a Cover's item link holds one row.
    b->setObject("cover", c);
    EXPECT_EQ(a->getObject("cover"), nullptr);
    EXPECT_EQ(c->getObject("item"), b);
    // Clearing the link from the Cover side also clears b's cover.
    c->setObject("item", nullptr);
    EXPECT_EQ(b->getObject("cover"), nullptr);
    EXPECT_THROW(a->setObject("cover", a), std::logic_error) << "a row of another entity";
}

TEST_F(ContextTest, ImportFillsAttributesByNameOrKeyPathAndBuildsRelationsInOrder)
{
    // The dictionary mixes types on purpose. Each entry is converted to its attribute's type, and
    // unknownKey is ignored. The nested memberItem fills guid through a key path and builds the
    // files relation from videoFiles.
    auto dict = *base::parseJson(R"({
        "title": null, "count16": "12", "big": 12345678901, "ratio": "2.5", "flag": "true",
        "channelId": 20, "localTime": true, "unknownKey": 5, "data": "bytes",
        "memberItem": {"guid": 987, "impressions": ["a", "b"],
                       "videoFiles": [{"useType": "mp4500k", "filesize": "1024"}, "junk", {"useType": "mp3"}]}
    })");
    auto o = ctx().importObject("Item", dict);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->isNull("title"));
    EXPECT_EQ(o->getString("title"), "") << "a null title reads as empty";
    EXPECT_EQ(o->value("count16"), FieldValue(12));
    EXPECT_EQ(o->value("big"), FieldValue(int64_t(12345678901)));
    EXPECT_EQ(o->value("ratio"), FieldValue(2.5));
    // flag comes from the text "true", and localTime from the JSON true as 1.0.
    EXPECT_EQ(o->value("flag"), FieldValue(true));
    EXPECT_EQ(o->value("channelId"), FieldValue("20")) << "a number for a text is its decimal text";
    EXPECT_EQ(o->value("localTime"), FieldValue(1.0));
    EXPECT_EQ(o->getBlob("data"), (Blob{'b', 'y', 't', 'e', 's'}));
    EXPECT_EQ(o->value("guid"), FieldValue("987")) << "filled through its key path";
    EXPECT_TRUE(o->isNull("impressions")) << "an array is no value for a text";
    // videoFiles has three entries, but "junk" is no object, so only two File rows are made, in
    // array order.
    auto files = o->getObjects("files");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->getString("useType"), "mp4500k");
    EXPECT_EQ(files[0]->value("filesize"), FieldValue(1024));
    EXPECT_EQ(files[1]->getString("useType"), "mp3");

    // The numeric id compares equal to the same id sent as text.
    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(ctx().findAllMatching("Item", Predicate::format("channelId == %@", "20")).size(), 1u);
    EXPECT_EQ(ctx().findAllMatching("Item", Predicate::format("channelId == %@", 20)).size(), 1u);

    // An array where an object is expected gives nullptr; importObjects skips entries that are not
    // objects, so 3 and "y" make no rows.
    EXPECT_EQ(ctx().importObject("Item", base::Value::array()), nullptr);
    auto many = ctx().importObjects("Item", *base::parseJson(R"([{"title": "x"}, 3, "y", {"title": "z"}])"));
    EXPECT_EQ(texts(many, "title"), (std::vector<std::string>{"x", "z"}));
}

// A number past an attribute's range keeps the nearest value it can hold, whatever its
// width; the largest unsigned numbers are no exception.
TEST_F(ContextTest, ImportedNumbersPastTheRangeAreClampedAlikeInEveryWidth)
{
    constexpr int64_t max64 = std::numeric_limits<int64_t>::max(), min64 = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* number;
        int64_t count16, count32, big;
    };
    // Each number goes into all three widths. Numbers above range become each type's maximum
    // (32767, 2147483647, int64 max), and numbers below range become its minimum. The doubles
    // ±1e300 clamp the same way, and 40000 overflows only count16.
    const Case cases[] = {
        {"18446744073709551615", 32767, 2147483647, max64},
        {"9223372036854775808", 32767, 2147483647, max64},
        {"9223372036854775807", 32767, 2147483647, max64},
        {"-9223372036854775808", -32768, -2147483648LL, min64},
        {"1e300", 32767, 2147483647, max64},
        {"-1e300", -32768, -2147483648LL, min64},
        {"40000", 32767, 40000, 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        std::string n = c.number;
        // The same number text is placed under all three keys of one JSON object.
        auto o = ctx().importObject(
            "Item", *base::parseJson(R"({"count16": )" + n + R"(, "count32": )" + n + R"(, "big": )" + n + "}"));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->getInt("count16"), c.count16);
        EXPECT_EQ(o->getInt("count32"), c.count32);
        EXPECT_EQ(o->getInt("big"), c.big);
    }
}

TEST_F(ContextTest, ImportWithAnIdentifierUpdatesTheExistingRow)
{
    // guid is Video's identifier, so the second import with g1 below updates this row instead of
    // creating another.
    auto first = ctx().importObject(
        "Video", *base::parseJson(R"({"guid": "g1", "title": "A", "duration": 5, "videoFiles": [{"useType": "a"}]})"));
    ASSERT_TRUE(ctx().save());
    auto again = ctx().importObject(
        "Video", *base::parseJson(R"({"guid": "g1", "duration": null, "videoFiles": [{"useType": "b"}]})"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->getString("title"), "A") << "a missing entry leaves the attribute";
    EXPECT_TRUE(again->isNull("duration")) << "a null entry empties it";
    // The videoFiles array replaces the whole files set, so only b remains.
    EXPECT_EQ(texts(again->getObjects("files"), "useType"), (std::vector<std::string>{"b"}));

    // Unsaved rows count too, and an id sent as a number finds the row stored with it as text.
    auto fresh = ctx().importObject("Video", *base::parseJson(R"({"guid": "7", "title": "n"})"));
    // guid 7 sent as a number finds the unsaved row whose guid was stored as the text "7".
    EXPECT_EQ(ctx().importObject("Video", *base::parseJson(R"({"guid": 7})")), fresh);
    // Without a guid nothing can be matched, so each import makes a new row.
    auto noId = ctx().importObject("Video", *base::parseJson(R"({"title": "no id"})"));
    auto noId2 = ctx().importObject("Video", *base::parseJson(R"({"title": "no id"})"));
    EXPECT_NE(noId, noId2);
    ASSERT_TRUE(ctx().save());
    // Four Video rows: g1, 7 and the two without an id.
    EXPECT_EQ(ctx().count("Video"), 4u);
}

// Imported texts keep at most their attribute's bound, cut between characters; the cut is
// the same every time, so importing the same item again changes nothing and finds its row
// by an identifier that was cut too. Texts set in code are kept whole.
TEST_F(ContextTest, ImportedTextsAreCutAtTheirBoundBetweenCharacters)
{
    // Clip is added with import bounds of 6 bytes for guid and 8 for title; body has no bound of
    // its own.
    store::Model model = storetest::feedModel();
    model.add(store::EntityDescription("Clip")
                  .attribute("guid", store::AttributeType::Text, {.maxImportBytes = 6})
                  .attribute("title", store::AttributeType::Text, {.maxImportBytes = 8})
                  .attribute("body", store::AttributeType::Text)
                  .identifier("guid"));
    // Reopening on the extended model makes the Clip entity available in the store.
    reopen(model);
    // han is a three-byte UTF-8 sequence and emoji a four-byte one, so some titles cross the
    // 8-byte bound in mid-character.
    const std::string han = "\xE4\xB8\xAD", emoji = "\xF0\x9F\x98\x80";
    struct Case {
        std::string title;
        std::string kept;
    };
    // Under the 8-byte bound, "123456"+han is 9 bytes, and cutting at 8 would split han, so
    // "123456" stays. "12345"+han is exactly 8 bytes and stays whole. "1234"+emoji+"x" drops only
    // the x. "12345"+emoji is 9 bytes and drops the emoji.
    const Case cases[] = {
        {"1234567", "1234567"},     {"12345678", "12345678"},       {"123456789", "12345678"},
        {"123456" + han, "123456"}, {"12345" + han, "12345" + han}, {"1234" + emoji + "x", "1234" + emoji},
        {"12345" + emoji, "12345"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "title of " << c.title.size() << " bytes");
        // The guid "clip-n-with-a-long-id" is cut to its first 6 bytes, "clip-n"; with seven cases
        // n stays one digit, so the cut guids stay distinct.
        base::Value dict{{"guid", "clip-" + std::to_string(++n) + "-with-a-long-id"}, {"title", c.title}};
        auto o = ctx().importObject("Clip", dict);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->getString("title"), c.kept);
        EXPECT_EQ(o->getString("guid"), "clip-" + std::to_string(n));
        ASSERT_TRUE(ctx().save());
        // The second import cuts the guid the same way and so finds o, and every value cuts to
        // what is already stored, so nothing changes.
        EXPECT_EQ(ctx().importObject("Clip", dict), o) << "found again by its cut identifier";
        EXPECT_FALSE(ctx().hasChanges()) << "the same item again is no change";
    }
    EXPECT_EQ(ctx().count("Clip"), std::size(cases));

    // the larger bound of other texts, and texts set in code
    const std::string longText(base::limits::kMaxTextBytes + 1, 'b');
    auto o = ctx().importObject("Clip", base::Value{{"guid", "long"}, {"body", longText}});
    EXPECT_EQ(o->getString("body").size(), base::limits::kMaxTextBytes);
    o->setString("title", longText);
    ASSERT_TRUE(ctx().save());
    reopen(model);
    EXPECT_EQ(ctx().findFirstByAttribute("Clip", "guid", FieldValue("long"))->getString("title"), longText);
}

} // namespace
