// Keys that another writer of the file took meanwhile, files that are damaged or cannot be
// written, and setting a store aside instead of deleting it.
#include "tests/store/StoreTestSupport.h"
#include "tests/support/FullDisk.h"

#include "platform/base/AppHome.h"

#include <filesystem>
#include <fstream>

using namespace store;
using storetest::RawFile;
using storetest::texts;

namespace {

namespace fs = std::filesystem;

// Adds a helper that damages a file by overwriting a byte range with a single fill character.
class StoreRecoveryTest : public storetest::StoreTest {
protected:
    // The store file with its bytes from offset on overwritten (to the end when size is 0).
    void overwrite(const std::string& file, std::streamoff offset, size_t size, char fill)
    {
        // The file is opened for both reading and writing so that it is not truncated and the
        // bytes before offset stay.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(offset);
        // A size of 0 means from offset to the end: an 8192-byte file overwritten from 4096 gets
        // 4096 fill bytes.
        std::string junk(size ? size : static_cast<size_t>(fs::file_size(file) - static_cast<uintmax_t>(offset)), fill);
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
};

TEST_F(StoreRecoveryTest, KeysTakenByAnotherWriterMoveTheNewRowsAndTheirReferencesFollow)
{
    auto first = ctx().create("Item");
    first->setString("title", "first");
    ASSERT_TRUE(ctx().save());
    // the next keys are handed out before another process writes rows with them
    auto item = ctx().create("Item");
    item->setString("title", "mine");
    auto file = ctx().create("File");
    file->setString("useType", "mp4");
    item->addObject("files", file);
    auto cover = ctx().create("Cover");
    item->setObject("cover", cover);
    {
        // A second connection inserts Item and File rows at the keys handed to the unsaved objects
        // and at the two keys after each, taking them first.
        RawFile other(path());
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(other.exec("INSERT INTO Item (Z_PK, title) VALUES (" + std::to_string(item->objectID() + k)
                                   + ", 'theirs')"));
            ASSERT_TRUE(other.exec("INSERT INTO File (Z_PK, useType) VALUES (" + std::to_string(file->objectID() + k)
                                   + ", 'theirs')"));
        }
    }
    std::string error;
    // The save still succeeds: the new rows move above the taken keys, and every reference to them
    // is rewritten.
    ASSERT_TRUE(ctx().save(&error)) << error;
    // The row ends up above first and above the three keys that were taken.
    EXPECT_GE(item->objectID(), first->objectID() + 4);

