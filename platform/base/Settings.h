#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace base {

// The standard user defaults: small values under fixed keys, kept in memory (reads
// are cheap and thread-safe) and saved to Library/Preferences/settings.json.
// A change is written about a second later on the main run loop, or at once by
// synchronize(); the file is always replaced whole (temporary file, fsync, rename).
// When the app home changes (each test makes its own) the next access reads the new
// home's file. A file that cannot be read as settings is moved aside and reported once.
class Settings {
public:
    static Settings& standard();

    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    bool contains(const std::string& key) const;
    // The stored value as it is; nothing for a missing key.
    std::optional<Value> object(const std::string& key) const;
    // Typed reads; a missing key or a value of another kind gives the fallback.
    // Text also reads numbers and booleans; numbers and booleans also read numeric text.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    std::optional<std::string> getOptString(const std::string& key) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    int64_t getInt(const std::string& key, int64_t fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0) const;
    // Dates are seconds since 1970.
    std::optional<double> getDate(const std::string& key) const;
    std::optional<Value> getArray(const std::string& key) const;
    std::optional<Value> getDictionary(const std::string& key) const;

    // A null value removes the key.
    void setObject(const std::string& key, const Value& value);
    void setString(const std::string& key, const std::string& value);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int64_t value);
    void setDouble(const std::string& key, double value);
    void setDate(const std::string& key, double secondsSince1970);
    // A value that is not an array (not a dictionary) is refused and leaves the key as it was.
    bool setArray(const std::string& key, const Value& array);
    bool setDictionary(const std::string& key, const Value& dictionary);
    void remove(const std::string& key);

    // Every key, in the order first set.
    std::vector<std::string> keys() const;
    Value dictionaryRepresentation() const;

    // Writes pending changes now; false when the file could not be written (the
    // changes stay pending and the old file stays whole). Inside a WriteBatch the write
    // waits for the batch's end (true comes back).
    bool synchronize();
    // Writes pending changes now, inside a WriteBatch too: for a change that must be on
    // disk before what follows (a count of crashes before the step that may crash).
    bool synchronizeNow();

    // While one lives, synchronize() only asks for a write, and the batch's end writes
    // once what was asked for: a run of changes each followed by synchronize() (the
    // start-up makes a score of them) replaces the file once, not once a change. Batches
    // nest; the outermost one writes. Changes still reach the file at the process's end.
    class WriteBatch {
    public:
        explicit WriteBatch(Settings& settings = standard());
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;

    private:
        Settings& m_settings;
    };
    // Drops what is in memory, pending changes included, and reads the current home's file.
    void reloadFromDisk();
    // Drops what is in memory; the next access reads the current home's file.
    void reset();
    // The file of the current home.
    std::string path() const;

    // Seconds between a change and its write on the main run loop.
    static constexpr double kWriteDelay = 1.0;

private:
    void ensureLoadedLocked() const;
    void loadLocked() const;
    void changedLocked();
    bool writeSnapshot();
    void flushPending();

    mutable std::mutex m_mutex;
    // serialises file writes so an older snapshot never lands after a newer one
    std::mutex m_writeMutex;
    mutable HeldValue m_values;
    mutable std::string m_path;
    mutable uint64_t m_generation = 0;
    mutable bool m_loaded = false;
    mutable bool m_dirty = false;
    uint64_t m_writeTimer = 0;
    // open WriteBatches, and whether synchronize() was called inside them
    int m_batches = 0;
    bool m_syncAsked = false;
};

} // namespace base
