#pragma once

#include "platform/base/Value.h"

#include <map>
#include <string>

namespace sandbox {

// The sample content: every *.json file below the content folder, parsed once at
// start, named by its path without ".json" ("home/20", "launch").
//
// Texts in the content may hold placeholders that are filled in per reply:
//   {{base}}          the sandbox address the client used ("http://127.0.0.1:8080")
//   {{nowMs}}         the time now in milliseconds since 1970
//   {{now}}           the time now in seconds since 1970
//   {{date:N}}        the date N days from today, "yyyy-MM-dd" (publisher time, UTC+8)
//   {{weekday}}       today's day of the week, 1 (Monday) to 7
//   {{size:PATH}}     the size in bytes of the media file PATH (0 when missing); a
//                     JSON string that holds only this placeholder becomes a number
//   {{sizeKB:PATH}}   the same size in kilobytes (bytes / 1024, exact decimals), as the
//                     "filesize" of media lists and the "size" of audio files give it
class Content {
public:
    // Loads the folder; false with `error` set when a file cannot be read or parsed.
    bool load(const std::string& dir, std::string& error);

    // The named document, or a null value when there is none.
    const base::Value& get(const std::string& name) const;
    bool has(const std::string& name) const;
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
    std::map<std::string, base::Value> m_docs;
};

// Fills the placeholders of a reply text.
struct Expansion {
    std::string base; // sandbox address without trailing slash
    std::string mediaDir; // for {{size:...}}
    double now = 0; // seconds since 1970
};
std::string expandPlaceholders(const std::string& text, const Expansion& expansion);

// "yyyy-MM-dd" / "yyyy-MM-dd HH:mm:ss" of a time in publisher time (UTC+8).
std::string publisherDate(double secondsSince1970);
std::string publisherDateTime(double secondsSince1970);

} // namespace sandbox
