/*
 * Exercises the file helpers that keep small texts, images, plists and resource lists under the
 * app home. Names are joined onto a fixed folder: Caches for most helpers, Documents for crash
 * data, and the resource root for clock lists. Names that would climb out of the folder, or are
 * empty, are refused with a false or empty result. Reading an absent or unparsable file gives
 * empty or none instead of failing.
 */
#include "app/foundation/CallPlist.h"
#include "platform/base/Json.h"
#include "app/foundation/DiskSpace.h"
#include "app/foundation/GeneralUtils.h"
#include "platform/base/AppHome.h"
#include "platform/base/Digest.h"
#include "platform/base/Files.h"
#include "platform/base/PropertyList.h"
#include "platform/ui/gfx/Image.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class FileHelpers : public FoundationTest { };

TEST_F(FileHelpers, TextFilesInCachesAndDocuments)
{
    EXPECT_FALSE(GeneralUtils::isExistsLocalFile("LoginTimeData"));
    EXPECT_EQ(GeneralUtils::readDataFromFile("LoginTimeData"), "");
    // Writing twice replaces the whole content, so the shorter second text leaves no tail of the
    // first.
    ASSERT_TRUE(GeneralUtils::writeDataToFile("澜屿视频 1700000000", "LoginTimeData"));
    EXPECT_TRUE(GeneralUtils::isExistsLocalFile("LoginTimeData"));
    EXPECT_EQ(GeneralUtils::readDataFromFile("LoginTimeData"), "澜屿视频 1700000000");
    ASSERT_TRUE(GeneralUtils::writeDataToFile("2", "LoginTimeData"));
    EXPECT_EQ(GeneralUtils::readDataFromFile("LoginTimeData"), "2");

    // Crash data is read from Documents, not Caches, so the file is written there directly with
    // the filesystem helper.
    EXPECT_EQ(GeneralUtils::readCrashDataFromFile("crashInfo.log"), "");
    ASSERT_TRUE(base::fs::writeFileAtomic(base::fs::join(base::AppHome::documents(), "crashInfo.log"), "崩溃"));
    EXPECT_EQ(GeneralUtils::readCrashDataFromFile("crashInfo.log"), "崩溃");

    // A name that would leave the Caches folder is refused, and the refusal is reported.
    EXPECT_FALSE(GeneralUtils::writeDataToFile("x", "../Documents/crashInfo.log"));
    // Rechecking the Documents copy proves that the refused write changed nothing.
    EXPECT_EQ(GeneralUtils::readCrashDataFromFile("crashInfo.log"), "崩溃");
    EXPECT_EQ(GeneralUtils::readDataFromFile("../Documents/crashInfo.log"), "");
    EXPECT_FALSE(GeneralUtils::writeDataToFile("x", ""));
}

TEST_F(FileHelpers, CachePathsForAddresses)
{
    const std::string caches = GeneralUtils::getCachePath();
    EXPECT_EQ(caches, base::AppHome::caches());
    // A plain last piece such as pic.jpg becomes the file name directly under the cache folder;
    // the host and the middle folders are dropped.
    EXPECT_EQ(GeneralUtils::getCachedImagePathByUrl("http://img.lanyu.cn/a/pic.jpg"),
              base::fs::join(caches, "pic.jpg"));
    // An address whose last piece is no file name gets a name of its own, never the
    // folder itself or its parent.
    for (const char* url : {"http://img.lanyu.cn/a/", "http://img.lanyu.cn/a/..", "http://img.lanyu.cn/."}) {
        EXPECT_EQ(GeneralUtils::getCachedImagePathByUrl(url), base::fs::join(caches, base::md5Hex(url))) << url;
    }

    const std::string temp = GeneralUtils::getTempCachePath();
    EXPECT_EQ(temp, base::fs::join(caches, "ImageCache"));
    EXPECT_TRUE(base::fs::isDirectory(temp));
    // Removing the folder first shows that getTempCachedImagePathByUrl also recreates ImageCache
    // when it is missing, not only getTempCachePath.
    EXPECT_TRUE(base::fs::recursiveRemove(temp));
    EXPECT_EQ(GeneralUtils::getTempCachedImagePathByUrl("http://x.cn/p.png"), base::fs::join(temp, "p.png"));
    EXPECT_TRUE(base::fs::isDirectory(temp));
}