    RawFile raw(path());
    EXPECT_EQ(raw.column("SELECT title FROM Item ORDER BY Z_PK"),
              (std::vector<std::string>{"first", "theirs", "theirs", "theirs", "mine"}));
    // File.item, Cover.item and Item.cover all point at the moved row; no Cover keys were taken,
    // so the cover keeps the key it was given.
    EXPECT_EQ(raw.column("SELECT i.title FROM File f JOIN Item i ON f.item = i.Z_PK"),
              (std::vector<std::string>{"mine"}));
    EXPECT_EQ(raw.column("SELECT i.title FROM Cover c JOIN Item i ON c.item = i.Z_PK"),
              (std::vector<std::string>{"mine"}));
    EXPECT_EQ(raw.column("SELECT c.Z_PK FROM Item i JOIN Cover c ON i.cover = c.Z_PK WHERE i.title = 'mine'"),
              (std::vector<std::string>{std::to_string(cover->objectID())}));
    // the moved rows are the rows in hand, and later rows go on above them
    EXPECT_EQ(ctx().findFirstByAttribute("Item", "title", FieldValue("mine")), item);
    auto later = ctx().create("Item");
    EXPECT_GT(later->objectID(), item->objectID());
    ASSERT_TRUE(ctx().save());
    // After a reopen the File is still linked to mine, so the moved keys reached the file and not
    // only memory.
    reopen();
    EXPECT_EQ(texts(ctx().findFirstByAttribute("Item", "title", FieldValue("mine"))->getObjects("files"), "useType"),
              (std::vector<std::string>{"mp4"}));
}

TEST_F(StoreRecoveryTest, ADamagedOrForeignFileFailsToOpenAsDamaged)
{
    // 300 rows of 200 bytes make a file of many pages, so the overwritten half falls on data
    // pages.
    for (int i = 0; i < 300; ++i)
        ctx().create("Item")->setString("title", std::string(200, 'a' + i % 26));
    ASSERT_TRUE(ctx().save());
    store->close();
    store.reset();
    const std::string file = path();
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const std::string copy = file + ".good";
    {
        RawFile raw(file);
        // Checkpointing with TRUNCATE moves the log into the main file and empties the log, so the
        // copy holds every row.
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    fs::copy_file(file, copy);
    const Case cases[] = {
        {"half overwritten", [&] { overwrite(file, static_cast<std::streamoff>(fs::file_size(file) / 2), 0, '\x5a'); }},
        {"not a database", [&] { overwrite(file, 0, 0, 'x'); }},
        {"cut short", [&] { fs::resize_file(file, 1000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the good copy, with no log or shared-memory file beside it.
        fs::copy_file(copy, file, fs::copy_options::overwrite_existing);
        fs::remove(file + "-wal");
        fs::remove(file + "-shm");
        c.plant();
        std::string error;
        Store::OpenFailure failure = Store::OpenFailure::None;
        // Every kind of damage is reported as Damaged through the failure out-parameter, not only
        // through the error text.
        EXPECT_FALSE(Store::open(file, storetest::feedModel(), &error, &failure));
        EXPECT_EQ(failure, Store::OpenFailure::Damaged) << error;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(StoreRecoveryTest, RecreatingAFailedDefaultStoreSetsItsFilesAsideUnderADatedName)
{
    store->close();
    store.reset();
    std::string error;
    auto def = Store::openDefault("orvelDB.sqlite", storetest::feedModel(), &error);
    ASSERT_TRUE(def) << error;
    Store::mainContext().create("Item")->setString("title", "kept aside");
    ASSERT_TRUE(Store::mainContext().save());
    def.reset();
    Store::closeDefault();
    const std::string file = base::AppHome::documents() + "/orvelDB.sqlite";
    {
        // Appending nothing makes sure a -wal file exists, so the test can check that it is set
        // aside too.
        std::ofstream(file + "-wal", std::ios::app) << "";
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Overwriting the first 8 bytes breaks the file header.
        f.write("garbage!", 8);
    }
    Store::OpenFailure failure = Store::OpenFailure::None;
    EXPECT_FALSE(Store::openDefault("orvelDB.sqlite", storetest::feedModel(), &error, &failure));
    EXPECT_EQ(failure, Store::OpenFailure::Damaged);
    // defaultFailure keeps the failure of the last openDefault until a recreate succeeds.
    EXPECT_EQ(Store::defaultFailure(), Store::OpenFailure::Damaged);

    // 2023-11-14 22:13:20 UTC is 2023-11-15 06:13:20 in the clock's Shanghai
    std::string aside;
    // The damaged file and its log are moved to a new name in the documents folder, which is
    // reported through aside, and a fresh store is opened.
    auto fresh = Store::recreateDefault(&error, &aside);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(Store::defaultFailure(), Store::OpenFailure::None);
    // The aside name places the test clock's local date and time between the base name and the
    // extension.
    EXPECT_EQ(aside, base::AppHome::documents() + "/orvelDB-20231115-061320.sqlite");
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(fs::exists(aside + "-wal"));
    EXPECT_TRUE(Store::mainContext().findAll("Item").empty());
    Store::mainContext().create("Item")->setString("title", "fresh");
    EXPECT_TRUE(Store::mainContext().save());

    // a second one in the same second takes the next free name, and nothing is deleted
    fresh.reset();
    // A second recreate within the same second gets the suffix -2, and the first set-aside file is
    // left in place.
    auto again = Store::recreateDefault(&error, &aside);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(aside, base::AppHome::documents() + "/orvelDB-20231115-061320-2.sqlite");
    EXPECT_TRUE(fs::exists(base::AppHome::documents() + "/orvelDB-20231115-061320.sqlite"));
    Store::closeDefault();
    // The second set-aside file is the store that held fresh, so recreating moves files and does
    // not empty them.
    RawFile raw(aside);
    EXPECT_EQ(raw.column("SELECT title FROM Item"), (std::vector<std::string>{"fresh"}));
}

TEST_F(StoreRecoveryTest, AFullDiskIsToldApartAndTheStoreOpensOnceThereIsRoom)
{
    store->close();
    store.reset();
    testsupport::FullDisk disk;
    disk.setFull(true);
    const std::string file = base::AppHome::documents() + "/new.sqlite";
    std::string error;
    Store::OpenFailure failure = Store::OpenFailure::None;
    EXPECT_FALSE(Store::open(file, storetest::feedModel(), &error, &failure));
    // While the disk is set full, the failure is reported as DiskFull and not as Damaged.
    EXPECT_EQ(failure, Store::OpenFailure::DiskFull) << error;
    disk.setFull(false);
    auto opened = Store::open(file, storetest::feedModel(), &error, &failure);
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(failure, Store::OpenFailure::None);
    // a save on a full disk fails, keeps its changes, and goes through once there is room
    opened->context().create("Item")->setString("title", "later");
    disk.setFull(true);
    // The failed save keeps its change, so the next save, once there is room, writes it.
    EXPECT_FALSE(opened->context().save());
    disk.setFull(false);
    EXPECT_TRUE(opened->context().save());
}

} // namespace
