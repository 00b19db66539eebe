// A text file read line by line, for the atlas files: lines end in LF or CR LF, and every failure
// to open or read raises std::runtime_error "I/O error N" with the system's errno.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

class TTextFile {
 public:
  explicit TTextFile(const std::string& fileName);

  // The next line without its line end; false (and an empty line) at the end of the file.
  bool ReadLine(std::string& line);
  // True once the last line is read: the end is known without a further read.
  bool AtEnd() const { return FAtEnd; }

 private:
  // Owned through members, so that a constructor that raises still closes and frees them.
  struct TCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  struct TFreer {
    void operator()(char* p) const { std::free(p); }
  };
  std::unique_ptr<std::FILE, TCloser> FFile;
  std::unique_ptr<char, TFreer> FBuf;  // getline's line buffer
  std::size_t FCap = 0;
  bool FAtEnd = false;
};
