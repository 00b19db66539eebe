#include "atlas/text_file.h"

#include <cerrno>

#include "base/errors.h"

TTextFile::TTextFile(const std::string& fileName) {
  file_.reset(std::fopen(fileName.c_str(), "rb"));
  if (!file_) throw TIoError(errno);
}

bool TTextFile::ReadLine(std::string& line) {
  line.clear();
  if (atEnd_) return false;
  errno = 0;
  char* buf = buf_.release();
  ssize_t n = ::getline(&buf, &cap_, file_.get());
  buf_.reset(buf);
  if (n < 0) {
    if (std::ferror(file_.get())) throw TIoError(errno ? errno : EIO);
    atEnd_ = true;
    return false;
  }
  line.assign(buf, static_cast<std::size_t>(n));
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    // Look ahead, so that the end of the file is known as soon as its last line is read.
    int next = std::getc(file_.get());
    if (next == EOF) {
      if (std::ferror(file_.get())) throw TIoError(errno ? errno : EIO);
      atEnd_ = true;
    } else {
      std::ungetc(next, file_.get());
    }
  } else {
    atEnd_ = true;  // a last line without its line end
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
