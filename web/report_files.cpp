#include "web/report_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/text.h"

namespace {
bool EndsWith(const std::string& s, const char* suffix) {
  std::string t = suffix;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

bool IsServableReportName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.';
    if (!ok) return false;
  }
  return LowerCase(name) != "payments.htm";
}

const char* ReportContentType(const std::string& name) {
  std::string n = LowerCase(name);
  if (EndsWith(n, ".htm") || EndsWith(n, ".html")) return "text/html; charset=windows-1251";
  if (EndsWith(n, ".css")) return "text/css; charset=windows-1251";
  if (EndsWith(n, ".png")) return "image/png";
  if (EndsWith(n, ".gif")) return "image/gif";
  if (EndsWith(n, ".jpg") || EndsWith(n, ".jpeg")) return "image/jpeg";
  return "text/plain; charset=windows-1251";
}

bool ReadReportFile(const std::string& folder, const std::string& name, std::string& content) {
  content.clear();
  if (!IsServableReportName(name)) return false;
  int fd = ::open((folder + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) ok = false;
    if (n <= 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}
