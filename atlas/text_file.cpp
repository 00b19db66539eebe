#include "atlas/text_file.h"

#include <cerrno>

#include "base/errors.h"

TTextFile::TTextFile(const std::string& fileName) {
  FFile.reset(std::fopen(fileName.c_str(), "rb"));
  if (!FFile) throw TIoError(errno);
}

bool TTextFile::ReadLine(std::string& line) {
  line.clear();
  if (FAtEnd) return false;
  errno = 0;
  char* buf = FBuf.release();
  ssize_t n = ::getline(&buf, &FCap, FFile.get());
  FBuf.reset(buf);
  if (n < 0) {
    if (std::ferror(FFile.get())) throw TIoError(errno ? errno : EIO);
    FAtEnd = true;
    return false;
  }
  line.assign(buf, static_cast<std::size_t>(n));
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    // Look ahead, so that the end of the file is known as soon as its last line is read.
    int next = std::getc(FFile.get());
    if (next == EOF) {
      if (std::ferror(FFile.get())) throw TIoError(errno ? errno : EIO);
      FAtEnd = true;
    } else {
      std::ungetc(next, FFile.get());
    }
  } else {
    FAtEnd = true;  // a last line without its line end
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
