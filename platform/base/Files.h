#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace base::fs {

// Plain questions about a path. exists and isLink look at a link itself; isFile,
// isDirectory and size look at what it points to.
bool exists(const std::string& path);
bool isDirectory(const std::string& path);
bool isFile(const std::string& path);
bool isLink(const std::string& path);
// Size of a regular file in bytes; nothing for a missing path or a folder.
std::optional<uint64_t> size(const std::string& path);

// Makes the folder and every missing parent; true when it exists afterwards.
bool createDirectories(const std::string& path);
// Copies a file or a folder tree (links are copied as links, never followed).
// Fails when the destination exists, unless overwrite is set (files only).
bool copy(const std::string& from, const std::string& to, bool overwrite = false);
// Renames, or copies and removes across file systems.
bool move(const std::string& from, const std::string& to);
// Removes a file, a link (not what it points to) or an empty folder.
bool remove(const std::string& path);

// Bytes held by the regular files under a folder. Symbolic links add nothing and are
// never entered, so a link out of the folder (or the path itself being a link) counts 0.
uint64_t recursiveSize(const std::string& path);
// Removes a folder tree, or a file or link. A link inside the tree is removed as a
// link; what it points to is never touched. A missing path counts as removed.
bool recursiveRemove(const std::string& path);

// Free (available to us) and total bytes of the file system holding path.
std::optional<uint64_t> freeSpace(const std::string& path);
std::optional<uint64_t> totalSpace(const std::string& path);

// The app's own files are opened without following links: below the app home's root no
// folder on the path may be a link (the root itself is where the user put the home), and
// the final name never is. Outside the home only the final name is checked. Both give -1
// with errno set (ELOOP or ENOTDIR for a link) when refused.
int openOwnFolder(const std::string& folder);
int openOwnFile(const std::string& path, int flags, unsigned mode = 0);

// Whole-file reads and writes. readFile refuses files over maxBytes and anything but a
// regular file (a FIFO or a device is refused at once, never waited on). The app's own
// files are read as they stand: a link at the path is refused unless links is Follow
// (for system and bundle files, whose links are their own).
enum class Links { Refuse, Follow };
std::optional<std::string> readFile(const std::string& path, uint64_t maxBytes = 256ull << 20,
                                    Links links = Links::Refuse);
// Writes through a temporary file beside the target (fsync, then rename), so a crash
// leaves either the old file or the new one, never a mix. The folder must exist and is
// opened as the app's own (see openOwnFolder); a link at the name is replaced, never
// written through.
bool writeFileAtomic(const std::string& path, std::string_view data, unsigned mode = 0644);

// The name of a temporary file writeFileAtomic makes beside its target: "<name>.tmp-"
// followed by six letters or digits.
bool isWriteLeftover(std::string_view name);
// Removes what processes killed mid-write left below folder: every regular file whose
// name passes leftover (given the file's folder and its name), in folder and in the
// folders below it, at most maxDepth deep. Links are never followed nor removed, and
// the walk stops after maxEntries names, so a planted tree cannot hold it up. Call it
// only while no other process writes there (the app holds its home's lock). The count
// of files removed.
size_t removeLeftovers(const std::string& folder,
                       const std::function<bool(const std::string& folder, std::string_view name)>& leftover,
                       int maxDepth = 8, size_t maxEntries = 200000);

// Whether path, with every existing link resolved, lies inside folder (or is folder).
bool isInside(const std::string& folder, const std::string& path);
// A name that is one plain path component: not empty, no "/", not "." or "..", no NUL.
bool isPlainFileName(std::string_view name);
// folder/name when name is relative, holds no ".." component and the result (links
// resolved) stays inside folder; nothing otherwise. For names built from outside values.
std::optional<std::string> confinedPath(const std::string& folder, std::string_view name);

// Joins two path pieces with one "/".
std::string join(std::string_view a, std::string_view b);

namespace testing {
// Makes the next atomic writes stop after writing half of the temporary file and
// return false, leaving the temporary file behind as a killed process would.
void setInterruptAtomicWrites(bool interrupt);
} // namespace testing

} // namespace base::fs
