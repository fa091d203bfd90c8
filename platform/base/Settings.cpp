#include "platform/base/Settings.h"

#include "platform/base/Json.h"

#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Limits.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"

#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <cstring>

namespace base {

namespace {

constexpr const char* kFileName = "settings.json";

// Largest value read back from the file, as JSON text. The app keeps small values here (the
// longest, the search history, stays near a kilobyte; a text from a reply is bounded by the
// limits policy far below this); a value this large came from a fault or a damaged file, and
// would cost its whole size at every write of the file.
constexpr size_t kMaxValueBytes = 256 * 1024;

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Temporary files of writes that never finished (the process died between write and rename).
void removeStaleTemporaries(const std::string& folder)
{
    const std::string prefix = std::string(kFileName) + ".tmp-";
    fs::removeLeftovers(
        folder,
        [&prefix](const std::string&, std::string_view name) {
            return name.substr(0, prefix.size()) == prefix && fs::isWriteLeftover(name);
        },
        0);
}

size_t skipJsonSpace(std::string_view text, size_t i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    return i;
}

// One past the end of the JSON value that starts at i; npos when the text ends inside it or
// nests too deep.
// Linear and without recursion: strings skip their escapes, arrays and objects count their
// brackets outside strings, other values run to the next delimiter.
size_t jsonValueEnd(std::string_view text, size_t i)
{
    if (i >= text.size())
        return std::string_view::npos;
    size_t depth = 0;
    bool inString = false;
    for (size_t k = i; k < text.size(); ++k) {
        const char c = text[k];
        if (inString) {
            if (c == '\\')
                ++k;
            else if (c == '"') {
                inString = false;
                if (depth == 0)
                    return k + 1;
            }
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > size_t(limits::kMaxNestingDepth))
                return std::string_view::npos; // deeper than any reader walks: not settings
        } else if (c == ']' || c == '}') {
            if (depth == 0)
                return k; // a bare value ends before its container's end
            if (--depth == 0)
                return k + 1;
        } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r'))
            return k;
    }
    return inString || depth > 0 ? std::string_view::npos : text.size();
}

// The settings text without the members whose values are longer than maxValueBytes, their
// keys (as JSON text) in `dropped`; the text as it stands when it is not a well-formed
// object at its top (the parser then refuses it).
std::string withoutOversizedValues(std::string_view text, size_t maxValueBytes, std::vector<std::string>& dropped)
{
    size_t i = skipJsonSpace(text, 0);
    if (i >= text.size() || text[i] != '{')
        return std::string(text);
    std::string kept = "{";
    i = skipJsonSpace(text, i + 1);
    if (i < text.size() && text[i] == '}')
        return std::string(text);
    for (;;) {
        if (i >= text.size() || text[i] != '"')
            return std::string(text);
        const size_t keyStart = i, keyEnd = jsonValueEnd(text, i);
        if (keyEnd == std::string_view::npos)
            return std::string(text);
        i = skipJsonSpace(text, keyEnd);
        if (i >= text.size() || text[i] != ':')
            return std::string(text);
        const size_t valueStart = skipJsonSpace(text, i + 1), valueEnd = jsonValueEnd(text, valueStart);
        if (valueEnd == std::string_view::npos || valueEnd == valueStart)
            return std::string(text);
        const std::string_view key = text.substr(keyStart, keyEnd - keyStart);
        if (valueEnd - valueStart > maxValueBytes) {
            dropped.emplace_back(key);
        } else {
            if (kept.size() > 1)
                kept += ',';
            kept.append(key).append(":").append(text.substr(valueStart, valueEnd - valueStart));
        }
        i = skipJsonSpace(text, valueEnd);
        if (i < text.size() && text[i] == ',') {
            i = skipJsonSpace(text, i + 1);
            continue;
        }
        if (i < text.size() && text[i] == '}' && skipJsonSpace(text, i + 1) == text.size())
            return kept + '}';
        return std::string(text);
    }
}

} // namespace

