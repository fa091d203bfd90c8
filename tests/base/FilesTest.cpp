/*
 * Tests the file helpers inside a temporary app home, where SetUp builds a small cache folder
 * holding two files and two symbolic links that lead to an outside folder. Size, removal, copying,
 * reading and writing are checked never to reach through those links into the outside data unless
 * Links::Follow is given, and path checks must keep names within a folder. The last test makes
 * atomic writes fail partway in several home folders and checks that the startup cleanup removes
 * only their leftovers and the files the caller marks.
 */
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "tests/support/TestEnv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace base;

namespace {

// A cache folder with files and a link that points out of it at a folder of "precious" data.
class FilesTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        root = AppHome::root();
        outside = root + "/outside";
        cache = root + "/cache";
        ASSERT_TRUE(fs::createDirectories(outside + "/deep"));
        ASSERT_TRUE(fs::createDirectories(cache + "/sub/inner"));
        ASSERT_TRUE(fs::writeFileAtomic(outside + "/precious.bin", std::string(5000, 'p')));
        ASSERT_TRUE(fs::writeFileAtomic(outside + "/deep/more.bin", std::string(700, 'm')));
        ASSERT_TRUE(fs::writeFileAtomic(cache + "/a.bin", std::string(100, 'a')));
        ASSERT_TRUE(fs::writeFileAtomic(cache + "/sub/inner/b.bin", std::string(20, 'b')));
        // sub/link-dir leads to the whole outside folder and link-file to one outside file; the
        // tests use them to tell following a link apart from handling the link itself.
        ASSERT_EQ(symlink(outside.c_str(), (cache + "/sub/link-dir").c_str()), 0);
        ASSERT_EQ(symlink((outside + "/precious.bin").c_str(), (cache + "/link-file").c_str()), 0);
    }
    std::string root, outside, cache;
};

TEST_F(FilesTest, RecursiveSizeAndRemoveNeverFollowLinksOutOfTheFolder)
{
    // Only a.bin (100) and b.bin (20) are counted, giving 120; neither link adds the 5700 bytes
    // behind it.
    EXPECT_EQ(fs::recursiveSize(cache), 120u);

    ASSERT_TRUE(fs::recursiveRemove(cache));
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_EQ(fs::size(outside + "/precious.bin"), 5000u);
    // The outside folder still holds its full 5000 + 700 bytes, so removal deleted the links, not
    // their targets.
    EXPECT_EQ(fs::recursiveSize(outside), 5700u);
    // Removing a folder that is already gone counts as success.
    EXPECT_TRUE(fs::recursiveRemove(cache)); // already gone
}

TEST_F(FilesTest, AFolderThatIsItselfALinkIsRemovedAsALinkOnly)
{
    std::string linked = root + "/linked-cache";
    ASSERT_EQ(symlink(outside.c_str(), linked.c_str()), 0);
    // When the root passed in is a link, it is not entered, so its size is 0.
    EXPECT_EQ(fs::recursiveSize(linked), 0u);
    ASSERT_TRUE(fs::recursiveRemove(linked));
    EXPECT_FALSE(fs::exists(linked));
    EXPECT_TRUE(fs::isFile(outside + "/precious.bin"));
}

