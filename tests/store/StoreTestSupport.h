/*
 * Gives the store tests a model, a fixture and a second view of the store file. feedModel
 * describes five entities whose relationships name each other as inverses. StoreTest opens a Store
 * on that model at path() in SetUp and drops it in TearDown. reopen() closes and reopens the same
 * file, with another model if one is given, to check what survived. RawFile opens that file
 * through SQLite directly, so a test can read the rows the store wrote or change them before a
 * reopen, and texts() turns a result list into one attribute's strings.
 */
#pragma once

#include "platform/store/Store.h"
#include "tests/support/TestEnv.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace storetest {

// A feed item with a transient value, as app entity classes carry them.
class TestItem : public store::ManagedObject {
public:
    std::string title() const { return getString("title"); }
    // A plain member, not declared among Item's attributes in feedModel, so the store has nothing
    // to save it in.
    int lines = 0;
};

// Feed items with their media files (ordered, nullified on delete) and a cover
// (one-to-one, deleted with the item); videos with an identifier for import and
// files that go with them.
inline store::Model feedModel()
{
    using store::AttributeType;
    using store::DeleteRule;
    store::Model m;
    // Item rows are built as TestItem through objectClass, so tests can cast them to reach title()
    // and lines. Item.files and Item.cover are the inverses of File.item and Cover.item, and only
    // cover cascades on delete.
    m.add(store::EntityDescription("Item")
              .attribute("title", AttributeType::Text)
              .attribute("count16", AttributeType::Int16)
              .attribute("count32", AttributeType::Int32)
              .attribute("big", AttributeType::Int64)
              .attribute("ratio", AttributeType::Double)
              .attribute("small", AttributeType::Float)
              .attribute("flag", AttributeType::Bool)
              .attribute("when", AttributeType::Date)
              .attribute("data", AttributeType::Binary)
              .attribute("channelId", AttributeType::Text, {.indexed = true})
              .attribute("localTime", AttributeType::Double)
              .attribute("guid", AttributeType::Text, {.keyPath = "memberItem.guid"})
              .attribute("impressions", AttributeType::Text, {.keyPath = "memberItem.impressions"})
              .attribute("isOrder", AttributeType::Int16, {.defaultValue = 0})
              .toMany("files", "File", "item", {.keyPath = "memberItem.videoFiles"})
              .toOne("cover", "Cover", "item", {.deleteRule = DeleteRule::Cascade})
              .objectClass<TestItem>());
    m.add(store::EntityDescription("File")
              .attribute("useType", AttributeType::Text)
              .attribute("mediaUrl", AttributeType::Text)
              .attribute("filesize", AttributeType::Int64)
              .toOne("item", "Item", "files"));
    m.add(store::EntityDescription("Cover").attribute("image", AttributeType::Text).toOne("item", "Item", "cover"));
    // Video names guid as its identifier and deletes its VideoFile rows along with it.
    m.add(store::EntityDescription("Video")
              .attribute("guid", AttributeType::Text)
              .attribute("title", AttributeType::Text)
              .attribute("duration", AttributeType::Double)
              .identifier("guid")
              .toMany("files", "VideoFile", "video", {.deleteRule = DeleteRule::Cascade, .keyPath = "videoFiles"}));
    m.add(store::EntityDescription("VideoFile")
              .attribute("useType", AttributeType::Text)
              .toOne("video", "Video", "files"));
    return m;
}

// A test with a fresh app home and a store file "test.sqlite" in its Documents.
class StoreTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A failed open is a fatal failure raised during SetUp, so gtest skips the test body
        // instead of running it with a null store.
        openStore(feedModel());
    }
    void TearDown() override
    {
        // The fixture's pointer is dropped before the default store is closed, and both happen
        // before the base fixture's own tear-down.
        store.reset();
        store::Store::closeDefault();
        AppTest::TearDown();
    }
    void openStore(const store::Model& model)
    {
        std::string error;
        store = store::Store::open(path(), model, &error);
        ASSERT_TRUE(store) << error;
    }
    void reopen(const store::Model& model = feedModel())
    {
        // Closed explicitly because reset alone would leave the file open while any other copy of
        // the shared_ptr lives.
        store->close();
        store.reset();
        openStore(model);
    }
    // Resolved the same way on every call, so reopen() and RawFile reach the file the fixture
    // opened.
    std::string path() const { return store::Store::pathForName("test.sqlite"); }
    store::Context& ctx() { return store->context(); }

    std::shared_ptr<store::Store> store;
};

// A second connection to a store file, reading (and writing) behind the store's back.
class RawFile {
public:
    // Opened read-write without SQLITE_OPEN_CREATE, so the store must already have created the
    // file.
    explicit RawFile(const std::string& path) { sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr); }
    // sqlite3_close_v2 does nothing on a null handle.
    ~RawFile() { sqlite3_close_v2(m_db); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool exec(const std::string& sql)
    {
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The first column of every row, as text ("NULL" for null).
    std::vector<std::string> column(const std::string& sql)
    {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        // A statement that does not prepare gives a single entry "ERROR <message>", which an
        // expected list of values will not match.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            out.push_back(std::string("ERROR ") + sqlite3_errmsg(m_db));
            return out;
        }
        // Reads until sqlite3_step returns anything other than a row.
        while (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            // SQLite converts non-text values to text, so an integer 3 reads as "3".
            out.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        sqlite3_finalize(s);
        return out;
    }
    // The table name is double-quoted. For example, count("File") on a table of two rows reads
    // ["2"] and returns 2. An empty result or an "ERROR" entry makes at() or stoi throw.
    int count(const std::string& table) { return std::stoi(column("SELECT count(*) FROM \"" + table + "\"").at(0)); }

private:
    sqlite3* m_db = nullptr;
};

// One getString per row, in the order of the list.
inline std::vector<std::string> texts(const store::ObjectList& rows, const char* key)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r->getString(key));
    return out;
}

} // namespace storetest
