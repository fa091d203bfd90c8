/*
 * Exercises the settings store behind Settings::standard(), which keeps typed values in memory and
 * writes them as JSON to settings.json in the preferences folder. Each test starts from a reset
 * store with log warnings captured. The tests check round trips through synchronize and
 * reloadFromDisk, typed defaults and coercions, the delayed write, batching, skipped writes for
 * unchanged values, and isolation between homes. Further cases cover atomic replacement when a
 * write is interrupted, setting aside corrupt, linked or FIFO files, use from many threads, and
 * dropping oversized values on reading. The file's inode and ctime tell the tests whether a write
 * took place.
 */
#include "platform/base/AppHome.h"
#include "platform/base/Json.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "tests/support/TestEnv.h"

#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace base;

namespace {

// Guards g_warnings, which the log sink fills.
std::mutex g_logMutex;
std::vector<std::string> g_warnings;

// Installed as the log sink in SetUp. It keeps only warnings, which the tests count to check that
// each failure is reported once.
void captureLog(LogLevel level, std::string_view message)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (level == LogLevel::Warning)
        g_warnings.emplace_back(message);
}

// Lists a folder's entries without . and .., and a folder that cannot be opened gives an empty
// list. The order is whatever readdir returns, so callers compare a count or a single name.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

class SettingsTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Resetting before each test and again after keeps values and pending writes from leaking
        // between tests.
        Settings::standard().reset();
        g_warnings.clear();
        setLogSink(captureLog);
    }
    void TearDown() override
    {
        // The sink is removed before the final reset so capture does not outlive the test.
        setLogSink(nullptr);
        Settings::standard().reset();
        AppTest::TearDown();
    }
    Settings& settings() { return Settings::standard(); }
    std::string file() { return AppHome::preferences() + "/settings.json"; }
};

TEST_F(SettingsTest, EveryKindSurvivesSynchronizeAndReopen)
{
    Value array = Value::array({"a", 2, true});
    Value dict = {{"name", "澜屿"}, {"nested", {{"n", 1.5}}}};
    settings().setString("text", "中文 and emoji 😀");
    settings().setBool("flag", true);
    // 2^53 = 9007199254740992, so -9007199254740993 is a value no double can hold. The exact
    // read-back shows integers are stored without passing through double.
    settings().setInt("count", -9007199254740993LL);
    settings().setDouble("ratio", 0.125);
    // The .25 in the date checks that dates keep fractions of a second through the file.
    settings().setDate("when", 1700000000.25);
    settings().setArray("list", array);
    settings().setDictionary("dict", dict);
    ASSERT_TRUE(settings().synchronize());

    settings().reloadFromDisk();
    EXPECT_EQ(settings().getString("text"), "中文 and emoji 😀");
    EXPECT_TRUE(settings().getBool("flag"));
    EXPECT_EQ(settings().getInt("count"), -9007199254740993LL);
    EXPECT_DOUBLE_EQ(settings().getDouble("ratio"), 0.125);
    EXPECT_EQ(settings().getDate("when"), 1700000000.25);
    EXPECT_EQ(settings().getArray("list"), array);
    EXPECT_EQ(settings().getDictionary("dict"), dict);
    std::vector<std::string> keys{"text", "flag", "count", "ratio", "when", "list", "dict"};
    // keys() comes back in the order values were first set, and that order must survive a write
    // and reload.
    EXPECT_EQ(settings().keys(), keys);
}

