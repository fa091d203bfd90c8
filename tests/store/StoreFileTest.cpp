/*
 * Tests a store's file on disk through the shared StoreTest fixture, which opens a store at path()
 * and hands out its context through ctx(). Each test changes objects in the context and saves,
 * then reads the file through a separate RawFile connection, so the checks see what SQLite holds
 * and not what the context keeps in memory. The cases cover links and non-database files that are
 * refused, saves that fail on a trigger or a page cap and leave the file as it was, completion
 * reported through the main queue, migration between models, the default store's lifecycle, and
 * models that contradict themselves.
 */
#include "tests/store/StoreTestSupport.h"

#include "platform/base/AppHome.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace store;
using storetest::RawFile;
using storetest::texts;

namespace {

namespace fs = std::filesystem;

// Adds two helpers to the fixture: one creates unsaved items, the other reads the stored titles
// straight from the file.
class StoreFileTest : public storetest::StoreTest {
protected:
    // The item exists only in the context until the next save writes it.
    ObjectPtr item(const std::string& title)
    {
        auto o = ctx().create("Item");
        o->setString("title", title);
        return o;
    }
    // A second connection reads the file in key order, so changes the context has not saved never
    // show up here.
    std::vector<std::string> storedTitles()
    {
        RawFile raw(path());
        return raw.column("SELECT title FROM Item ORDER BY Z_PK");
    }
};

// A link planted at the store file or its write-ahead log is never opened through: the
// store refuses to open with a clear error and the file it points to stays as it was.
TEST_F(StoreFileTest, AStoreFileOrLogThatIsALinkIsNotOpened)
{
    // The fixture's store is closed and dropped so the loop can delete and replace its files;
    // openStore at the end gives the fixture a store again.
    store->close();
    store.reset();
    // The target lies one level above the app home root and carries the process id in its name.
    const std::string outside = base::AppHome::root() + "/../outside-store-" + std::to_string(::getpid());
    {
        std::ofstream(outside) << "precious";
    }
    // Each pass plants the link at one of the two names, first the store file and then its log,
    // after removing whatever the previous pass left.
    for (const std::string& planted : {path(), path() + "-wal"}) {
        SCOPED_TRACE(planted);
        fs::remove(path() + "-wal");
        fs::remove(path() + "-shm");
        fs::remove(path());
        fs::create_symlink(outside, planted);
        std::string error;
        // Opening must fail with an error that names the link, and the content check below shows
        // that nothing was written through it.
        EXPECT_FALSE(store::Store::open(path(), storetest::feedModel(), &error));
        EXPECT_NE(error.find("is a link"), std::string::npos) << error;
        fs::remove(planted);
        std::ifstream in(outside);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "precious");
    }
    fs::remove(outside);
    // Once the links are gone, a store opens and saves normally at the same path.
    openStore(storetest::feedModel());
    item("after");
    EXPECT_TRUE(ctx().save());
}

TEST_F(StoreFileTest, AFailedSaveLeavesTheFileAsItWasAndKeepsTheChangesForTheNextSave)
{
    auto a = item("a");
    auto b = item("b");
    ASSERT_TRUE(ctx().save());
    {
        // Scoped so this second connection is closed before the context saves again.
        RawFile raw(path());
        // The trigger aborts only an insert titled boom, so the save fails after its update,
        // delete and other insert have already been tried.
        ASSERT_TRUE(raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON Item WHEN NEW.title = 'boom' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    a->setString("title", "a changed");
    ctx().deleteObject(b);
    item("ok");
    auto boom = item("boom");

    std::string error;
    EXPECT_FALSE(ctx().save(&error));
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    // The file still holds the last good save: the update of a, the deletion of b and the insert
    // of ok are rolled back together with the refused row.
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ctx().hasChanges());
    // The context still holds every change, with b gone and boom present, so a later save can try
    // them all again.
    EXPECT_EQ(texts(ctx().findAll("Item"), "title"), (std::vector<std::string>{"a changed", "ok", "boom"}));

    // Renaming the refused row is enough, and the next save writes the whole pending set in one
    // go.
    boom->setString("title", "fine");
    ASSERT_TRUE(ctx().save(&error)) << error;
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"a changed", "ok", "fine"}));
    EXPECT_FALSE(ctx().hasChanges());
}

