// Object store against raw SQLite: inserting and saving feed-item rows (20 to 100,000 in
// one batch; the per-row cost should stay flat as the batch grows), the memory a large
// unsaved batch holds against the size of its values, and reading a sorted page of 20
// (newest first, and oldest first) from 10,000 stored rows.

#include "platform/base/AppHome.h"
#include "platform/store/Store.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kTextAttributes[] = {
    "abstractDesc", "channelId",      "headPic",         "imageList", "meb_clickType", "meb_clickUrl", "meb_commentNo",
    "createDate",   "meb_duration",   "meb_guid",        "meb_id",    "meb_image",     "meb_name",     "meb_playTime",
    "meb_mUrl",     "meb_searchPath", "updateDate",      "itemId",    "memberType",    "playTime",     "showType",
    "tag",          "title",          "requestDateTime", "infoId",    "meb_cpName",
};

store::Model feedModel()
{
    store::EntityDescription e("OVHomeInfo");
    for (const char* name : kTextAttributes)
        e.attribute(name, store::AttributeType::Text);
    e.attribute("isHeader", store::AttributeType::Bool)
        .attribute("refreshType", store::AttributeType::Int16)
        .attribute("localTime", store::AttributeType::Double)
        .attribute("lines", store::AttributeType::Int16)
        .index({"channelId", "isHeader", "localTime"});
    store::Model m;
    m.add(std::move(e));
    return m;
}

// The value every text attribute gets for row i (the same work for both sides).
std::string textFor(size_t attr, int64_t i)
{
    if (attr == 1)
        return std::to_string(20 + i % 5); // channelId: five channels
    return std::string(kTextAttributes[attr]) + " value of row " + std::to_string(i);
}

class BenchHome {
public:
    BenchHome()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "lanyu-bench-XXXXXX").string();
        if (mkdtemp(templ.data()))
            m_path = templ;
        base::AppHome::setRoot(m_path);
    }
    ~BenchHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    std::string m_path;
};

std::shared_ptr<store::Store> freshStore(const std::string& name)
{
    std::string path = store::Store::pathForName(name);
    store::Store::removeFiles(path);
    return store::Store::open(path, feedModel());
}

