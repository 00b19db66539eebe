// The extension entry over its control block, the host's settings across it, and what the host may
// serve of the report folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/web/test_files.h"
#include "web/library_entry.h"
#include "web/report_files.h"

namespace {

// Collects what the library hands back through the control block's callbacks. Status stays 0 if
// the library sets none.
struct TAnswer {
  int Status = 0;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  // The first header of exactly this name, upper and lower case being distinct; an empty string
  // when there is none.
  std::string Header(const std::string& name) const {
    for (const auto& [k, v] : Headers)
      if (k == name) return v;
    return {};
  }
};

// A request through the control block, from the client address when one is given.
TAnswer Call(const char* method, const std::string& path, const char* client = nullptr) {
  TAnswer answer;
  // The block holds bare pointers to this array, the path and the answer, all of which stay alive
  // until the call below has returned.
  SynHeader headers[] = {{"Host", "127.0.0.1"}};
  SynExtensionControlBlock block{};
  block.Size = sizeof block;
  block.Method = method;
  block.Path = path.c_str();
  block.Query = "";
  block.Headers = headers;
  block.HeaderCount = 1;
  block.Host = &answer;
  // The callbacks are plain function pointers and cannot capture anything, so the answer travels
  // through the host pointer and is cast back in each of them.
  block.SetStatus = [](void* host, int status) { static_cast<TAnswer*>(host)->Status = status; };
  block.AddHeader = [](void* host, const char* n, const char* v) {
    static_cast<TAnswer*>(host)->Headers.emplace_back(n, v);
  };
  // The length comes with the data, so pieces are appended in order and a zero byte does not end
  // the body.
  block.WriteBody = [](void* host, const char* d, size_t n) { static_cast<TAnswer*>(host)->Body.append(d, n); };
  block.ClientAddress = client;
  block.Scheme = client != nullptr ? "https" : nullptr;
  // A failed call becomes -1, which no HTTP status can be, so tests can tell it from a refusal the
  // service itself answered.
  if (LibraryHttpExtensionProc(&block) != SYN_STATUS_SUCCESS) answer.Status = -1;
  return answer;
}

TEST(LibraryEntryTest, StartsTheServiceAnswersThroughTheBlockAndEnds) {
  // Given without a trailing slash, which the configuration must add. As no report folder is set,
  // it must fall back to the Brellin folder below the data.
  const std::string data = std::string(SYN_SOURCE_DIR) + "/data";
  SynExtensionVersion version{};
  version.DataFolder = data.c_str();
  version.ReportBaseUrl = "http://example.org/exe/Brellin";
  ASSERT_EQ(LibraryGetExtensionVersion(&version), 1);
  // The block went in with version 0, so this value was written by the library.
  EXPECT_EQ(version.Version, SYN_EXTENSION_VERSION);
  EXPECT_STREQ(version.Description, "My Intraweb Application");
  const TServiceConfig config = ServiceConfigOf(version);
  EXPECT_EQ(config.DataFolder, data + "/");
  EXPECT_EQ(config.ReportFolder, data + "/Brellin/");
  EXPECT_EQ(config.ReportBaseUrl, "http://example.org/exe/Brellin/");

  TAnswer start = Call("GET", "/");
  ASSERT_EQ(start.Status, 302);
  TAnswer page = Call("GET", start.Header("Location"));
  EXPECT_EQ(page.Status, 200);
  EXPECT_EQ(page.Header("Content-Type"), "text/html; charset=windows-1251");
  EXPECT_NE(page.Body.find("An Astrological Perspective on the Relationship"), std::string::npos);

  EXPECT_EQ(LibraryTerminateExtension(0), 1);
  // Once terminated, the library turns requests away itself: the call fails and no status comes
  // from the service.
  EXPECT_EQ(Call("GET", "/").Status, -1);
  SynExtensionControlBlock small{};
  small.Size = 8;
  EXPECT_EQ(LibraryHttpExtensionProc(&small), SYN_STATUS_ERROR);
}

// The version block of a host of this version, with the folders given.
SynExtensionVersion HostVersion(const std::string& data, const std::string& reports) {
  SynExtensionVersion version{};
  version.Version = SYN_EXTENSION_VERSION;
  // Only the pointers are stored, so both strings must outlive the returned block; a temporary
  // passed in would leave it dangling.
  version.DataFolder = data.c_str();
  version.ReportFolder = reports.c_str();
  return version;
}

TEST(LibraryEntryTest, TheHostSetsTheSessionBoundsAndTheClientAddressCounts) {
  const std::string data = std::string(SYN_SOURCE_DIR) + "/data";
  const std::string reports = ::testing::TempDir() + "entry_reports_" + std::to_string(getpid());
  std::filesystem::create_directories(reports);
  // What a run that never finished left is removed at the start.
  const std::string leftover = reports + "/.brellin_synastry_unfinished_00112233445566778899aabbccddeeff.part";
  // Written before the library starts, because the clearing checked below takes place during the
  // start.
  std::ofstream(leftover) << "<HTML><BODY>";
  SynExtensionVersion version = HostVersion(data, reports);
  version.MaxSessions = -1;  // no bound
  version.SessionsPerMinute = 2;
  // No report address given: the default one.
  EXPECT_EQ(ServiceConfigOf(version).ReportBaseUrl, DefaultReportBaseUrl);
  ASSERT_EQ(LibraryGetExtensionVersion(&version), 1);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  // Each call asks for a new session. The first address uses up its two and gets 503 for the
  // third, while the second address has an allowance of its own.
  auto from = [](const char* address) { return Call("GET", "/", address).Status; };
  EXPECT_EQ(from("192.0.2.1"), 302);
  EXPECT_EQ(from("192.0.2.1"), 302);
  EXPECT_EQ(from("192.0.2.1"), 503);
  EXPECT_EQ(from("192.0.2.2"), 302);
  EXPECT_EQ(LibraryTerminateExtension(0), 1);
  std::filesystem::remove_all(reports);
}

// How many sessions one client holds at once: new sessions until its first one is given up (HEAD
// asks without touching it).
int SessionsHeld(const char* client) {
  // With a bound of 3, the first session and those of n = 1 and n = 2 fit. The one of n = 3 pushes
  // the first out, its address answers 404, and 3 is returned. If the first is still there after
  // 39 more, the result is -1.
  const std::string first = Call("GET", "/", client).Header("Location");
  for (int n = 1; n < 40; ++n) {
    Call("GET", "/", client);
    if (Call("HEAD", first, client).Status == 404) return n;
  }
  return -1;
}

// The library's service belongs to the whole process, so each test must start it and the teardown
// ends it before the next. Data and Reports are members because the version block points into
// them.
class HostSettings : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(LibraryTerminateExtension(0), 1); }
  const std::string Data = std::string(SYN_SOURCE_DIR) + "/data";
  const std::string Reports = ::testing::TempDir() + "host_settings_" + std::to_string(getpid());
};

