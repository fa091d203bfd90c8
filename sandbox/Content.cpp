/*
 * Loads every .json file under a folder, at any depth, into a map keyed by its relative path
 * without the extension, and serves documents by that name. `get` returns a shared null value for
 * unknown names, so callers can chain lookups without checking. `expandPlaceholders` fills the
 * `{{...}}` keys in reply texts from an `Expansion`. Dates go through `formatTime` in UTC+8, and
 * file sizes come from `mediaDir`, only for paths that `safeRelativePath` accepts.
 */
#include "sandbox/Content.h"
#include "platform/base/Json.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace sandbox {

namespace {

// A function-local static, so `get` can return a reference even for a missing name.
const base::Value& nullValue()
{
    static const base::Value v;
    return v;
}

// A media path taken from content: relative, no "..", no empty segments.
bool safeRelativePath(const std::string& path)
{
    // "a/b.mp4" passes, while "/a", "a//b", "./a" and "../a" fail, so a size lookup cannot leave
    // `mediaDir`.
    if (path.empty() || path.front() == '/')
        return false;
    std::stringstream ss(path);
    std::string seg;
    while (std::getline(ss, seg, '/')) {
        if (seg.empty() || seg == "." || seg == "..")
            return false;
    }
    return true;
}

std::string formatTime(double seconds, const char* format)
{
    // Publisher time is China Standard Time, which keeps no daylight saving.
    std::time_t t = static_cast<std::time_t>(std::floor(seconds)) + 8 * 3600;
    std::tm tm{};
    // Formatting the shifted time as UTC gives the UTC+8 fields: 0 seconds becomes 1970-01-01
    // 08:00:00.
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

} // namespace

bool Content::load(const std::string& dir, std::string& error)
{
    m_dir = dir;
    // Documents from an earlier load are dropped, so a removed file does not survive a reload.
    m_docs.clear();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "content folder not found: " + dir;
        return false;
    }
    // The error-code form of the iterator never throws: a listing failure ends the loop and is
    // reported after it.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json")
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        if (!in.good() && !in.eof()) {
            error = "cannot read " + it->path().string();
            return false;
        }
        auto value = base::parseJson(ss.str());
        if (!value) {
            error = "malformed JSON in " + it->path().string();
            return false;
        }
        // For example, dir/home/20.json is stored as "home/20". generic_string uses '/' on every
        // platform, so names match the ones the endpoints ask for.
        std::string name = fs::relative(it->path(), dir).replace_extension().generic_string();
        m_docs[name] = std::move(*value);
    }
    if (ec) {
        error = "cannot list " + dir + ": " + ec.message();
        return false;
    }
    return true;
}

const base::Value& Content::get(const std::string& name) const
{
    auto it = m_docs.find(name);
    return it == m_docs.end() ? nullValue() : it->second;
}

bool Content::has(const std::string& name) const
{
    return m_docs.count(name) != 0;
}

std::string publisherDate(double secondsSince1970)
{
    return formatTime(secondsSince1970, "%Y-%m-%d");
}

std::string publisherDateTime(double secondsSince1970)
{
    return formatTime(secondsSince1970, "%Y-%m-%d %H:%M:%S");
}

namespace {

// Bytes as kilobytes, exactly: a multiple of 1/1024 has at most ten decimals, so the
// reader gets the byte count back by multiplying by 1024.
std::string kilobyteText(uintmax_t bytes)
{
    std::string text = std::to_string(bytes / 1024);
    uintmax_t rest = bytes % 1024;
    if (rest == 0)
        return text;
    text += '.';
    // rest/1024 = rest * 5^10 / 10^10
    std::string decimals = std::to_string(rest * 9765625ULL);
    // The product is padded to ten digits, then trailing zeros are cut. For 1536 bytes, rest 512
    // gives 5000000000, so "1.5". For 1025 bytes, rest 1 gives 9765625, padded to 0009765625, so
    // "1.0009765625".
    decimals.insert(0, 10 - decimals.size(), '0');
    while (decimals.back() == '0')
        decimals.pop_back();
    return text + decimals;
}

} // namespace

// Scans for "{{", then the next "}}". A "{{" with no closing pair, and all text after it, is
// copied unchanged.
std::string expandPlaceholders(const std::string& text, const Expansion& ex)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, open - pos);
        std::string key = text.substr(open + 2, close - open - 2);
        size_t next = close + 2;
        if (key == "base") {
            out += ex.base;
        } else if (key == "nowMs") {
            out += std::to_string(static_cast<long long>(ex.now * 1000));
        } else if (key == "now") {
            out += std::to_string(static_cast<long long>(ex.now));
        } else if (key == "weekday") {
            // %u gives 1 for Monday to 7 for Sunday, in publisher time.
            std::string d = formatTime(ex.now, "%u");
            out += d;
        } else if (key.rfind("date:", 0) == 0) {
            char* end = nullptr;
            // N may be negative: {{date:-1}} is yesterday. A key with no digits parses as 0, which
            // gives today.
            long days = std::strtol(key.c_str() + 5, &end, 10);
            out += publisherDate(ex.now + days * 86400.0);
        } else if (key.rfind("size:", 0) == 0 || key.rfind("sizeKB:", 0) == 0) {
            // Index 4 is ':' in "size:" and 'K' in "sizeKB:", which selects the prefix length 5 or
            // 7.
            const bool kilobytes = key[4] == 'K';
            std::string path = key.substr(kilobytes ? 7 : 5);
            std::error_code ec;
            uintmax_t size = 0;
            // An empty media folder, a rejected path or a failed stat all give 0.
            if (!ex.mediaDir.empty() && safeRelativePath(path)) {
                size = fs::file_size(fs::path(ex.mediaDir) / path, ec);
                if (ec)
                    size = 0;
            }
            // "{{size:x}}" standing alone in a JSON string becomes a number
            if (!out.empty() && out.back() == '"' && next < text.size() && text[next] == '"') {
                out.pop_back();
                ++next;
            }
            out += kilobytes ? kilobyteText(size) : std::to_string(size);
        } else {
            // Scanning resumes after the unknown key, so it is never expanded again.
            out.append(text, open, next - open); // not ours: leave it as it is
        }
        pos = next;
    }
    return out;
}

} // namespace sandbox