TEST_F(StoreFileTest, AFullDiskFailsTheSaveWithoutDamage)
{
    item("kept");
    ASSERT_TRUE(ctx().save());
    RawFile probe(path());
    // The file's current page count, read as text, becomes the cap, so the file cannot grow past
    // its present size.
    std::string pages = probe.column("PRAGMA page_count").at(0);
    // The cap is set on the store's own connection, the one that performs the save.
    ASSERT_EQ(sqlite3_exec(store->handle(), ("PRAGMA max_page_count = " + pages).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    // 200 items of 2000 bytes each need far more pages than the cap leaves.
    for (int i = 0; i < 200; ++i)
        item(std::string(2000, static_cast<char>('a' + i % 26)));
    std::string error;
    EXPECT_FALSE(ctx().save(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"kept"}));
    RawFile raw(path());
    // The failed save leaves no damage that SQLite's integrity check can find.
    EXPECT_EQ(raw.column("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));

    // With the cap lifted, the changes the failed save kept go through: 1 earlier row plus 200 new
    // ones gives 201.
    ASSERT_EQ(sqlite3_exec(store->handle(), "PRAGMA max_page_count = 1000000", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(ctx().save(&error)) << error;
    EXPECT_EQ(raw.count("Item"), 201);
}

TEST_F(StoreFileTest, SaveWithCompletionReportsOnTheMainQueue)
{
    item("x");
    int calls = 0;
    bool result = false;
    // The callback does not run inside saveWithCompletion, but the stored titles show that the
    // write itself has already happened.
    ctx().saveWithCompletion([&](bool ok, const std::string&) {
        ++calls;
        result = ok;
    });
    EXPECT_EQ(calls, 0) << "reported later, on the main queue";
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"x"}));
    // advance(0) runs what is queued on the main queue, so the report arrives exactly once.
    advance(0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);

    // With the store closed, the save fails, and that failure also comes through the callback with
    // a non-empty error text.
    store->close();
    std::string reported;
    ctx().saveWithCompletion([&](bool ok, const std::string& error) {
        result = ok;
        reported = error;
    });
    advance(0);
    EXPECT_FALSE(result);
    EXPECT_FALSE(reported.empty());
}

TEST_F(StoreFileTest, AnOlderFileIsMigratedWithItsRowsKept)
{
    using T = AttributeType;
    // v1 declares Item with a legacy text attribute that the current model drops.
    Model v1;
    v1.add(EntityDescription("Item").attribute("title", T::Text).attribute("legacy", T::Text));
    reopen(v1);
    for (const char* t : {"one", "two"}) {
        auto o = ctx().create("Item");
        o->setString("title", t);
        o->setString("legacy", std::string("old ") + t);
    }
    ASSERT_TRUE(ctx().save());

    // The current model adds attributes (one with a default), relations and entities,
    // and no longer declares "legacy".
    reopen(storetest::feedModel());
    // Rows written under v1 come back under the newer model with their titles.
    auto rows = ctx().findAll("Item");
    EXPECT_EQ(texts(rows, "title"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(rows[0]->getInt("isOrder"), 0) << "an added attribute takes its default";
    EXPECT_TRUE(rows[0]->isNull("channelId"));
    auto f = ctx().create("File");
    // Linking a File to a migrated row uses the relation columns that the migration added.
    rows[0]->addObject("files", f);
    auto three = ctx().create("Item");
    three->setString("title", "three");
    ASSERT_TRUE(ctx().save());
    // The two rows stored under v1 took keys 1 and 2, so the first new row gets 3.
    EXPECT_EQ(three->objectID(), 3) << "keys continue after the stored rows";

    RawFile raw(path());
    // The dropped column keeps its old values, and the row added under the newer model has NULL
    // there, which RawFile reports as the text NULL.
    EXPECT_EQ(raw.column("SELECT legacy FROM Item ORDER BY Z_PK"),
              (std::vector<std::string>{"old one", "old two", "NULL"}))
        << "columns the model dropped stay in the file";
    // The objects in hand are released before the store is reopened with the older model.
    rows.clear();
    f.reset();
    three.reset();
    reopen(v1);
    // Under v1 the legacy values can be read again, and the third row's null reads back as an
    // empty string through texts.
    EXPECT_EQ(texts(ctx().findAll("Item"), "legacy"), (std::vector<std::string>{"old one", "old two", ""}));
}

TEST_F(StoreFileTest, AFileMadeWithACascadeRuleKeepsRowsTheCurrentModelOnlyUnlinks)
{
    // The file declares a cascade on Video.files; the model now says nullify.
    auto v = ctx().create("Video");
    v->addObject("files", ctx().create("VideoFile"));
    ASSERT_TRUE(ctx().save());
    v.reset();
    // relaxed starts from the current model and declares Video again, with a to-many files
    // relation whose inverse is video.
    Model relaxed = storetest::feedModel();
    relaxed.add(
        EntityDescription("Video").attribute("guid", AttributeType::Text).toMany("files", "VideoFile", "video"));
    reopen(relaxed);
    // Truncating Video deletes the video, and the check below shows that its VideoFile row stays,
    // with its video column set to NULL.
    ctx().truncate("Video");
    ASSERT_TRUE(ctx().save());
    RawFile raw(path());
    EXPECT_EQ(raw.column("SELECT video FROM VideoFile"), (std::vector<std::string>{"NULL"}));
}

TEST_F(StoreFileTest, TheDefaultStoreOpensByNameAndRecreatingItGivesAnEmptyStore)
{
    // With no default store open, the main context has nothing behind it: finds return nothing,
    // creates return null and saves fail.
    EXPECT_FALSE(Store::mainContext().isOpen());
    EXPECT_TRUE(Store::mainContext().findAll("Item").empty());
    EXPECT_EQ(Store::mainContext().create("Item"), nullptr);
    EXPECT_FALSE(Store::mainContext().save());
    // A name that climbs out of the documents folder is refused with a logic_error.
    EXPECT_THROW(Store::pathForName("../outside.sqlite"), std::logic_error);

    std::string error;
    auto def = Store::openDefault("orvelDB.sqlite", storetest::feedModel(), &error);
    ASSERT_TRUE(def) << error;
    // The default store lives in the documents folder under the name it was given.
    std::string file = base::AppHome::documents() + "/orvelDB.sqlite";
    EXPECT_EQ(def->path(), file);
    EXPECT_EQ(Store::defaultStore(), def);
    auto held = Store::mainContext().create("Item");
    held->setString("title", "held");
    ASSERT_TRUE(Store::mainContext().save());
    // In WAL mode a save leaves a -wal file beside the store while the store is open.
    EXPECT_TRUE(fs::exists(file + "-wal"));
    EXPECT_FALSE(Store::removeFiles(file)) << "not while it is open";

    def.reset();
    // recreateDefault gives an empty store at the same path, and the main context now works
    // against it.
    auto fresh = Store::recreateDefault(&error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->path(), file);
    EXPECT_TRUE(Store::mainContext().isOpen());
    EXPECT_TRUE(Store::mainContext().findAll("Item").empty());
    // held was saved in the old store, yet its title still reads back and its to-many relation
    // reads as empty.
    EXPECT_EQ(held->getString("title"), "held") << "rows in hand stay readable";
    EXPECT_TRUE(held->getObjects("files").empty());

    // Closing the default store removes its -wal and -shm files, after which removeFiles succeeds
    // and the store file is gone.
    Store::closeDefault();
    EXPECT_FALSE(fs::exists(file + "-wal"));
    EXPECT_FALSE(fs::exists(file + "-shm"));
    EXPECT_TRUE(Store::removeFiles(file));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(StoreFileTest, TheFileIsPlainSQLiteInWalModeWithForeignKeysOn)
{
    auto a = item("first");
    a->addObject("files", ctx().create("File"));
    ASSERT_TRUE(ctx().save());

    RawFile raw(path());
    EXPECT_EQ(raw.column("PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
    EXPECT_EQ(raw.column("SELECT title FROM Item"), (std::vector<std::string>{"first"}));
    // The saved link is a plain item column that holds the Item's key, 1.
    EXPECT_EQ(raw.column("SELECT count(*) FROM File WHERE item = 1"), (std::vector<std::string>{"1"}));
    // The file's mode is owner read and write, with no group or other bits set.
    EXPECT_EQ(fs::status(path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    sqlite3_stmt* s = nullptr;
    // The foreign_keys setting belongs to a connection, so it is checked on the store's own
    // handle.
    ASSERT_EQ(sqlite3_prepare_v2(store->handle(), "PRAGMA foreign_keys", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);

    // The command-line tool reads it too, when the machine has it.
    if (!fs::exists("/usr/bin/sqlite3"))
        GTEST_SKIP() << "no sqlite3 command-line tool";
    // -readonly keeps the tool from writing, and stderr is merged into the output so that any
    // error fails the equality check.
    std::string cmd = "/usr/bin/sqlite3 -readonly '" + path() + "' 'SELECT title FROM Item' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    EXPECT_EQ(out, "first\n");
}

TEST_F(StoreFileTest, AFileThatIsNotAStoreIsRefusedUntouched)
{
    std::string bad = Store::pathForName("bad.sqlite");
    {
        std::ofstream f(bad);
        f << "this is not a database file, it only has a store's name";
    }
    std::string error;
    // Open returns null with an error text, and the file's bytes stay exactly as they were
    // written.
    EXPECT_EQ(Store::open(bad, storetest::feedModel(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    std::ifstream f(bad);
    std::stringstream content;
    content << f.rdbuf();
    EXPECT_EQ(content.str(), "this is not a database file, it only has a store's name");

    // The fixture already has path() open, so a second open in the same process is refused.
    EXPECT_EQ(Store::open(path(), storetest::feedModel(), &error), nullptr) << "already open in this process";
}

TEST_F(StoreFileTest, AModelThatContradictsItselfIsRefused)
{
    using T = AttributeType;
    // Each model is broken in one way: a relation to an undeclared entity, an inverse missing on
    // the target, two to-many sides pointing at each other, one attribute name with two types, and
    // an identifier that names no attribute.
    std::vector<Model> bad(5);
    bad[0].add(EntityDescription("A").toOne("b", "B", "a"));
    bad[1].add(EntityDescription("A").toOne("b", "B", "a")).add(EntityDescription("B").attribute("x", T::Text));
    bad[2].add(EntityDescription("A").toMany("b", "B", "a")).add(EntityDescription("B").toMany("a", "A", "b"));
    bad[3].add(EntityDescription("A").attribute("x", T::Text).attribute("x", T::Int16));
    bad[4].add(EntityDescription("A").attribute("x", T::Text).identifier("y"));
    // The fixture's store is dropped first, since a second open of path() in the same process is
    // refused, as the previous test shows.
    store.reset();
    // Each contradiction throws logic_error from open rather than returning null with an error
    // text.
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_THROW(Store::open(path(), bad[i]), std::logic_error) << i;
}

} // namespace
