// What tells one version of a file from another, for the files the process reads once and keeps
// (the atlas index, the knowledge file, the templates): its identity (device and inode), size and
// modification and change times. A file written anew in the same place is another version.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>

struct TFileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{}, Changed{};

  friend bool operator==(const TFileStamp& a, const TFileStamp& b) {
    auto same = [](const timespec& x, const timespec& y) { return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec; };
    return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size && same(a.Modified, b.Modified) &&
           same(a.Changed, b.Changed);
  }
};

// The stamp of a file's status.
TFileStamp StampOf(const struct stat& st);
// The stamp of the file a path names now; false when there is none.
bool StampOfFile(const std::string& path, TFileStamp& stamp);