Settings& Settings::standard()
{
    // Never destroyed: background threads may still read settings while the process exits.
    static Settings* settings = [] {
        auto* s = new Settings();
        std::atexit([] { standard().flushPending(); });
        return s;
    }();
    return *settings;
}

Settings::Settings()
    : m_values(Value::object())
{
}

Settings::~Settings()
{
    if (m_writeTimer)
        RunLoop::main().cancel(m_writeTimer);
    flushPending();
}

void Settings::flushPending()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pending changes go to the home they were made in, and never recreate a home that has gone away.
    if (m_loaded && m_dirty && fs::isDirectory(folderOf(m_path)) && fs::writeFileAtomic(m_path, toJson(*m_values, 1)))
        m_dirty = false;
}

void Settings::ensureLoadedLocked() const
{
    if (m_loaded && m_generation == AppHome::generation())
        return;
    if (m_loaded && m_dirty && fs::isDirectory(folderOf(m_path))) {
        // The home changed under pending changes: they belong to the old home.
        fs::writeFileAtomic(m_path, toJson(*m_values, 1));
    }
    loadLocked();
}

void Settings::loadLocked() const
{
    m_generation = AppHome::generation();
    std::string folder = AppHome::preferences();
    m_path = folder + "/" + kFileName;
    m_values = Value::object();
    m_loaded = true;
    m_dirty = false;

    removeStaleTemporaries(folder);
    if (!fs::exists(m_path))
        return;
    std::optional<std::string> text = fs::readFile(m_path, 64u << 20);
    // A value far larger than any the app writes is left out before the parse, and the next
    // write sheds it from the file.
    std::vector<std::string> dropped;
    if (text)
        *text = withoutOversizedValues(*text, kMaxValueBytes, dropped);
    std::optional<Value> parsed = text ? parseJson(*text) : std::nullopt;
    if (parsed && parsed->is_object()) {
        m_values = std::move(*parsed);
        for (const auto& key : dropped)
            logWarning("settings file " + m_path + ": the value of " + std::string(limits::utf8Prefix(key, 200))
                       + " is larger than " + std::to_string(kMaxValueBytes) + " bytes and was dropped");
        m_dirty = !dropped.empty();
        return;
    }
    // Unreadable: keep it for inspection, start empty, say so once.
    std::string aside = m_path + ".corrupt-" + std::to_string(Clock::current().nowMillis());
    for (int i = 1; fs::exists(aside); ++i)
        aside = m_path + ".corrupt-" + std::to_string(Clock::current().nowMillis()) + "-" + std::to_string(i);
    bool moved = fs::move(m_path, aside);
    if (!moved)
        fs::remove(m_path);
    logWarning("settings file " + m_path + " could not be read; " + (moved ? "moved to " + aside : "removed")
               + " and starting with empty settings");
}

void Settings::changedLocked()
{
    m_dirty = true;
    RunLoop& loop = RunLoop::main();
    if (m_writeTimer && loop.isScheduled(m_writeTimer))
        return;
    m_writeTimer = loop.schedule(kWriteDelay, [this] { writeSnapshot(); });
}

bool Settings::writeSnapshot()
{
    std::lock_guard<std::mutex> writeLock(m_writeMutex);
    std::string text;
    std::string path;
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensureLoadedLocked();
        if (!m_dirty)
            return true;
        text = toJson(*m_values, 1);
        path = m_path;
        generation = m_generation;
        m_dirty = false;
    }
    if (fs::writeFileAtomic(path, text))
        return true;
    logWarning("settings could not be written to " + path);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_generation == generation)
        m_dirty = true;
    return false;
}

bool Settings::contains(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    return base::has(*m_values, key);
}

std::optional<Value> Settings::object(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    if (const Value* v = base::find(*m_values, key))
        return *v;
    return std::nullopt;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    return base::getOptString(*m_values, key).value_or(fallback);
}

std::optional<std::string> Settings::getOptString(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    return base::getOptString(*m_values, key);
}

