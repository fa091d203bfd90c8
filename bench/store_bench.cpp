// Object store against raw SQLite: inserting and saving feed-item rows (20 to 100,000 in
// one batch; the per-row cost should stay flat as the batch grows), the memory a large
// unsaved batch holds against the size of its values, and reading a sorted page of 20
// (newest first, and oldest first) from 10,000 stored rows. After the benchmarks, the
// first batch of a fresh process (1k, 10k, 100k rows, each side in processes of its own,
// medians of 7), where the store's rows meet a heap and pages never used before.
//
//   store_bench [benchmark flags]      store_bench --first-batch store|raw ROWS (one run)

#include "platform/base/AppHome.h"
#include "platform/store/Store.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Twenty-six text columns. Their order matters: textFor treats index 1 as channelId, and the raw
// inserts bind values in this order right after Z_PK.
const char* const kTextAttributes[] = {
    "abstractDesc", "channelId",      "headPic",         "imageList", "meb_clickType", "meb_clickUrl", "meb_commentNo",
    "createDate",   "meb_duration",   "meb_guid",        "meb_id",    "meb_image",     "meb_name",     "meb_playTime",
    "meb_mUrl",     "meb_searchPath", "updateDate",      "itemId",    "memberType",    "playTime",     "showType",
    "tag",          "title",          "requestDateTime", "infoId",    "meb_cpName",
};

// One entity with the 26 text columns plus four typed ones. The index covers channelId, isHeader
// and localTime but not requestDateTime, which is what the sorted-page benchmarks use to compare
// an indexed sort with an unindexed one.
store::Model feedModel()
{
    store::EntityDescription e("OVHomeInfo");
    for (const char* name : kTextAttributes)
        e.attribute(name, store::AttributeType::Text);
    // These four non-text columns are listed in the same order as the raw insert's column list.
    // BM_StoreUnsavedBatchMemory counts them as 4 × 8 value bytes.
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
    // Rows spread evenly over channels "20" to "24", e.g. row 7 gets "22". So 2,000 of 10,000
    // stored rows fall in the channel the page benchmarks ask for.
    if (attr == 1)
        return std::to_string(20 + i % 5); // channelId: five channels
    // Every other column gets a distinct text, e.g. textFor(0, 3) is "abstractDesc value of row
    // 3".
    return std::string(kTextAttributes[attr]) + " value of row " + std::to_string(i);
}

// Gives each benchmark its own temporary directory as the app home, so the store's files land
// there, and deletes it with everything in it on destruction.
class BenchHome {
public:
    BenchHome()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "lanyu-bench-XXXXXX").string();
        // m_path is set only if mkdtemp succeeds.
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

// Deleting any files left at the path first means every benchmark opens the model on empty tables.
std::shared_ptr<store::Store> freshStore(const std::string& name)
{
    std::string path = store::Store::pathForName(name);
    store::Store::removeFiles(path);
    return store::Store::open(path, feedModel());
}

