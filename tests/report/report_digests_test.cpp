// Every fixed report case on the shipped data gives the report whose digest was recorded in
// fixtures/report_digests.txt. After an intended change of the report or of the shipped data,
// record the file again with build/tools/report_digests --out tests/report/fixtures/report_digests.txt
// (on the code that is known to be right) and read what changed before committing it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/report/test_util.h"
#include "tools/report_digests/report_cases.h"

namespace {

std::map<std::string, std::string> RecordedDigests() {
  std::ifstream in(std::string(SYN_TEST_DIR) + "/fixtures/report_digests.txt");
  return report_cases::ReadDigests(in);
}

TEST(ReportDigests, EveryCaseGivesTheRecordedReport) {
  const auto recorded = RecordedDigests();
  const auto cases = report_cases::AllCases();
  ASSERT_EQ(recorded.size(), cases.size()) << "the digest file does not list every case";
  ScratchFolder reports;
  int changed = 0;
  for (const auto& c : cases) {
    const auto found = recorded.find(c.Name);
    ASSERT_NE(found, recorded.end()) << c.Name;
    if (report_cases::ReportDigest(c, ShippedDataFolder(), reports.prefix()) != found->second) {
      ADD_FAILURE() << "the report of " << c.Name << " changed";
      if (++changed > 10) return;
    }
  }
}

}  // namespace
