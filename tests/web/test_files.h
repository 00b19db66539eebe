// Files for the web tests: a named fresh folder per test process, a whole file read back, what the
// host would serve of a report folder, and the lines of a CR LF text.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scratch_files.h"
#include "web/report_files.h"

inline std::filesystem::path FreshFolder(const std::string& name) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("syn_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// What the host would serve of folder + name (OpenReportFile), read whole into `content`; false
// when it may not be served.
inline bool ReadReportFile(const std::string& folder, const std::string& name, std::string& content) {
  content.clear();
  std::size_t size = 0;
  const int fd = OpenReportFile(folder, name, size);
  if (fd < 0) return false;
  bool ok = true;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) ok = false;
    if (n <= 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

// The lines of a text whose every line ends in CR LF; `whole` is false when text follows the last one.
inline std::vector<std::string> CrLfLines(const std::string& text, bool* whole = nullptr) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (whole != nullptr) *whole = start == text.size();
  return lines;
}