// Microseconds per row beside the rows per second.
void setPerRow(benchmark::State& state, int64_t rowsPerRound)
{
    state.SetItemsProcessed(state.iterations() * rowsPerRound);
    state.counters["us_per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * rowsPerRound) * 1e-6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void fillRow(store::ManagedObject& o, int64_t i)
{
    for (size_t a = 0; a < std::size(kTextAttributes); ++a)
        o.setString(kTextAttributes[a], textFor(a, i));
    o.setBool("isHeader", false);
    o.setInt("refreshType", i % 3);
    o.setDouble("localTime", 1.7e9 + static_cast<double>(i));
    o.setInt("lines", 2);
}

void BM_StoreInsertAndSave(benchmark::State& state)
{
    BenchHome home;
    const int64_t n = state.range(0);
    int64_t next = 0;
    auto s = freshStore("insert.sqlite");
    for (auto _ : state) {
        {
            store::ObjectList rows;
            rows.reserve(static_cast<size_t>(n));
            for (int64_t i = 0; i < n; ++i) {
                auto o = s->context().create("OVHomeInfo");
                fillRow(*o, next++);
                rows.push_back(std::move(o));
            }
            if (!s->context().save())
                state.SkipWithError("save failed");
        }
        state.PauseTiming();
        // Every round starts from an empty table.
        sqlite3_exec(s->handle(), "DELETE FROM \"OVHomeInfo\"", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    setPerRow(state, n);
}
BENCHMARK(BM_StoreInsertAndSave)->Arg(20)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RawSQLiteInsert(benchmark::State& state)
{
    BenchHome home;
    const int64_t n = state.range(0);
    int64_t next = 0;
    std::string cols = "\"Z_PK\"", marks = "?";
    for (const char* name : kTextAttributes) {
        cols += ", \"" + std::string(name) + "\"";
        marks += ", ?";
    }
    cols += ", \"isHeader\", \"refreshType\", \"localTime\", \"lines\"";
    marks += ", ?, ?, ?, ?";
    std::string insert = "INSERT INTO \"OVHomeInfo\" (" + cols + ") VALUES (" + marks + ")";
    // The same file as the store makes; the store's connection stays idle beside this one.
    auto s = freshStore("raw.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(s->path().c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int64_t i = 0; i < n; ++i) {
            int64_t row = next++;
            int p = 1;
            sqlite3_bind_int64(stmt, p++, row + 1);
            for (size_t a = 0; a < std::size(kTextAttributes); ++a) {
                std::string v = textFor(a, row);
                sqlite3_bind_text(stmt, p++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_int64(stmt, p++, 0);
            sqlite3_bind_int64(stmt, p++, row % 3);
            sqlite3_bind_double(stmt, p++, 1.7e9 + static_cast<double>(row));
            sqlite3_bind_int64(stmt, p++, 2);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(stmt);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM \"OVHomeInfo\"", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    setPerRow(state, n);
}
BENCHMARK(BM_RawSQLiteInsert)->Arg(20)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The heap a batch of 100,000 unsaved rows holds (the objects, their values and the
// unit of work's bookkeeping) against the bytes of the values themselves (texts by their
// length, numbers 8 bytes each).
void BM_StoreUnsavedBatchMemory(benchmark::State& state)
{
    BenchHome home;
    const int64_t n = state.range(0);
    auto s = freshStore("memory.sqlite");
    double held = 0, values = 0;
    for (auto _ : state) {
        store::ObjectList rows;
        rows.reserve(static_cast<size_t>(n));
        size_t before = mallinfo2().uordblks;
        values = 0;
        for (int64_t i = 0; i < n; ++i) {
            auto o = s->context().create("OVHomeInfo");
            fillRow(*o, i);
            rows.push_back(std::move(o));
            for (size_t a = 0; a < std::size(kTextAttributes); ++a)
                values += static_cast<double>(textFor(a, i).size());
            values += 4 * 8;
        }
        held = static_cast<double>(mallinfo2().uordblks - before);
        state.PauseTiming();
        for (const auto& o : rows)
            s->context().deleteObject(o);
        rows.clear();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_row"] = held / static_cast<double>(n);
    state.counters["value_bytes_per_row"] = values / static_cast<double>(n);
    state.counters["heap_per_value_byte"] = held / values;
}
BENCHMARK(BM_StoreUnsavedBatchMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A page of 20 body rows of one channel, newest first (or oldest first), from 10,000
// stored rows; the rows of the page are let go after each read, so every read builds its
// objects.
void BM_StoreSortedPage(benchmark::State& state)
{
    BenchHome home;
    auto s = freshStore("page.sqlite");
    for (int64_t i = 0; i < 10000; ++i)
        fillRow(*s->context().create("OVHomeInfo"), i);
    s->context().save();
    const bool indexed = state.range(0) != 0;
    const bool descending = state.range(1) != 0;
    store::FetchRequest page{"OVHomeInfo",
                             store::Predicate::format("channelId == %@ AND isHeader == NO", "22"),
                             {{indexed ? "localTime" : "requestDateTime", !descending}},
                             20,
                             40};
    for (auto _ : state) {
        auto rows = s->context().fetch(page);
        if (rows.size() != 20)
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_StoreSortedPage)
    ->ArgNames({"indexedSort", "descending"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_RawSQLiteSortedPage(benchmark::State& state)
{
    BenchHome home;
    auto s = freshStore("page.sqlite");
    for (int64_t i = 0; i < 10000; ++i)
        fillRow(*s->context().create("OVHomeInfo"), i);
    s->context().save();
    std::string path = s->path();
    s.reset();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const bool indexed = state.range(0) != 0;
    const bool descending = state.range(1) != 0;
    std::string sql = std::string("SELECT * FROM \"OVHomeInfo\" WHERE \"channelId\" = ? AND \"isHeader\" = 0 ORDER BY ")
        + (indexed ? "\"localTime\"" : "\"requestDateTime\"") + (descending ? " DESC" : " ASC") + " LIMIT 20 OFFSET 40";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    int cols = sqlite3_column_count(stmt);
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, "22", 2, SQLITE_STATIC);
        std::vector<std::string> values;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < cols; ++c) {
                const unsigned char* t = sqlite3_column_text(stmt, c);
                values.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(values.data());
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSQLiteSortedPage)
    ->ArgNames({"indexedSort", "descending"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