TEST_F(SettingsTest, MissingKeysAndOtherKindsReadAsTheTypedDefault)
{
    EXPECT_EQ(settings().getString("none", "fallback"), "fallback");
    EXPECT_FALSE(settings().getOptString("none"));
    EXPECT_TRUE(settings().getBool("none", true));
    EXPECT_EQ(settings().getInt("none", 7), 7);
    EXPECT_EQ(settings().getDouble("none", 2.5), 2.5);
    EXPECT_FALSE(settings().getDate("none"));
    EXPECT_FALSE(settings().getArray("none"));

    settings().setDictionary("dict", Value::object());
    // A dictionary read as an int gives the default. setArray refuses a value that is not an array
    // and leaves the dictionary in place.
    EXPECT_EQ(settings().getInt("dict", 3), 3);
    EXPECT_FALSE(settings().getArray("dict"));
    EXPECT_FALSE(settings().setArray("dict", Value("not an array")));
    EXPECT_TRUE(settings().getDictionary("dict"));

    // numbers in text and text of numbers, as the phone's defaults read them
    settings().setString("numeric", "42");
    settings().setInt("number", 5);
    // Text holding digits reads as 42 and as true, and a stored int reads back as the string "5".
    EXPECT_EQ(settings().getInt("numeric"), 42);
    EXPECT_TRUE(settings().getBool("numeric"));
    EXPECT_EQ(settings().getString("number"), "5");

    settings().remove("numeric");
    // Setting a null Value removes the key, the same as remove.
    settings().setObject("number", Value());
    EXPECT_FALSE(settings().contains("numeric"));
    EXPECT_FALSE(settings().contains("number"));
}

TEST_F(SettingsTest, ChangesAreWrittenAfterTheDelayWithoutSynchronize)
{
    settings().setString("key", "value");
    // setString alone writes nothing. The file appears only once the manual clock passes
    // kWriteDelay, here 0.1 s beyond it.
    EXPECT_FALSE(fs::exists(file()));
    advance(Settings::kWriteDelay + 0.1);
    ASSERT_TRUE(fs::exists(file()));
    settings().reloadFromDisk();
    EXPECT_EQ(settings().getString("key"), "value");
}