TEST_F(HostSettings, TheHostSetsTheSessionsOneClientHolds) {
  SynExtensionVersion version = HostVersion(Data, Reports);
  // Without this, the limit per minute could refuse new sessions before the client reaches the
  // number it may hold, and the count would be wrong.
  version.SessionsPerMinute = -1;  // no bound
  version.SessionsPerClient = 3;
  ASSERT_EQ(LibraryGetExtensionVersion(&version), 1);
  EXPECT_EQ(version.Version, 3u);
  EXPECT_EQ(SessionsHeld("192.0.2.1"), 3);
}

// A host of version 2 hands a block that ends before the fields of version 3: none of them is
// read (the address sanitizer sees a read past its end), and the library's default holds.
TEST_F(HostSettings, AnOlderHostsShorterBlockIsReadOnlyAsFarAsItGoes) {
  // The offset of the first field of version 3 is the size of everything before it, which is just
  // what an older host allocates.
  constexpr std::size_t version2Size = offsetof(SynExtensionVersion, SessionsPerClient);
  auto bytes = std::make_unique<unsigned char[]>(version2Size);
  std::memset(bytes.get(), 0, version2Size);
  auto* version = reinterpret_cast<SynExtensionVersion*>(bytes.get());
  // This number tells the library how far the block reaches. The assignments here stay within the
  // fields before the cut as well.
  version->Version = 2;
  version->DataFolder = Data.c_str();
  version->ReportFolder = Reports.c_str();
  version->SessionsPerMinute = -1;
  ASSERT_EQ(LibraryGetExtensionVersion(version), 1);
  EXPECT_EQ(SessionsHeld("192.0.2.1"), 16);
}

