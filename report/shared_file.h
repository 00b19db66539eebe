// Files read once per process and shared read-only by every report: the knowledge text and the
// templates.
//
// Each look at a file compares its identity (device and inode), size and modification and change
// times with those of the version in hand; a file that changed on disk is read again, whole, and
// the new version serves what starts from then on, while whoever holds the old version finishes
// with it. A read is taken only when nothing about the file changed while it was read, so a version
// never mixes two files. An operator who rewrites a file in place can still be read half-way
// through his writing; renaming a finished file over the old one is the safe way to replace it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/file_stamp.h"

// Reads the whole file, retrying while it changes under the read; false when it cannot be opened
// or read, or does not hold still.
bool ReadStableFile(const std::string& path, std::string& bytes, TFileStamp& stamp);

// The current versions of files, each made once from the file's bytes by Make(bytes).
template <class T, T (*Make)(std::string&&)>
class TSharedFiles {
 public:
  // The version of the file as it is now; null when it cannot be read.
  std::shared_ptr<const T> Get(const std::string& path) {
    TFileStamp now;
    if (!StampOfFile(path, now)) {
      std::lock_guard lock(FMutex);
      FEntries.erase(path);  // nothing kept for a file that is gone
      return nullptr;
    }
    std::shared_ptr<TEntry> entry;
    {
      std::lock_guard lock(FMutex);
      auto& slot = FEntries[path];
      if (!slot) slot = std::make_shared<TEntry>();
      entry = slot;
      if (entry->Value && entry->Stamp == now) return entry->Value;
    }
    // One reader per file; the others wait for its version rather than read the file again.
    std::lock_guard reading(entry->Reading);
    {
      std::lock_guard lock(FMutex);
      if (entry->Value && entry->Stamp == now) return entry->Value;
    }
    std::string bytes;
    TFileStamp stamp;
    if (!ReadStableFile(path, bytes, stamp)) return nullptr;
    auto value = std::make_shared<const T>(Make(std::move(bytes)));
    std::lock_guard lock(FMutex);
    entry->Stamp = stamp;
    entry->Value = value;
    return value;
  }

 private:
  struct TEntry {
    std::mutex Reading;
    TFileStamp Stamp;
    std::shared_ptr<const T> Value;
  };
  std::mutex FMutex;  // the map and every entry's stamp and value
  std::unordered_map<std::string, std::shared_ptr<TEntry>> FEntries;
};
