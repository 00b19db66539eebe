#include "web/library_entry.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "base/text.h"
#include "engine/ext_ephemeris.h"
#include "engine/pair_table.h"
#include "web/main_page.h"
#include "web/report_quota.h"
#include "web/server_controller.h"
#include "web/toolkit/server.h"

namespace {
std::shared_mutex ServerLock;  // requests share it; start and end take it alone
std::unique_ptr<TIWServer> Server;
std::unique_ptr<TPlanetary_T> PairTable;  // read at the start, read by nothing after

// The pair table from the host program's folder; false, with the reason in the host's log, when the
// file is there but cannot be read.
bool LoadPairTable() {
  const std::string file = ProgramSubfolder("").str() + "Metrics.dat";
  try {
    PairTable = std::make_unique<TPlanetary_T>(file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "synastry: cannot start: %s: %s\n", file.c_str(), e.what());
    return false;
  }
  for (const std::string& skipped : PairTable->Skipped)
    std::fprintf(stderr, "synastry: %s: %s; skipped\n", file.c_str(), skipped.c_str());
  return true;
}
}  // namespace

TServiceConfig ServiceConfigOf(const SynExtensionVersion& version) {
  auto given = [](const char* value) { return std::string_view(value != nullptr ? value : ""); };
  return MakeServiceConfig(given(version.DataFolder), given(version.ReportFolder), given(version.ReportBaseUrl));
}

TReportBounds ReportBoundsOf(const SynExtensionVersion& version) {
  TReportBounds bounds;
  if (version.Version < 3) return bounds;
  auto bound = [](int given, int& value) {
    if (given != 0) value = std::max(0, given);
  };
  bound(version.ReportsPerSession, bounds.PerSession);
  bound(version.ReportsPerMinute, bounds.PerMinute);
  if (version.ReportFreeSpaceFloor != 0)
    bounds.FreeSpaceFloor = static_cast<std::uint64_t>(std::max(0, version.ReportFreeSpaceFloor)) << 20;
  return bounds;
}

int LibraryGetExtensionVersion(SynExtensionVersion* version) {
  if (version == nullptr) return 0;
  std::unique_lock<std::shared_mutex> lock(ServerLock);
  const TServiceConfig config = ServiceConfigOf(*version);
  InitExtEphem();  // no library is loaded: every chart from the built-in theories
  if (!PairTable && !LoadPairTable()) return 0;
  // A service already running keeps the configuration it started with and its reports in progress.
  if (!Server) {
    RemoveUnfinishedReports(config.ReportFolder);
    const auto reports = std::make_shared<TReportQuota>(ReportBoundsOf(*version));
    Server = IWRun<TformMain, TIWServerController>(TMainPageOptions{config, {}, {}, reports});
  }
  // A bound the host gives as the block has it: 0 keeps the library's, a negative value sets none.
  // The fields an older host's block ends before are not read.
  TIWServerControllerBase& c = Server->Controller();
  const auto count = [](int given) { return given < 0 ? std::size_t{0} : static_cast<std::size_t>(given); };
  if (version->Version >= 2) {
    if (version->MaxSessions != 0) c.MaxSessions = count(version->MaxSessions);
    if (version->SessionsPerMinute != 0) c.NewSessionsPerMinute = std::max(0, version->SessionsPerMinute);
  }
  if (version->Version >= 3 && version->SessionsPerClient != 0)
    c.SessionsPerClient = count(version->SessionsPerClient);
  version->Version = SYN_EXTENSION_VERSION;
  std::strncpy(version->Description, Server->Controller().Description.c_str(), sizeof version->Description - 1);
  version->Description[sizeof version->Description - 1] = '\0';
  return 1;
}

int LibraryHttpExtensionProc(SynExtensionControlBlock* block) {
  // A host of version 1 knows the block up to WriteBody.
  constexpr std::size_t version1Size = offsetof(SynExtensionControlBlock, ClientAddress);
  if (block == nullptr || block->Size < version1Size) return SYN_STATUS_ERROR;
  TIWRequest request;
  request.Method = block->Method != nullptr ? block->Method : "";
  request.Path = block->Path != nullptr ? block->Path : "";
  request.Query = block->Query != nullptr ? block->Query : "";
  for (std::size_t i = 0; i < block->HeaderCount; ++i)
    if (block->Headers[i].Name != nullptr && block->Headers[i].Value != nullptr)
      request.Headers.emplace_back(block->Headers[i].Name, block->Headers[i].Value);
  if (block->Body != nullptr) request.Body.assign(block->Body, block->BodyLength);
  if (block->Size >= sizeof(SynExtensionControlBlock)) {
    if (block->ClientAddress != nullptr) request.ClientAddress = block->ClientAddress;
    if (block->Scheme != nullptr) request.Scheme = block->Scheme;
  }

  TIWResponse response;
  {
    std::shared_lock<std::shared_mutex> lock(ServerLock);
    if (!Server) return SYN_STATUS_ERROR;
    response = Server->HandleRequest(request);
  }
  block->SetStatus(block->Host, response.Status);
  for (const auto& [name, value] : response.Headers) block->AddHeader(block->Host, name.c_str(), value.c_str());
  if (!response.Body.empty()) block->WriteBody(block->Host, response.Body.data(), response.Body.size());
  return SYN_STATUS_SUCCESS;
}

int LibraryTerminateExtension(unsigned int flags) {
  (void)flags;
  std::unique_ptr<TIWServer> server;
  {
    std::unique_lock<std::shared_mutex> lock(ServerLock);
    server = std::move(Server);
    PairTable.reset();
  }
  CloseExtEphem();  // no request runs any more
  return 1;         // the sessions and their pages are freed here, with the server
}
