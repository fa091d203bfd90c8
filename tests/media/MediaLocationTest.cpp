// Which addresses may be opened, and what the demuxer may reach from them.
#include "tests/media/MediaTestSupport.h"

#include "platform/media/MediaLocation.h"

#include <filesystem>
#include <fstream>

using namespace media;

namespace {

// Adds nothing to MediaTest: each test gets a fresh home with its own video folder.
class MediaLocationTest : public mediatest::MediaTest { };

// Each address must resolve as network with openTarget unchanged. The protocol list must name
// https and never file, so a network item cannot reach local files. hls appears in the protocol
// list only for playlists, but in the format list for every network address.
TEST_F(MediaLocationTest, NetworkAddressesKeepTheDemuxerOnTheNetwork)
{
    struct Case {
        std::string url;
        bool playlist;
    };
    // Scheme case does not matter ("HTTPS"). A playlist is recognised by ".m3u8" in any case, with
    // a query ("?ts=1&au=2") or fragment ("#frag") after it.
    for (const Case& c :
         {Case{"http://cdn.test/a.mp4", false}, Case{"HTTPS://cdn.test/a.mp4?x=1", false},
          Case{"https://live.test/ch1/index.m3u8?ts=1&au=2", true}, Case{"http://live.test/x.M3U8#frag", true}}) {
        SCOPED_TRACE(c.url);
        auto loc = MediaLocation::resolve(c.url);
        ASSERT_TRUE(loc.isNetwork());
        EXPECT_EQ(loc.isPlaylist, c.playlist);
        EXPECT_EQ(loc.openTarget, c.url);
        std::string protocols = loc.protocolWhitelist();
        EXPECT_EQ(protocols.find("file"), std::string::npos);
        EXPECT_NE(protocols.find("https"), std::string::npos);
        EXPECT_EQ(protocols.find("hls") != std::string::npos, c.playlist);
        EXPECT_NE(loc.formatWhitelist().find("hls"), std::string::npos);
    }
}

// Local files resolve only inside the video folder, and only to file protocol and non-HLS formats.
TEST_F(MediaLocationTest, FilesOnlyInsideTheVideoFolder)
{
    std::string inside = videoDir() + "/guid 1.mp4";
    std::ofstream(inside) << "x";
    // "%20" is decoded to match the space in "guid 1.mp4"; openTarget is "file:" followed by the
    // canonical path of the file made above.
    auto loc = MediaLocation::resolve("file://" + videoDir() + "/guid%201.mp4");
    ASSERT_TRUE(loc.isLocal()) << (loc.error ? loc.error->message : "");
    EXPECT_EQ(loc.protocolWhitelist(), "file");
    EXPECT_EQ(loc.formatWhitelist().find("hls"), std::string::npos);
    EXPECT_EQ(loc.openTarget, "file:" + std::filesystem::canonical(inside).string());
    EXPECT_TRUE(MediaLocation::resolve(inside).isLocal()); // a plain path

    std::filesystem::create_directories(videoDir() + "/sub");
    // The link points into the folder, so a path through it still counts as inside.
    std::filesystem::create_symlink(videoDir() + "/sub", videoDir() + "/sublink");
    std::ofstream(videoDir() + "/sub/a.mp4") << "x";
    EXPECT_TRUE(MediaLocation::resolve("file://" + videoDir() + "/sublink/a.mp4").isLocal()); // a link inside

    std::ofstream(videoDir() + "/list.m3u8") << "#EXTM3U";
    // Each is refused: ".." leading out of the folder, the folder itself, a playlist file inside
    // it, an encoded "%2e%2e", and an invalid escape "%zz".
    for (const std::string& url : {"file://" + videoDir() + "/sub/../../Video2/a.mp4", "file://" + videoDir(),
                                   "file://" + videoDir() + "/list.m3u8", "file://" + videoDir() + "/%2e%2e/x.mp4",
                                   "file://" + videoDir() + "/bad%zz.mp4"}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(MediaLocation::resolve(url).isRefused());
    }
}

} // namespace