TEST(ReportFilesTest, OnlyReportNamedRegularFilesInsideTheFolder) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("report-files-" + std::to_string(getpid()));
  fs::create_directories(root / "reports" / "sub");
  const std::string report = "5_1_brellin_synastry_340282366920938463463374607431768211455.htm";
  std::ofstream(root / "reports" / report) << "<HTML>report</HTML>";
  std::ofstream(root / "reports" / "12_31_brellin_synastry_42.htm") << "<HTML>an older report</HTML>";
  std::ofstream(root / "reports" / "Payments.htm") << "card numbers";
  std::ofstream(root / "reports" / "Full.txt") << "knowledge";
  std::ofstream(root / "reports" / ".brellin_synastry_unfinished_00ff.part") << "half a report";
  std::ofstream(root / "secret.txt") << "outside";
  // This link and the directory below have well-formed report names, so the name check lets them
  // through and they must be refused for what they are on disk.
  fs::create_symlink(root / "secret.txt", root / "reports" / "1_1_brellin_synastry_1.htm");
  fs::create_directories(root / "reports" / "1_2_brellin_synastry_2.htm");
  const std::string folder = (root / "reports").string() + "/";

  std::string content;
  EXPECT_TRUE(ReadReportFile(folder, report, content));
  EXPECT_EQ(content, "<HTML>report</HTML>");
  EXPECT_TRUE(ReadReportFile(folder, "12_31_brellin_synastry_42.htm", content));
  // Covers names of the wrong shape, ways out of the folder, a link, a directory, and a
  // well-formed name with no file behind it. An encoded slash is not decoded but refused as it
  // stands.
  for (const char* refused :
       {"", "Payments.htm", "Full.txt", ".brellin_synastry_unfinished_00ff.part", "../secret.txt", "..", ".", "sub",
        "1_1_brellin_synastry_1.htm", "1_2_brellin_synastry_2.htm", "missing.htm", "5_1_brellin_synastry_9.htm",
        "a%2f..", "a\\b.htm"})
    EXPECT_FALSE(ReadReportFile(folder, refused, content)) << refused;
  // The shape alone, before the folder is looked at.
  const struct {
    const char* Name;
    bool Shape;
  } names[] = {
      {"1_1_brellin_synastry_0.htm", true},    {"12_31_brellin_synastry_7.htm", true},
      {"13_1_brellin_synastry_7.htm", false},  {"0_1_brellin_synastry_7.htm", false},
      {"01_1_brellin_synastry_7.htm", false},  {"1_32_brellin_synastry_7.htm", false},
      {"1_0_brellin_synastry_7.htm", false},   {"1_1_brellin_synastry_07.htm", false},
      {"1_1_brellin_synastry_.htm", false},    {"1_1_brellin_synastry_7.html", false},
      {"1_1_brellin_synastry_7.HTM", false},   {"1_1_brellin_synastry_7.htm.", false},
      {"1_1_brellin_synastry_7.htm/x", false}, {"1_1_Brellin_synastry_7.htm", false},
      {"1_1_brellin_synastry_-7.htm", false},  {"x1_1_brellin_synastry_7.htm", false},
  };
  // The accepted shape is a month from 1 to 12, a day from 1 to 31 and a number, none with a
  // leading zero, though the number may be 0 itself. Case and ending must match exactly, with
  // nothing before or after.
  for (const auto& n : names) EXPECT_EQ(IsReportFileName(n.Name), n.Shape) << n.Name;
  // The number may have up to 40 digits, so it is judged by its length as text; it would not fit a
  // built-in integer type.
  EXPECT_TRUE(IsReportFileName("1_1_brellin_synastry_" + std::string(40, '9') + ".htm"));
  EXPECT_FALSE(IsReportFileName("1_1_brellin_synastry_" + std::string(41, '9') + ".htm"));
  fs::remove_all(root);
}

}  // namespace