TEST_F(FilesTest, ConfinedPathRefusesNamesThatLeaveTheFolder)
{
    struct Case {
        std::string name;
        bool allowed;
    };
    // Names that do not exist yet are allowed; only names that would resolve outside the cache are
    // refused, whether through '..', an absolute path, a link on the way or at the name, or an
    // embedded NUL.
    const Case cases[] = {
        {"video.mp4", true},
        {"sub/inner/b.bin", true},
        {"new-file-not-yet-there", true},
        {"./a.bin", true},
        {"", false},
        {"..", false},
        {"../outside/precious.bin", false},
        {"sub/../../outside", false},
        {"/etc/passwd", false},
        {"sub/link-dir/precious.bin", false}, // through a link out
        {"link-file", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = fs::confinedPath(cache, c.name);
        EXPECT_EQ(path.has_value(), c.allowed);
        if (path) {
            EXPECT_TRUE(fs::isInside(cache, *path));
        }
    }
    // A folder counts as inside itself, a trailing slash on the folder is ignored, and a sibling
    // whose name merely begins with the same text is outside, so the comparison is made by path
    // component, not by string prefix.
    EXPECT_TRUE(fs::isInside(cache, cache));
    EXPECT_TRUE(fs::isInside(cache + "/", cache + "/a.bin"));
    EXPECT_FALSE(fs::isInside(cache, root + "/cache-sibling/x"));

    EXPECT_TRUE(fs::isPlainFileName("guid-123.mp4"));
    // A plain file name has to be non-empty, must not be '.' or '..', and must contain no slash
    // and no NUL.
    for (std::string bad :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"), std::string("a\0", 2)})
        EXPECT_FALSE(fs::isPlainFileName(bad)) << bad;
}

TEST_F(FilesTest, CopyMoveAndRemove)
{
    EXPECT_TRUE(fs::copy(cache, root + "/copy"));
    EXPECT_EQ(fs::recursiveSize(root + "/copy"), 120u);
    EXPECT_TRUE(fs::isLink(root + "/copy/sub/link-dir")); // copied as a link, not as the data behind it
    // copy refuses to overwrite an existing target unless its third argument is true, and then
    // b.bin's 20 bytes replace a.bin.
    EXPECT_FALSE(fs::copy(cache + "/a.bin", root + "/copy/a.bin"));
    EXPECT_TRUE(fs::copy(cache + "/sub/inner/b.bin", root + "/copy/a.bin", true));
    EXPECT_EQ(fs::size(root + "/copy/a.bin"), 20u);

    EXPECT_TRUE(fs::move(root + "/copy", root + "/moved"));
    EXPECT_FALSE(fs::exists(root + "/copy"));
    EXPECT_FALSE(fs::move(cache + "/a.bin", root + "/moved/a.bin")); // never overwrites
    // remove deletes a single entry and refuses a folder that still holds files.
    EXPECT_FALSE(fs::remove(root + "/moved")); // not empty
    EXPECT_TRUE(fs::remove(root + "/moved/a.bin"));
    // size gives nothing both for a missing path and for a folder.
    EXPECT_FALSE(fs::size(root + "/moved/a.bin"));
    EXPECT_FALSE(fs::size(root + "/moved")); // a folder has no file size
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndKeepsTheMode)
{
    std::string path = root + "/secret";
    ASSERT_TRUE(fs::writeFileAtomic(path, "first", 0600));
    // A second write with the same mode must leave the permissions at owner-only 0600, checked
    // below with stat.
    ASSERT_TRUE(fs::writeFileAtomic(path, "second", 0600));
    EXPECT_EQ(fs::readFile(path), "second");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A missing parent folder is not created, so the write fails.
    EXPECT_FALSE(fs::writeFileAtomic(root + "/no-such-folder/file", "x"));
    EXPECT_FALSE(fs::readFile(root + "/missing"));
    EXPECT_FALSE(fs::readFile(cache)); // a folder is not a file
    // "second" is six bytes against a limit of 3, so the read fails as a whole instead of
    // returning a truncated prefix.
    EXPECT_FALSE(fs::readFile(path, 3)); // over the limit
}

TEST_F(FilesTest, ReadsOnlyRegularFilesAndNeverThroughALinkUnlessAsked)
{
    std::string real = root + "/real";
    ASSERT_TRUE(fs::writeFileAtomic(real, "mine"));
    std::string link = root + "/link";
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    std::string fifo = root + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string linkToFifo = root + "/link-to-fifo";
    ASSERT_EQ(symlink(fifo.c_str(), linkToFifo.c_str()), 0);

    struct Case {
        std::string path;
        fs::Links links;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {real, fs::Links::Refuse, "mine"},
        {link, fs::Links::Refuse, std::nullopt},
        {link, fs::Links::Follow, "mine"},
        // refused at once, with no writer ever coming
        {fifo, fs::Links::Refuse, std::nullopt},
        {linkToFifo, fs::Links::Follow, std::nullopt},
        {"/dev/zero", fs::Links::Follow, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs::readFile(c.path, 1 << 20, c.links), c.expected) << c.path;
}

// Inside the home no folder on the way may be a link either: cache/sub/link-dir points
// out at the precious folder.
TEST_F(FilesTest, NoReadOrWriteGoesThroughALinkedFolderOrALinkAtTheName)
{
    const std::string precious(5000, 'p');
    const std::string viaLink = cache + "/sub/link-dir/precious.bin";
    EXPECT_FALSE(fs::readFile(viaLink));
    EXPECT_FALSE(fs::writeFileAtomic(viaLink, "overwritten"));
    // Creating a new file behind a linked folder is refused just like overwriting one; the next
    // two checks confirm the outside data is unchanged and nothing new appeared there.
    EXPECT_FALSE(fs::writeFileAtomic(cache + "/sub/link-dir/new.bin", "new"));
    EXPECT_EQ(fs::readFile(outside + "/precious.bin"), precious);
    EXPECT_FALSE(fs::exists(outside + "/new.bin"));
    // bundle and system files may be reached through their own links
    EXPECT_EQ(fs::readFile(viaLink, 1 << 20, fs::Links::Follow), precious);

    // a link at the name itself is replaced by the new file, never written through
    ASSERT_TRUE(fs::writeFileAtomic(cache + "/link-file", "mine"));
    EXPECT_FALSE(fs::isLink(cache + "/link-file"));
    EXPECT_EQ(fs::readFile(cache + "/link-file"), "mine");
    EXPECT_EQ(fs::readFile(outside + "/precious.bin"), precious);

    // ".." is resolved first: a path that leads back into the home is checked as such
    EXPECT_FALSE(fs::readFile(cache + "/sub/../sub/link-dir/precious.bin"));
    // The same '..' step without a link on the way resolves to cache/a.bin and reads normally.
    EXPECT_EQ(fs::readFile(cache + "/sub/../a.bin"), std::string(100, 'a'));
}

TEST_F(FilesTest, SpaceOfTheHomeFileSystem)
{
    auto free = fs::freeSpace(root);
    auto total = fs::totalSpace(root);
    ASSERT_TRUE(free && total);
    EXPECT_GT(*total, 0u);
    // Free space can never be larger than total space, and a path that does not exist gives no
    // figure.
    EXPECT_LE(*free, *total);
    EXPECT_FALSE(fs::freeSpace(root + "/missing"));
}

} // namespace

namespace {

// The names of the files in a folder (links included), sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overload makes a missing folder give an empty list instead of throwing.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// What a kill leaves mid-write in each place the app writes atomically goes at the next
// start; finished files, look-alike names, links and what they point to stay.
TEST_F(FilesTest, LeftoversOfInterruptedWritesAreRemovedEverywhereInTheHomeAndNothingElse)
{
    const std::string library = AppHome::library();
    const std::string places[] = {library + "/keychain.json", library + "/SearchIndex/items.json",
                                  AppHome::caches() + "/ImageLoader/0cc175b9c0f1b6a831c399e269772661",
                                  AppHome::preferences() + "/settings.json", AppHome::documents() + "/crashInfo.log"};
    // Each place first gets a finished file, and then a second write that is stopped partway
    // leaves a leftover beside it, which the SearchIndex count below confirms.
    for (const auto& place : places) {
        ASSERT_TRUE(fs::createDirectories(place.substr(0, place.rfind('/'))));
        ASSERT_TRUE(fs::writeFileAtomic(place, "finished"));
        fs::testing::setInterruptAtomicWrites(true);
        EXPECT_FALSE(fs::writeFileAtomic(place, "half of the next one"));
        // The switch is turned off again before the next place, so the setup writes that follow
        // complete normally.
        fs::testing::setInterruptAtomicWrites(false);
    }
    const std::string tmp = AppHome::tmp();
    ASSERT_TRUE(fs::writeFileAtomic(tmp + "/Download_00000000000000aa.tmp", "partial"));
    // A suffix that is too short does not count as a write leftover, so this file has to survive.
    ASSERT_TRUE(fs::writeFileAtomic(tmp + "/notes.tmp-abc", "not ours: too short"));
    // a folder out of the home, reached through a link in it
    const std::string away =
        std::filesystem::temp_directory_path().string() + "/lanyu-away-" + std::to_string(getpid());
    ASSERT_TRUE(fs::createDirectories(away));
    ASSERT_TRUE(fs::writeFileAtomic(away + "/kept.json.tmp-abcdef", "out of the home, behind a link"));
    ASSERT_EQ(symlink(away.c_str(), (AppHome::library() + "/away").c_str()), 0);
    // Inside tmp, a link whose name looks like a leftover points at outside data; the cleanup must
    // neither delete it nor its target.
    ASSERT_EQ(symlink((outside + "/precious.bin").c_str(), (tmp + "/link.tmp-abcdef").c_str()), 0);
    EXPECT_EQ(namesIn(library + "/SearchIndex").size(), 2u) << "the finished file and a leftover";

    // the caller marks the partial downloads of its own
    size_t removed = AppHome::removeLeftovers([&](const std::string& folder, std::string_view name) {
        // Since the predicate sees each folder together with the name, it can mark files that the
        // built-in leftover check does not match, such as partial downloads in tmp.
        return folder == root + "/tmp" && name.substr(0, 9) == "Download_";
    });
    // The count is six: one leftover for each of the five places, plus the single download the
    // predicate marks.
    EXPECT_EQ(removed, std::size(places) + 1);
    for (const auto& place : places) {
        SCOPED_TRACE(place);
        EXPECT_EQ(fs::readFile(place), "finished");
        for (const auto& name : namesIn(place.substr(0, place.rfind('/'))))
            EXPECT_FALSE(fs::isWriteLeftover(name)) << name;
    }
    // Only the short-suffix file and the link remain in tmp.
    EXPECT_EQ(namesIn(tmp), (std::vector<std::string>{"link.tmp-abcdef", "notes.tmp-abc"}));
    // The folder reached through the link inside library is not searched, so its leftover-looking
    // file survives.
    EXPECT_TRUE(fs::isFile(away + "/kept.json.tmp-abcdef"));
    // The outside folder lies beyond the temporary home, so the test removes it itself.
    fs::recursiveRemove(away);
    EXPECT_TRUE(fs::isFile(outside + "/precious.bin"));
}