// Microseconds per row beside the rows per second.
void setPerRow(benchmark::State& state, int64_t rowsPerRound)
{
    // Rows per second comes from the total rows over all iterations.
    state.SetItemsProcessed(state.iterations() * rowsPerRound);
    // kIsRate divides by elapsed seconds and kInvert flips the result, giving seconds per million
    // rows, i.e. µs per row: 5,000 rows in 0.01 s → 0.01 / 0.005 = 2 µs.
    state.counters["us_per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * rowsPerRound) * 1e-6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void fillRow(store::ManagedObject& o, int64_t i)
{
    for (size_t a = 0; a < std::size(kTextAttributes); ++a)
        o.setString(kTextAttributes[a], textFor(a, i));
    o.setBool("isHeader", false);
    o.setInt("refreshType", i % 3);
    // localTime rises with the row number, so "newest first" means the highest row numbers first.
    o.setDouble("localTime", 1.7e9 + static_cast<double>(i));
    o.setInt("lines", 2);
}

// Times creating n objects and one save that writes them all; the emptying of the table between
// rounds is left out of the time.
void BM_StoreInsertAndSave(benchmark::State& state)
{
    BenchHome home;
    const int64_t n = state.range(0);
    // next keeps growing across rounds, so each round writes different values.
    int64_t next = 0;
    auto s = freshStore("insert.sqlite");
    for (auto _ : state) {
        {
            // The list keeps the created objects alive until the save. They are released when the
            // block ends, which is still inside the timed part.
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
        // The table is emptied through the store's own SQLite handle while the clock is stopped.
        state.PauseTiming();
        // Every round starts from an empty table.
        sqlite3_exec(s->handle(), "DELETE FROM \"OVHomeInfo\"", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    setPerRow(state, n);
}
BENCHMARK(BM_StoreInsertAndSave)->Arg(20)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows as BM_StoreInsertAndSave, written by one prepared INSERT in a single transaction
// per round.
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
        // One IMMEDIATE transaction per round, so each batch ends in a single commit.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int64_t i = 0; i < n; ++i) {
            int64_t row = next++;
            int p = 1;
            // Z_PK is row + 1. Since next never repeats and the table is emptied each round, keys
            // cannot collide.
            sqlite3_bind_int64(stmt, p++, row + 1);
            for (size_t a = 0; a < std::size(kTextAttributes); ++a) {
                std::string v = textFor(a, row);
                // SQLITE_TRANSIENT makes SQLite copy the text, because v is destroyed at the end
                // of this loop pass.
                sqlite3_bind_text(stmt, p++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
            // Stored as 0, the same as fillRow's setBool false.
            sqlite3_bind_int64(stmt, p++, 0);
            sqlite3_bind_int64(stmt, p++, row % 3);
            sqlite3_bind_double(stmt, p++, 1.7e9 + static_cast<double>(row));
            sqlite3_bind_int64(stmt, p++, 2);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            // The reset lets the statement run again. Every parameter is bound afresh for the next
            // row.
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

// The second field of /proc/self/statm is resident pages; multiplied by the page size it gives
// bytes. It is 0 when the file can't be read or parsed.
double residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The heap a batch of 100,000 unsaved rows holds (the objects, their values and the
// unit of work's bookkeeping) against the bytes of the values themselves (texts by their
// length, numbers 8 bytes each).
void BM_StoreUnsavedBatchMemory(benchmark::State& state)
{
    BenchHome home;
    const int64_t n = state.range(0);
    auto s = freshStore("memory.sqlite");
    double held = 0, values = 0, resident = 0;
    for (auto _ : state) {
        store::ObjectList rows;
        rows.reserve(static_cast<size_t>(n));
        // uordblks is the number of bytes malloc currently has handed out. It is sampled again
        // once all n rows exist.
        size_t before = mallinfo2().uordblks;
        double residentBefore = residentBytes();
        values = 0;
        for (int64_t i = 0; i < n; ++i) {
            auto o = s->context().create("OVHomeInfo");
            fillRow(*o, i);
            rows.push_back(std::move(o));
            for (size_t a = 0; a < std::size(kTextAttributes); ++a)
                values += static_cast<double>(textFor(a, i).size());
            // The four typed columns are counted as 8 bytes each.
            values += 4 * 8;
        }
        // Both deltas are taken while the rows are still held, before any are deleted.
        held = static_cast<double>(mallinfo2().uordblks - before);
        resident = residentBytes() - residentBefore;
        state.PauseTiming();
        // The unsaved rows are deleted from the context with the clock stopped, so the next round
        // starts without them.
        for (const auto& o : rows)
            s->context().deleteObject(o);
        rows.clear();
        state.ResumeTiming();
    }
    // Example: 100,000 rows holding 50 MB of heap give 500 heap bytes per row.
    state.counters["heap_bytes_per_row"] = held / static_cast<double>(n);
    state.counters["value_bytes_per_row"] = values / static_cast<double>(n);
    state.counters["heap_per_value_byte"] = held / values;
    // malloc's heap leaves out the blocks of the store's row arena: the pages it touched count them
    state.counters["resident_bytes_per_row"] = resident / static_cast<double>(n);
}
// One iteration is enough, because the counters describe a single batch.
BENCHMARK(BM_StoreUnsavedBatchMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A page of 20 body rows of one channel, newest first (or oldest first), from 10,000
// stored rows; the rows of the page are let go after each read, so every read builds its
// objects.
void BM_StoreSortedPage(benchmark::State& state)
{
    BenchHome home;
    auto s = freshStore("page.sqlite");
    // 10,000 rows, 2,000 of them in channel "22". isHeader is always false, so all of them pass
    // the predicate.
    for (int64_t i = 0; i < 10000; ++i)
        fillRow(*s->context().create("OVHomeInfo"), i);
    s->context().save();
    const bool indexed = state.range(0) != 0;
    const bool descending = state.range(1) != 0;
    // The raw side runs the same predicate and sort with LIMIT 20 OFFSET 40. The bool beside the
    // key is true for an ascending sort.
    store::FetchRequest page{"OVHomeInfo",
                             store::Predicate::format("channelId == %@ AND isHeader == NO", "22"),
                             {{indexed ? "localTime" : "requestDateTime", !descending}},
                             20,
                             40};
    for (auto _ : state) {
        auto rows = s->context().fetch(page);
        // With 2,000 matching rows, a page starting after row 40 always has 20, so a short page
        // means the fetch went wrong.
        if (rows.size() != 20)
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(rows.data());
    }
}
// Three cases: indexed newest first, indexed oldest first, and unindexed newest first.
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
    // The store is closed before the raw connection opens, so only one connection uses the file
    // during the timed reads.
    std::string path = s->path();
    s.reset();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const bool indexed = state.range(0) != 0;
    const bool descending = state.range(1) != 0;
    // SELECT * with every column read back as text, so this side does work comparable to the store
    // building its objects.
    std::string sql = std::string("SELECT * FROM \"OVHomeInfo\" WHERE \"channelId\" = ? AND \"isHeader\" = 0 ORDER BY ")
        + (indexed ? "\"localTime\"" : "\"requestDateTime\"") + (descending ? " DESC" : " ASC") + " LIMIT 20 OFFSET 40";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    int cols = sqlite3_column_count(stmt);
    for (auto _ : state) {
        // The binding is renewed after every reset. SQLITE_STATIC is enough because the literal
        // lives for the whole program.
        sqlite3_bind_text(stmt, 1, "22", 2, SQLITE_STATIC);
        std::vector<std::string> values;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < cols; ++c) {
                const unsigned char* t = sqlite3_column_text(stmt, c);
                // NULL columns become empty strings.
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

// One batch of n rows into a fresh file, by the store or by raw SQLite; its ms.
double firstBatch(bool raw, int64_t n)
{
    BenchHome home;
    auto s = freshStore(raw ? "raw.sqlite" : "first.sqlite");
    auto t0 = std::chrono::steady_clock::now();
    if (!raw) {
        store::ObjectList rows;
        rows.reserve(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            auto o = s->context().create("OVHomeInfo");
            fillRow(*o, i);
            rows.push_back(std::move(o));
        }
        if (!s->context().save())
            return -1;
    } else {
        // This is the same statement and binding as in BM_RawSQLiteInsert, run once for all n
        // rows.
        std::string cols = "\"Z_PK\"", marks = "?";
        for (const char* name : kTextAttributes) {
            cols += ", \"" + std::string(name) + "\"";
            marks += ", ?";
        }
        cols += ", \"isHeader\", \"refreshType\", \"localTime\", \"lines\"";
        marks += ", ?, ?, ?, ?";
        std::string insert = "INSERT INTO \"OVHomeInfo\" (" + cols + ") VALUES (" + marks + ")";
        sqlite3* db = nullptr;
        sqlite3_open(s->path().c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int64_t row = 0; row < n; ++row) {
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
                return -1;
            sqlite3_reset(stmt);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return -1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The ms of one first batch in a new process of this program, or -1.
double firstBatchInNewProcess(const char* self, bool raw, int64_t n)
{
    // The pipe carries the child's stdout, which holds the single "%.3f" line printed by main's
    // --first-batch branch.
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    pid_t pid = ::fork();
    // In the child, stdout is pointed at the pipe and this program is replaced by a fresh copy of
    // itself. Code only runs past exec if it fails, and then exits with 127.
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        std::string rows = std::to_string(n);
        ::execl(self, self, "--first-batch", raw ? "raw" : "store", rows.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // One read of at most 63 bytes keeps the buffer NUL-terminated for atof.
    char buf[64] = {};
    // A failed fork gives got = -1, and then no wait happens.
    ssize_t got = pid > 0 ? ::read(fds[0], buf, sizeof buf - 1) : -1;
    ::close(fds[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    // The time counts only when the child wrote something and exited with 0.
    return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atof(buf) : -1;
}

// Runs seven store and seven raw processes for each size, then prints the median of each side and
// their ratio.
void printFirstBatches(const char* self)
{
    // The one-minute load average is printed so a slow result can be read against machine load. It
    // shows -1 if it can't be read.
    std::printf("first batch of a fresh process (insert and save, medians of 7 processes a side, load %.2f):\n", [] {
        double load[1] = {0};
        return ::getloadavg(load, 1) == 1 ? load[0] : -1.0;
    }());
    for (int64_t n : {1000, 10000, 100000}) {
        std::vector<double> store, raw;
        // Store and raw runs alternate, so both sides meet similar machine conditions.
        for (int i = 0; i < 7; ++i) {
            store.push_back(firstBatchInNewProcess(self, false, n));
            raw.push_back(firstBatchInNewProcess(self, true, n));
        }
        // After sorting, index 3 is the median of the seven times. A failed run's -1 sorts first.
        std::sort(store.begin(), store.end());
        std::sort(raw.begin(), raw.end());
        // The ratio is shown as 0 when the raw median is not positive, which avoids dividing by
        // zero or by a failure value.
        std::printf("  %6lld rows: store %8.1f ms, raw SQLite %8.1f ms, store/raw %.2fx\n", static_cast<long long>(n),
                    store[3], raw[3], raw[3] > 0 ? store[3] / raw[3] : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Child mode: one batch, its ms on stdout, and exit status 1 on failure, which
    // firstBatchInNewProcess reads as -1.
    if (argc == 4 && std::strcmp(argv[1], "--first-batch") == 0) {
        double ms = firstBatch(std::strcmp(argv[2], "raw") == 0, std::atoll(argv[3]));
        std::printf("%.3f\n", ms);
        return ms < 0 ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The path of the running program, so the first-batch children run this same binary.
    std::string self = std::filesystem::canonical("/proc/self/exe").string();
    printFirstBatches(self.c_str());
    return 0;
}
