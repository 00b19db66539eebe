/*
 * Turns stat results into stamps that compare field by field.
 */
#include "base/file_stamp.h"

TFileStamp StampOf(const struct stat& st) {
  TFileStamp s;
  s.Device = st.st_dev;
  s.Inode = st.st_ino;
  s.Size = st.st_size;
  s.Modified = st.st_mtim;
  s.Changed = st.st_ctim;
  return s;
}

bool StampOfFile(const std::string& path, TFileStamp& stamp) {
  struct stat st;
  // On failure the caller's stamp keeps its old value.
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp = StampOf(st);
  return true;
}