TEST_F(FileHelpers, SizesAndSpace)
{
    const std::string path = base::fs::join(GeneralUtils::getCachePath(), "clip.mp4");
    ASSERT_TRUE(base::fs::writeFileAtomic(path, std::string(1536, 'x')));
    EXPECT_TRUE(GeneralUtils::isExistsFile(path));
    // 1536 bytes reads as 1.5 from fileSizeAtPath, so that helper divides by 1024. Both helpers
    // give zero for a missing file.
    EXPECT_EQ(GeneralUtils::getFileSizeAtPath(path), 1536);
    EXPECT_FLOAT_EQ(GeneralUtils::fileSizeAtPath(path), 1.5f);
    EXPECT_EQ(GeneralUtils::getFileSizeAtPath(path + ".missing"), 0);
    EXPECT_EQ(GeneralUtils::fileSizeAtPath(path + ".missing"), 0.0f);
    EXPECT_FALSE(GeneralUtils::isExistsFile(""));
    EXPECT_GT(freeSpace(), 0);
    // Only bounds are checked, since the real disk's numbers vary.
    EXPECT_GE(totalSpace(), freeSpace());
}

TEST_F(FileHelpers, PropertyListFiles)
{
    EXPECT_EQ(CallPlist::fileLocation("history"), base::fs::join(GeneralUtils::getCachePath(), "history.plist"));
    // A plist that was never saved reads as none, unlike a cleared one, which reads as an empty
    // array.
    EXPECT_FALSE(CallPlist::getPlistWithName("history"));

    base::Value dict = {{"title", "澜屿"}, {"count", 3}};
    ASSERT_TRUE(CallPlist::saveToPlist("history", dict));
    EXPECT_EQ(CallPlist::getPlistWithName("history"), dict);

    base::Value list = base::Value::array({"a", "b"});
    ASSERT_TRUE(CallPlist::saveToPlist("history", list));
    EXPECT_EQ(CallPlist::getPlistWithName("history"), list);
    ASSERT_TRUE(CallPlist::clearPlist("history"));
    EXPECT_EQ(CallPlist::getPlistWithName("history"), base::Value::array());

    // Only dictionaries and arrays are saved. A bare string is refused, and so is a name with a
    // parent step.
    EXPECT_FALSE(CallPlist::saveToPlist("history", base::Value("text")));
    EXPECT_FALSE(CallPlist::saveToPlist("../escape", list));
    ASSERT_TRUE(base::fs::writeFileAtomic(CallPlist::fileLocation("broken"), "not a plist"));
    EXPECT_FALSE(CallPlist::getPlistWithName("broken"));
}

TEST_F(FileHelpers, PackageListsReadAsArrays)
{
    // A package of our own: an array list, a dictionary list and a broken one.
    const std::string package = base::fs::join(base::AppHome::root(), "package");
    ASSERT_TRUE(base::fs::createDirectories(package));
    base::Value clocks = base::Value::array({"08:00", "20:00"});
    ASSERT_TRUE(base::PropertyList::writeFile(base::fs::join(package, "clocks.plist"), clocks));
    ASSERT_TRUE(base::PropertyList::writeFile(base::fs::join(package, "settings.plist"), base::Value{{"a", 1}}));
    ASSERT_TRUE(base::fs::writeFileAtomic(base::fs::join(package, "broken.plist"), "<plist><array>"));
    ASSERT_TRUE(base::PropertyList::writeFile(base::fs::join(base::AppHome::root(), "outside.plist"), clocks));
    // Clock lists are looked up under the image resource root, so pointing the root at the package
    // makes these files visible. It is set back to empty at the end so other tests see no package.
    ui::Image::setResourceRoot(package);

    EXPECT_EQ(CallPlist::getClockWithName("clocks"), clocks);
    // Only an array list is returned. A dictionary, an unparsable file, an absent or empty name,
    // and a name reaching outside the package all read as none.
    EXPECT_FALSE(CallPlist::getClockWithName("settings"));
    EXPECT_FALSE(CallPlist::getClockWithName("broken"));
    EXPECT_FALSE(CallPlist::getClockWithName("missing"));
    EXPECT_FALSE(CallPlist::getClockWithName(""));
    EXPECT_FALSE(CallPlist::getClockWithName("../outside"));
    ui::Image::setResourceRoot("");
}

} // namespace
