// The knowledge file replaced while the service runs and visitors calculate: every report is
// written from one whole version of it, and the report after a replacement uses the new text.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tests/web/page_client.h"
#include "tests/web/service.h"
#include "tests/web/test_files.h"

namespace {

namespace fs = std::filesystem;

// The shipped knowledge text with every text line marked with the version.
std::string Version(const std::string& shipped, const std::string& mark) {
  std::string text;
  for (const std::string& line : CrLfLines(shipped))
    text += (line.find('@') == std::string::npos ? mark + " " + line : line) + "\r\n";
  return text;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(LiveKnowledge, EveryReportReadsOneWholeVersionAndTheNextOneTheNewText) {
  const fs::path root = FreshFolder("live_knowledge"), data = root / "data";
  fs::create_directories(data);
  const fs::path shipped = fs::path(SYN_SOURCE_DIR) / "data";
  for (const char* f :
       {"Indiv1.txt", "Indiv2.txt", "NatMat1.txt", "NatMat2.txt", "Synastry.txt", "towns.nd", "towns.ndx"})
    fs::copy_file(shipped / f, data / f);
  const std::string full = ReadWholeFile(shipped / "Full.txt");
  // As an operator replaces it: the finished file renamed over the one in use.
  auto install = [&](const std::string& mark) {
    std::ofstream(data / "Full.txt.new", std::ios::binary) << Version(full, mark);
    fs::rename(data / "Full.txt.new", data / "Full.txt");
  };
  install("VERSION-A");
  const std::unique_ptr<TIWServer> server = ServiceOnFolders(root / "reports", root / "payments", {}, data);

  auto visitor = [&](std::vector<std::string>& links, int calculations) {
    TPageClient c([&](const TIWRequest& r) { return server->HandleRequest(r); });
    if (!c.Open() || !PayForService(c, {{"IWEdit5", "Al"}, {"IWEdit5A", "Bo"}}, "4111111111111111", "Al")) return;
    for (int n = 0; n < calculations; ++n) links.push_back(CalculateReport(c));
  };
  auto report = [&](const std::string& link) {
    return ReadWholeFile(root / "reports" / link.substr(link.rfind('/') + 1));
  };

  // Visitors calculate while the file is replaced again and again.
  constexpr int Visitors = 6, Calculations = 4;
  std::vector<std::vector<std::string>> links(Visitors);
  std::atomic<bool> done{false};
  std::thread replacer([&] {
    for (int n = 0; n < 400 && !done; ++n) {
      install(n % 2 ? "VERSION-A" : "VERSION-B");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::vector<std::thread> visitors;
  for (int i = 0; i < Visitors; ++i)
    visitors.emplace_back(visitor, std::ref(links[static_cast<std::size_t>(i)]), Calculations);
  for (auto& v : visitors) v.join();
  done = true;
  replacer.join();
  for (const auto& ofVisitor : links) {
    ASSERT_EQ(ofVisitor.size(), static_cast<std::size_t>(Calculations));
    for (const std::string& link : ofVisitor) {
      ASSERT_FALSE(link.empty());
      const std::string file = report(link);
      const std::size_t a = Count(file, "VERSION-A"), b = Count(file, "VERSION-B");
      EXPECT_TRUE((a > 0) != (b > 0)) << link << ": " << a << " lines of one version, " << b << " of the other";
      EXPECT_TRUE(file.ends_with("</BODY></HTML>")) << link;
    }
  }

  // Replaced once more: the next report has the new text only.
  install("VERSION-C");
  std::vector<std::string> last;
  visitor(last, 1);
  ASSERT_EQ(last.size(), 1u);
  const std::string file = report(last[0]);
  EXPECT_GT(Count(file, "VERSION-C"), 20u);
  EXPECT_EQ(Count(file, "VERSION-A") + Count(file, "VERSION-B"), 0u);
  fs::remove_all(root);
}

}  // namespace