// Inside a batch synchronize() only asks; the outermost batch's end writes once, and
// synchronizeNow() writes at once.
TEST_F(SettingsTest, ABatchWritesOnceAtItsEndAndSynchronizeNowWritesAtOnce)
{
    // inode gives 0 when the file is missing. The same inode before and after a synchronize shows
    // no new file replaced it.
    auto inode = [this] {
        struct stat st { };
        return ::stat(file().c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    auto onDisk = [this](const std::string& key) {
        // onDisk parses the file as it stands, read up to 1 << 20 = 1048576 bytes. It sees only
        // what a real write produced, not the in-memory store.
        auto text = fs::readFile(file(), 1 << 20);
        auto parsed = text ? parseJson(*text) : std::nullopt;
        return parsed && base::has(*parsed, key);
    };
    {
        Settings::WriteBatch outer;
        settings().setString("a", "1");
        // Inside the outer batch, synchronize reports success yet no file exists.
        EXPECT_TRUE(settings().synchronize());
        EXPECT_FALSE(fs::exists(file()));
        {
            Settings::WriteBatch inner;
            settings().setString("b", "2");
            // synchronizeNow writes a and b even inside two nested batches.
            ASSERT_TRUE(settings().synchronizeNow());
            EXPECT_TRUE(onDisk("a") && onDisk("b"));
            settings().setString("c", "3");
            settings().synchronize();
        }
        // the inner batch's end writes nothing
        EXPECT_FALSE(onDisk("c"));
        const auto before = inode();
        settings().setString("d", "4");
        settings().synchronize();
        // Still inside the outer batch, synchronize leaves the file and its inode unchanged.
        EXPECT_EQ(inode(), before);
    }
    // Closing the outer batch writes c and d together.
    EXPECT_TRUE(onDisk("c") && onDisk("d"));
    // without a batch, synchronize writes at once again
    settings().setString("e", "5");
    settings().synchronize();
    EXPECT_TRUE(onDisk("e"));
}

// Setting what a key already holds (same value, same kind) asks for no write; a change of
// kind (a whole number for a fraction) or of value does.
TEST_F(SettingsTest, SettingTheSameValueWritesNothing)
{
    // a new file at the name: another inode, or the same one freed and made again later
    auto inode = [this] {
        struct stat st { };
        if (::stat(file().c_str(), &st) != 0)
            return std::pair<ino_t, long long>(0, 0);
        // A rewritten file may get the freed inode back, so ctime in nanoseconds is paired with
        // it. A change in either shows that a new file was written.
        return std::pair<ino_t, long long>(st.st_ino, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec);
    };
    settings().setString("s", "x");
    settings().setDouble("d", 2.0);
    settings().setObject("o", base::Value::parse(R"({"k":[1,2]})"));
    ASSERT_TRUE(settings().synchronize());
    const auto written = inode();
    ASSERT_NE(written.first, ino_t(0));
    settings().setString("s", "x");
    settings().setDouble("d", 2.0);
    settings().setObject("o", base::Value::parse(R"({"k":[1,2]})"));
    // Setting equal values leaves nothing pending. synchronize still succeeds, but neither it nor
    // the delayed write makes a new file.
    EXPECT_TRUE(settings().synchronize());
    EXPECT_EQ(inode(), written);
    advance(Settings::kWriteDelay + 0.1);
    EXPECT_EQ(inode(), written);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case changes[] = {
        {"a whole number for a fraction", [this] { settings().setInt("d", 2); }},
        {"another text", [this] { settings().setString("s", "y"); }},
        {"a member of an object", [this] { settings().setObject("o", base::Value::parse(R"({"k":[1,3]})")); }},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.what);
        const auto before = inode();
        c.change();
        ASSERT_TRUE(settings().synchronize());
        EXPECT_NE(inode(), before);
    }
    settings().reloadFromDisk();
    EXPECT_TRUE(settings().object("d")->is_number_integer());
}

TEST_F(SettingsTest, ANewHomeSeesNoValuesOfTheOldOne)
{
    settings().setString("token", "old");
    ASSERT_TRUE(settings().synchronize());
    {
        // TempHome swaps the app home for the block's lifetime. The store must show none of the
        // old values inside it, and the old values again once it ends.
        testsupport::TempHome other;
        EXPECT_FALSE(settings().contains("token"));
        settings().setString("token", "other");
        ASSERT_TRUE(settings().synchronize());
    }
    EXPECT_EQ(settings().getString("token"), "old");
}

TEST_F(SettingsTest, ACrashDuringAWriteLeavesTheOldFileWhole)
{
    settings().setString("kept", "before");
    settings().setInt("n", 1);
    ASSERT_TRUE(settings().synchronize());
    struct stat before;
    ASSERT_EQ(stat(file().c_str(), &before), 0);

    settings().setString("kept", "after");
    settings().setString("big", std::string(100000, 'x'));
    // With atomic writes interrupted, synchronize fails and leaves a temporary file beside
    // settings.json.
    fs::testing::setInterruptAtomicWrites(true);
    EXPECT_FALSE(settings().synchronize());
    fs::testing::setInterruptAtomicWrites(false);
    // the half-written temporary lies beside the untouched file, as after a kill
    EXPECT_EQ(filesIn(AppHome::preferences()).size(), 2u);

    // the next start reads the old values and clears the leftover
    settings().reloadFromDisk();
    EXPECT_EQ(settings().getString("kept"), "before");
    EXPECT_FALSE(settings().contains("big"));
    EXPECT_EQ(filesIn(AppHome::preferences()), std::vector<std::string>{"settings.json"});
    EXPECT_TRUE(g_warnings.size() <= 1u); // only the failed write is reported

    // a later good write replaces the file whole (a new file, never edited in place)
    settings().setString("kept", "again");
    ASSERT_TRUE(settings().synchronize());
    struct stat after;
    ASSERT_EQ(stat(file().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    settings().reloadFromDisk();
    EXPECT_EQ(settings().getString("kept"), "again");
}

TEST_F(SettingsTest, AFailedWriteKeepsChangesPendingForTheNextSynchronize)
{
    settings().setString("k", "v");
    fs::testing::setInterruptAtomicWrites(true);
    EXPECT_FALSE(settings().synchronize());
    fs::testing::setInterruptAtomicWrites(false);
    // After the failed write the value is still in memory, and the next synchronize writes it, so
    // a failure does not drop pending changes.
    EXPECT_EQ(settings().getString("k"), "v");
    ASSERT_TRUE(settings().synchronize());
    settings().reloadFromDisk();
    EXPECT_EQ(settings().getString("k"), "v");
}

TEST_F(SettingsTest, ACorruptFileIsMovedAsideAndReportedOnce)
{
    // The last one nests deeper than any reader walks: refused like any other bad file.
    const std::string bad[] = {"{\"truncated\": ", "[1,2,3]", "\xff\xfe garbage",
                               "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 40));
        g_warnings.clear();
        // writeFileAtomic plants the bad text. The reload must leave the store empty, warn once,
        // and move the file away from its name.
        ASSERT_TRUE(fs::writeFileAtomic(file(), text));
        settings().reloadFromDisk();
        EXPECT_TRUE(settings().keys().empty());
        EXPECT_EQ(settings().getString("anything", "default"), "default");
        EXPECT_EQ(g_warnings.size(), 1u);
        EXPECT_FALSE(fs::exists(file()));

        settings().setBool("fresh", true);
        ASSERT_TRUE(settings().synchronize());
        settings().reloadFromDisk();
        EXPECT_TRUE(settings().getBool("fresh"));
        // A later good write and reload add no second warning.
        EXPECT_EQ(g_warnings.size(), 1u);
        settings().remove("fresh");
        settings().synchronize();
    }
    size_t aside = 0;
    for (const auto& name : filesIn(AppHome::preferences()))
        aside += name.rfind("settings.json.corrupt-", 0) == 0;
    EXPECT_EQ(aside, std::size(bad));
}

TEST_F(SettingsTest, ALinkOrAFifoAtTheFileIsSetAsideAndNothingOutsideTheHomeChanges)
{
    // The folder lies next to the app root, outside the home, so any write through the planted
    // link would show as a change to precious.json.
    std::string outsideFolder = AppHome::root() + "/../outside-" + std::to_string(getpid());
    ASSERT_TRUE(fs::createDirectories(outsideFolder));
    std::string outside = outsideFolder + "/precious.json";
    ASSERT_TRUE(fs::writeFileAtomic(outside, R"({"planted":"value"})"));
    auto plantLink = [&] { return symlink(outside.c_str(), file().c_str()) == 0; };
    auto plantFifo = [&] { return mkfifo(file().c_str(), 0600) == 0; };
    for (const auto& plant : {std::function<bool()>(plantLink), std::function<bool()>(plantFifo)}) {
        g_warnings.clear();
        fs::remove(file());
        ASSERT_TRUE(plant());
        settings().reloadFromDisk(); // returns at once, even for a FIFO nobody writes to
        // The planted value must not be read through the link.
        EXPECT_FALSE(settings().getString("planted").size());
        EXPECT_EQ(g_warnings.size(), 1u);

        settings().setString("mine", "kept");
        ASSERT_TRUE(settings().synchronize());
        struct stat st;
        // lstat is used rather than stat, so the check sees the path itself. After the write it
        // must be a regular file, not the link or the FIFO.
        ASSERT_EQ(lstat(file().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        settings().reloadFromDisk();
        EXPECT_EQ(settings().getString("mine"), "kept");
        // The link's target is left exactly as it was written.
        EXPECT_EQ(fs::readFile(outside), R"({"planted":"value"})");
    }
    fs::recursiveRemove(outsideFolder);
}

TEST_F(SettingsTest, ReadsAndWritesFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                // Each thread writes its own key, reads a neighbour's, and calls synchronize every
                // 50 iterations, so reads, writes and saves overlap. The last value each thread
                // sets is 199.
                Settings::standard().setInt("k" + std::to_string(t), i);
                (void)Settings::standard().getInt("k" + std::to_string((t + 1) % 4));
                if (i % 50 == 0)
                    Settings::standard().synchronize();
            }
        });
    }
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(settings().synchronize());
    settings().reloadFromDisk();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(settings().getInt("k" + std::to_string(t)), 199);
}

} // namespace

