// Records or checks the SHA-256 digest of the report of every fixed case (report_cases.h) on a
// data folder:
//   report_digests [--data DIR] [--out FILE]     writes one "digest name" line per case
//   report_digests [--data DIR] --check FILE     compares with a file written before; exit 1 and
//                                                the differing cases when any report changed
//   report_digests ... --keep FOLDER             also writes each report to FOLDER/<case>.htm,
//                                                to be read
// DIR defaults to the repository's data/ folder; the reports are written into a scratch folder
// under the system's temporary folder and removed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "base/text.h"
#include "tools/report_digests/report_cases.h"

namespace {

int Usage() {
  std::cerr << "usage: report_digests [--data DIR] [--out FILE | --check FILE] [--keep FOLDER]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data = std::string(SYN_SOURCE_DIR) + "/data/", out, check, keep;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (flag == "--data")
      data = WithTrailingSlash(value);
    else if (flag == "--out")
      out = value;
    else if (flag == "--check")
      check = value;
    else if (flag == "--keep")
      keep = value;
    else
      return Usage();
  }
  if (!out.empty() && !check.empty()) return Usage();

  std::map<std::string, std::string> expected;
  if (!check.empty()) {
    std::ifstream in(check);
    if (!in) {
      std::cerr << "cannot read " << check << "\n";
      return 2;
    }
    expected = report_cases::ReadDigests(in);
  }

  if (!keep.empty()) std::filesystem::create_directories(keep);
  const auto reports =
      std::filesystem::temp_directory_path() / ("syn_report_digests_" + std::to_string(::getpid()));
  std::filesystem::remove_all(reports);
  std::filesystem::create_directories(reports);

  std::ostringstream lines;
  int differing = 0, count = 0;
  for (const report_cases::TCase& c : report_cases::AllCases()) {
    const std::string file = report_cases::ReportFile(c, data, reports.string() + "/");
    if (!keep.empty()) std::ofstream(std::filesystem::path(keep) / (c.Name + ".htm"), std::ios::binary) << file;
    const std::string digest = report_cases::Sha256Hex(file);
    ++count;
    lines << digest << " " << c.Name << "\n";
    if (check.empty()) continue;
    const auto found = expected.find(c.Name);
    if (found == expected.end()) {
      std::cout << "not in " << check << ": " << c.Name << "\n";
      ++differing;
    } else if (found->second != digest) {
      std::cout << "changed: " << c.Name << "\n";
      ++differing;
    }
  }
  std::filesystem::remove_all(reports);

  if (!check.empty()) {
    std::cout << count << " reports, " << differing << " differ from " << check << "\n";
    return differing == 0 && expected.size() == static_cast<std::size_t>(count) ? 0 : 1;
  }
  const std::string text =
      "# SHA-256 of the report file of each case of tools/report_digests/report_cases.h, on the\n"
      "# data folder the digests were recorded on; written by tools/report_digests.\n" +
      lines.str();
  if (out.empty()) {
    std::cout << text;
  } else {
    std::ofstream file(out, std::ios::binary);
    file << text;
    if (!file) {
      std::cerr << "cannot write " << out << "\n";
      return 2;
    }
  }
  return 0;
}
