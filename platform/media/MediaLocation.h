#pragma once

#include <optional>
#include <string>

#include "platform/media/Error.h"

namespace media {

// Where an address may be played from. Addresses come from servers and push
// payloads, so only http, https (and HLS playlists over them) and files inside
// the offline video folder (Library/Caches/Video) are opened; anything else is
// refused before any I/O.
struct MediaLocation {
    enum class Kind { Refused, Network, File };

    Kind kind = Kind::Refused;
    std::string url; // the address as given
    std::string openTarget; // what the demuxer opens: the URL, or "file:" + resolved path
    std::string filePath; // resolved real path of a file item
    bool isPlaylist = false; // an .m3u8 address
    bool confined = false; // a file that must stay inside the offline video folder
    std::optional<Error> error;

    bool isLocal() const { return kind == Kind::File; }
    bool isNetwork() const { return kind == Kind::Network; }
    bool isRefused() const { return kind == Kind::Refused; }
    // The demuxer's protocol whitelist for this kind ("file" for files; http and
    // what HLS needs for network items, so a playlist cannot reach file:// or others).
    std::string protocolWhitelist() const;
    // Container formats the demuxer may pick (files never open a playlist).
    std::string formatWhitelist() const;

    static MediaLocation resolve(const std::string& url);
    // A local file the app itself names (export, frame grabbing of its own files):
    // any existing regular file, links resolved, never a playlist.
    static MediaLocation localFile(const std::string& path);
    // Library/Caches/Video under the current app home.
    static std::string videoFolder();
};

} // namespace media