bool Settings::getBool(const std::string& key, bool fallback) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    const Value* v = base::find(*m_values, key);
    if (!v || !(v->is_boolean() || v->is_number() || v->is_string()))
        return fallback;
    return asBool(*v, fallback);
}

int64_t Settings::getInt(const std::string& key, int64_t fallback) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    const Value* v = base::find(*m_values, key);
    if (!v || !(v->is_boolean() || v->is_number() || v->is_string()))
        return fallback;
    return asInt(*v, fallback);
}

double Settings::getDouble(const std::string& key, double fallback) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    const Value* v = base::find(*m_values, key);
    if (!v || !(v->is_boolean() || v->is_number() || v->is_string()))
        return fallback;
    return asDouble(*v, fallback);
}

std::optional<double> Settings::getDate(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    const Value* v = base::find(*m_values, key);
    if (!v || !v->is_number())
        return std::nullopt;
    return v->get<double>();
}

std::optional<Value> Settings::getArray(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    if (const Value* v = base::getArray(*m_values, key))
        return *v;
    return std::nullopt;
}

std::optional<Value> Settings::getDictionary(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    if (const Value* v = base::getObject(*m_values, key))
        return *v;
    return std::nullopt;
}

void Settings::setObject(const std::string& key, const Value& value)
{
    if (value.is_null()) {
        remove(key);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    // the same value of the same kind changes nothing on disk: no write is asked for
    auto it = m_values->find(key);
    if (it != m_values->end() && it->type() == value.type() && *it == value)
        return;
    (*m_values)[key] = value;
    changedLocked();
}

void Settings::setString(const std::string& key, const std::string& value)
{
    setObject(key, Value(value));
}

void Settings::setBool(const std::string& key, bool value)
{
    setObject(key, Value(value));
}

void Settings::setInt(const std::string& key, int64_t value)
{
    setObject(key, Value(value));
}

void Settings::setDouble(const std::string& key, double value)
{
    // JSON has no infinities or NaN; they would read back as missing.
    setObject(key, Value(std::isfinite(value) ? value : 0.0));
}

void Settings::setDate(const std::string& key, double secondsSince1970)
{
    setDouble(key, secondsSince1970);
}

bool Settings::setArray(const std::string& key, const Value& array)
{
    if (!array.is_array())
        return false;
    setObject(key, array);
    return true;
}

bool Settings::setDictionary(const std::string& key, const Value& dictionary)
{
    if (!dictionary.is_object())
        return false;
    setObject(key, dictionary);
    return true;
}

void Settings::remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    if (m_values->erase(key))
        changedLocked();
}

std::vector<std::string> Settings::keys() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    std::vector<std::string> out;
    out.reserve(m_values->size());
    for (auto it = m_values->begin(); it != m_values->end(); ++it)
        out.push_back(it.key());
    return out;
}

Value Settings::dictionaryRepresentation() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    return *m_values;
}

bool Settings::synchronize()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_batches > 0) {
            m_syncAsked = true;
            return true;
        }
    }
    return writeSnapshot();
}

bool Settings::synchronizeNow()
{
    return writeSnapshot();
}

Settings::WriteBatch::WriteBatch(Settings& settings)
    : m_settings(settings)
{
    std::lock_guard<std::mutex> lock(m_settings.m_mutex);
    ++m_settings.m_batches;
}

Settings::WriteBatch::~WriteBatch()
{
    bool write = false;
    {
        std::lock_guard<std::mutex> lock(m_settings.m_mutex);
        if (--m_settings.m_batches == 0) {
            write = m_settings.m_syncAsked;
            m_settings.m_syncAsked = false;
        }
    }
    if (write)
        m_settings.writeSnapshot();
}

void Settings::reloadFromDisk()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
}

void Settings::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loaded = false;
    m_dirty = false;
    m_values = Value::object();
}

std::string Settings::path() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoadedLocked();
    return m_path;
}

} // namespace base
