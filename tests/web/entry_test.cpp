// The extension entry over its control block, and what the host may serve of the report folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "web/library_entry.h"
#include "web/report_files.h"

namespace {

struct TAnswer {
  int Status = 0;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  std::string Header(const std::string& name) const {
    for (const auto& [k, v] : Headers)
      if (k == name) return v;
    return {};
  }
};

TAnswer Call(const char* method, const std::string& path) {
  TAnswer answer;
  SynHeader headers[] = {{"Host", "127.0.0.1"}};
  SynExtensionControlBlock block{};
  block.Size = sizeof block;
  block.Method = method;
  block.Path = path.c_str();
  block.Query = "";
  block.Headers = headers;
  block.HeaderCount = 1;
  block.Host = &answer;
  block.SetStatus = [](void* host, int status) { static_cast<TAnswer*>(host)->Status = status; };
  block.AddHeader = [](void* host, const char* n, const char* v) { static_cast<TAnswer*>(host)->Headers.emplace_back(n, v); };
  block.WriteBody = [](void* host, const char* d, size_t n) { static_cast<TAnswer*>(host)->Body.append(d, n); };
  if (LibraryHttpExtensionProc(&block) != SYN_STATUS_SUCCESS) answer.Status = -1;
  return answer;
}

TEST(LibraryEntryTest, StartsTheServiceAnswersThroughTheBlockAndEnds) {
  const std::string data = std::string(SYN_SOURCE_DIR) + "/data";
  SynExtensionVersion version{};
  version.DataFolder = data.c_str();
  version.ReportBaseUrl = "http://example.org/exe/Brellin";
  ASSERT_EQ(LibraryGetExtensionVersion(&version), 1);
  EXPECT_EQ(version.Version, SYN_EXTENSION_VERSION);
  EXPECT_STREQ(version.Description, "My Intraweb Application");
  EXPECT_EQ(ReportSettings().DataFolder, data + "/");
  EXPECT_EQ(ReportSettings().ReportFolder, data + "/Brellin/");
  EXPECT_EQ(ReportSettings().ReportBaseUrl, "http://example.org/exe/Brellin/");

  TAnswer start = Call("GET", "/");
  ASSERT_EQ(start.Status, 302);
  TAnswer page = Call("GET", start.Header("Location"));
  EXPECT_EQ(page.Status, 200);
  EXPECT_EQ(page.Header("Content-Type"), "text/html; charset=windows-1251");
  EXPECT_NE(page.Body.find("An Astrological Perspective on the Relationship"), std::string::npos);

  EXPECT_EQ(LibraryTerminateExtension(0), 1);
  EXPECT_EQ(Call("GET", "/").Status, -1);
  SynExtensionControlBlock small{};
  small.Size = 8;
  EXPECT_EQ(LibraryHttpExtensionProc(&small), SYN_STATUS_ERROR);
}

TEST(ReportFilesTest, OnlyPlainNamesOfRegularFilesInsideTheFolder) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("report-files-" + std::to_string(getpid()));
  fs::create_directories(root / "reports" / "sub");
  std::ofstream(root / "reports" / "5_1_brellin_synastry_42.htm") << "<HTML>report</HTML>";
  std::ofstream(root / "reports" / "Payments.htm") << "card numbers";
  std::ofstream(root / "secret.txt") << "outside";
  fs::create_symlink(root / "secret.txt", root / "reports" / "link.htm");
  const std::string folder = (root / "reports").string() + "/";

  std::string content;
  EXPECT_TRUE(ReadReportFile(folder, "5_1_brellin_synastry_42.htm", content));
  EXPECT_EQ(content, "<HTML>report</HTML>");
  for (const char* refused : {"", "Payments.htm", "payments.HTM", "../secret.txt", "..", ".", "sub", "sub/x.htm",
                              "link.htm", ".hidden", "missing.htm", "a%2f..", "a\\b.htm"})
    EXPECT_FALSE(ReadReportFile(folder, refused, content)) << refused;
  EXPECT_STREQ(ReportContentType("a.htm"), "text/html; charset=windows-1251");
  EXPECT_STREQ(ReportContentType("A.HTML"), "text/html; charset=windows-1251");
  fs::remove_all(root);
}

}  // namespace
