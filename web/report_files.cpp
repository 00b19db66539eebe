#include "web/report_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/numbers.h"
#include "report/report.h"

namespace {

// A number without a leading zero, from low to high, at the start of the text; removes it.
bool TakeNumber(std::string_view& text, int low, int high) {
  std::size_t n = 0;
  while (n < text.size() && n < 2 && IsDigit(text[n])) ++n;
  if (n == 0 || text[0] == '0') return false;
  const int value = n == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
  text.remove_prefix(n);
  return value >= low && value <= high;
}

bool TakeText(std::string_view& text, std::string_view part) {
  if (!text.starts_with(part)) return false;
  text.remove_prefix(part.size());
  return true;
}

}  // namespace

bool IsReportFileName(std::string_view name) {
  if (!TakeNumber(name, 1, 12) || !TakeText(name, "_") || !TakeNumber(name, 1, 31) || !TakeText(name, "_") ||
      !TakeText(name, ReportFilePrefix))
    return false;
  std::size_t digits = 0;
  while (digits < name.size() && IsDigit(name[digits])) ++digits;
  // The numbers of today's names have 39 digits at most; older names had fewer.
  if (digits == 0 || digits > 40 || (name[0] == '0' && digits > 1)) return false;
  name.remove_prefix(digits);
  return name == ReportFileSuffix;
}

int OpenReportFile(const std::string& folder, const std::string& name, std::size_t& size) {
  size = 0;
  if (!IsReportFileName(name)) return -1;
  // Without O_NONBLOCK a FIFO of a report's name would hold the worker until some writer came.
  const int fd = ::open((folder + name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = static_cast<std::size_t>(st.st_size);
  return fd;
}

bool TReportMisses::MayFetch(std::string_view client, TClock::time_point now) {
  std::lock_guard<std::mutex> lock(FLock);
  return FRate.Has(client, now);
}

void TReportMisses::Missed(std::string_view client, TClock::time_point now) {
  std::lock_guard<std::mutex> lock(FLock);
  FRate.Take(client, now);
}