// A value far larger than any the app writes (a runaway history, a damaged file) is left out
// on reading with a warning naming its key; the values around it stay, and the next write
// sheds it from the file. A value at the bound is kept.
TEST_F(SettingsTest, AValueFarOverWhatTheAppWritesIsDroppedOnReading)
{
    // 256 * 1024 = 262144 bytes.
    const size_t bound = 256 * 1024; // the reader's bound, in bytes of JSON text
    // a JSON string whose text (quotes included) is n bytes, with escapes and brackets inside
    auto text = [](size_t n) {
        // The body begins with an escaped quote and JSON punctuation, which the reader must treat
        // as text. Padding with x brings the quoted text to n bytes: n = 20 gives 8 body
        // characters, 10 x and 2 quotes.
        std::string body = "\\\"}{][,:";
        body += std::string(n - 2 - body.size(), 'x');
        return "\"" + body + "\"";
    };
    // Builds a JSON array of "ab" items, 5 bytes each. The loop stops once one more item plus the
    // closing "ab"] would reach n, so the text comes to about n bytes.
    auto list = [](size_t n) {
        std::string out = "[";
        while (out.size() + 6 < n)
            out += "\"ab\",";
        return out + "\"ab\"]";
    };
    struct Case {
        const char* name;
        std::string value;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a 60 MB text", text(60u << 20), false},
        {"a text one byte over", text(bound + 1), false},
        {"a text at the bound", text(bound), true},
        {"a list of a million keywords", list(6u << 20), false},
        {"a dictionary holding a large text", "{\"inner\": " + text(bound) + "}", false},
        {"a small text", "\"航拍\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_warnings.clear();
        ASSERT_TRUE(fs::writeFileAtomic(
            file(), "{\"before\": 1,\n \"searchHistroy\" : " + c.value + " ,\"after\": [\"x\", {\"y\": true}]}"));
        settings().reloadFromDisk();
        EXPECT_EQ(settings().getInt("before"), 1);
        EXPECT_EQ(settings().object("after"), parseJson(R"(["x", {"y": true}])"));
        EXPECT_EQ(settings().contains("searchHistroy"), c.kept);
        ASSERT_EQ(g_warnings.size(), c.kept ? 0u : 1u);
        if (!c.kept) {
            // The warning names the key in quotes.
            EXPECT_NE(g_warnings[0].find("\"searchHistroy\""), std::string::npos) << g_warnings[0];
        }

        // gone from the file at the next write, with no change asked for
        ASSERT_TRUE(settings().synchronize());
        const auto size = std::filesystem::file_size(file());
        if (c.kept) {
            EXPECT_GT(size, c.value.size());
        } else {
            // Once the value is dropped, the rewritten file holds only before and after, well
            // under 200 bytes. A kept value makes the file larger than the value's own text.
            EXPECT_LT(size, 200u);
        }
        settings().reloadFromDisk();
        EXPECT_EQ(settings().contains("searchHistroy"), c.kept);
        EXPECT_EQ(settings().getInt("before"), 1);
    }
    // a file no reader takes whole is still set aside, not half read
    g_warnings.clear();
    // The file has no closing brace and holds an over-bound value, so it is refused whole: no keys
    // remain and the file is moved away.
    ASSERT_TRUE(fs::writeFileAtomic(file(), "{\"a\": 1, \"b\": " + text(bound + 1)));
    settings().reloadFromDisk();
    EXPECT_TRUE(settings().keys().empty());
    EXPECT_FALSE(fs::exists(file()));
}
