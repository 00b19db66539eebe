// The host web server of the service: loads the extension library, hands every request to it on
// the server's worker threads, and serves the report files under the path of the report address.
// Nothing else of any folder is served.
//
//   synastry-server [--data DIR] [--reports DIR] [--report-url URL] [--port N] [--listen ADDR]
//                   [--threads N] [--extension FILE] [--tls-cert FILE --tls-key FILE]
//                   [--trusted-proxy ADDR] [--max-sessions N] [--sessions-per-minute N]
//                   [--sessions-per-client N] [--max-connections N] [--connections-per-address N]
//                   [--request-deadline S] [--report-misses-per-minute N] [--reports-per-session N]
//                   [--reports-per-minute N] [--min-free-space MB]
//
// --port 0 takes a free port; the line "Listening on http://ADDR:PORT/" (https with a certificate)
// tells which. A port another process holds is refused: "cannot listen on ADDR:PORT: address in use".
// SIGTERM or SIGINT stops it within StopDeadline (5 s) and a little more, whatever is in flight.
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "host/http_host.h"
#include "report/service_config.h"
#include "web/extension_abi.h"
#include "web/report_files.h"

#ifndef SYN_EXTENSION_FILE
#define SYN_EXTENSION_FILE "libsynastry-ext.so"
#endif

namespace fs = std::filesystem;

namespace {

struct TOptions {
  TServiceConfig Service;
  std::string Extension;
  std::string TlsCertFile, TlsKeyFile;
  int MaxSessions = 0;        // 0: the service's default
  int SessionsPerMinute = 0;  // 0: the service's default
  int SessionsPerClient = 0;  // 0: the service's default
  int ReportsPerSession = 0;  // 0: the service's default
  int ReportsPerMinute = 0;   // 0: the service's default
  int MinFreeSpace = 0;       // megabytes; 0: the service's default
  int ReportMissesPerMinute = 30;
  THostSettings Host;
};

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// The repository's data/ when run from a build folder of a clone; else empty, for the default.
std::string ShippedDataFolder() {
  fs::path exe = ExecutableFolder();
  for (const fs::path& candidate : {exe / ".." / ".." / "data", exe / ".." / "data", exe / "data"}) {
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate).string();
  }
  return {};
}

// The path part of the report address: "http://host/exe/Brellin/" gives "/exe/Brellin/".
std::string UrlPath(const std::string& url) {
  std::string path = url;
  std::size_t scheme = url.find("://");
  if (scheme != std::string::npos) {
    std::size_t slash = url.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : url.substr(slash);
  }
  if (path.empty() || path[0] != '/') path = "/" + path;
  return WithTrailingSlash(path);
}

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "synastry-server: " << problem << "\n"
            << "usage: synastry-server [--data DIR] [--reports DIR] [--report-url URL] [--port N]\n"
               "                       [--listen ADDR] [--threads N] [--extension FILE]\n"
               "                       [--tls-cert FILE --tls-key FILE] [--trusted-proxy ADDR]\n"
               "                       [--max-sessions N] [--sessions-per-minute N] [--sessions-per-client N]\n"
               "                       [--max-connections N] [--connections-per-address N]\n"
               "                       [--request-deadline SECONDS] [--report-misses-per-minute N]\n"
               "                       [--reports-per-session N] [--reports-per-minute N] [--min-free-space MB]\n";
  std::exit(2);
}

int ReadNumber(const std::string& text, int low, int high, const char* what) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) Usage(std::string("bad ") + what + ": " + text);
  return static_cast<int>(v);
}

// A bound as the extension takes it: 0 on the command line means none, which the extension reads as
// a negative value (its 0 keeps its default).
int ServiceBound(const std::string& text, const char* what, int high = 10000000) {
  const int n = ReadNumber(text, 0, high, what);
  return n == 0 ? -1 : n;
}

TOptions ReadOptions(int argc, char** argv) {
  TOptions o;
  std::string dataFolder, reportFolder, reportUrl;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") Usage("help");
    if (i + 1 >= argc) Usage("missing value after " + flag);
    std::string value = argv[++i];
    if (flag == "--data")
      dataFolder = value;
    else if (flag == "--reports")
      reportFolder = value;
    else if (flag == "--report-url")
      reportUrl = value;
    else if (flag == "--port")
      o.Host.Port = ReadNumber(value, 0, 65535, "port");
    else if (flag == "--listen")
      o.Host.Listen = value;
    else if (flag == "--threads")
      o.Host.Workers = ReadNumber(value, 1, 1024, "thread count");
    else if (flag == "--extension")
      o.Extension = value;
    else if (flag == "--tls-cert")
      o.TlsCertFile = value;
    else if (flag == "--tls-key")
      o.TlsKeyFile = value;
    else if (flag == "--trusted-proxy")
      o.Host.TrustedProxy = value;
    else if (flag == "--max-sessions")
      o.MaxSessions = ServiceBound(value, "session count");
    else if (flag == "--sessions-per-minute")
      o.SessionsPerMinute = ServiceBound(value, "session rate");
    else if (flag == "--sessions-per-client")
      o.SessionsPerClient = ServiceBound(value, "session count");
    else if (flag == "--report-misses-per-minute")
      o.ReportMissesPerMinute = ReadNumber(value, 0, 10000000, "miss rate");
    else if (flag == "--reports-per-session")
      o.ReportsPerSession = ServiceBound(value, "report count");
    else if (flag == "--reports-per-minute")
      o.ReportsPerMinute = ServiceBound(value, "report rate");
    else if (flag == "--min-free-space")
      o.MinFreeSpace = ServiceBound(value, "free space", std::numeric_limits<int>::max());
    else if (flag == "--max-connections")
      o.Host.MaxConnections = ReadNumber(value, 1, 1000000, "connection count");
    else if (flag == "--connections-per-address")
      o.Host.ConnectionsPerAddress = ReadNumber(value, 0, 1000000, "connection count");
    else if (flag == "--request-deadline")
      o.Host.RequestDeadline = std::chrono::seconds(ReadNumber(value, 1, 3600, "deadline"));
    else
      Usage("unknown flag " + flag);
  }
  if (o.TlsCertFile.empty() != o.TlsKeyFile.empty()) Usage("--tls-cert and --tls-key go together");
  o.Service = MakeServiceConfig(dataFolder.empty() ? ShippedDataFolder() : dataFolder, reportFolder, reportUrl);
  if (o.Extension.empty()) o.Extension = (ExecutableFolder() / SYN_EXTENSION_FILE).string();
  return o;
}

struct TExtension {
  void* Handle = nullptr;
  SynGetExtensionVersionProc GetVersion = nullptr;
  SynHttpExtensionProcType Proc = nullptr;
  SynTerminateExtensionProc Terminate = nullptr;
};

TExtension LoadExtension(const std::string& file) {
  TExtension e;
  e.Handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (e.Handle == nullptr) {
    std::cerr << "synastry-server: cannot load " << file << ": " << dlerror() << "\n";
    std::exit(1);
  }
  e.GetVersion = reinterpret_cast<SynGetExtensionVersionProc>(dlsym(e.Handle, "GetExtensionVersion"));
  e.Proc = reinterpret_cast<SynHttpExtensionProcType>(dlsym(e.Handle, "HttpExtensionProc"));
  e.Terminate = reinterpret_cast<SynTerminateExtensionProc>(dlsym(e.Handle, "TerminateExtension"));
  if (e.GetVersion == nullptr || e.Proc == nullptr || e.Terminate == nullptr) {
    std::cerr << "synastry-server: " << file << " lacks the extension entry points\n";
    std::exit(1);
  }
  return e;
}

THostResponse PlainAnswer(int status, const char* text) {
  THostResponse res;
  res.Status = status;
  res.Headers = {{"Content-Type", "text/plain; charset=windows-1251"}};
  res.Body = text;
  return res;
}

void CallExtension(const TExtension& ext, const THostRequest& req, THostResponse& res) {
  std::vector<SynHeader> headers;
  headers.reserve(req.Headers.size());
  for (const auto& [name, value] : req.Headers) headers.push_back({name.c_str(), value.c_str()});
  SynExtensionControlBlock block{};
  block.Size = sizeof block;
  block.Method = req.Method.c_str();
  block.Path = req.Path.c_str();
  block.Query = "";
  block.Headers = headers.data();
  block.HeaderCount = headers.size();
  block.Body = req.Body.data();
  block.BodyLength = req.Body.size();
  block.ClientAddress = req.ClientAddress.c_str();
  block.Scheme = req.Scheme.c_str();
  block.Host = &res;
  block.SetStatus = [](void* host, int status) { static_cast<THostResponse*>(host)->Status = status; };
  block.AddHeader = [](void* host, const char* name, const char* value) {
    static_cast<THostResponse*>(host)->Headers.emplace_back(name, value);
  };
  block.WriteBody = [](void* host, const char* data, size_t length) {
    static_cast<THostResponse*>(host)->Body.append(data, length);
  };
  res.Status = 500;
  if (ext.Proc(&block) != SYN_STATUS_SUCCESS) res = PlainAnswer(500, "The service could not answer.");
}

void ServeReport(const std::string& folder, const std::string& name, const std::string& client,
                 TReportMisses& misses, THostResponse& res) {
  const auto now = std::chrono::steady_clock::now();
  if (!misses.MayFetch(client, now)) {
    res = PlainAnswer(429, "Too many requests for reports that do not exist; try again in a minute.");
    res.Headers.emplace_back("Retry-After", "60");
    return;
  }
  std::size_t size = 0;
  const int fd = OpenReportFile(folder, name, size);
  if (fd < 0) {
    misses.Missed(client, now);
    res = PlainAnswer(404, "Not found.");
    return;
  }
  res.Status = 200;
  res.FileFd = fd;
  res.FileSize = size;
  // The address is the report's only key: no shared cache keeps the report for another (the host
  // adds the security headers every answer carries).
  res.Headers = {{"Content-Type", ReportContentType}, {"Cache-Control", "private, no-store"}};
}

bool ReadPem(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.good() || in.eof() ? !text.empty() : false;
}

// The open-file limit after raising it as far as allowed: every connection holds a descriptor, and
// the soft limit is often far below the hard one.
rlim_t RaiseOpenFileLimit() {
  struct rlimit rl {};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return 1024;
  if (rl.rlim_cur < rl.rlim_max) {
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
  }
  return rl.rlim_cur;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options = ReadOptions(argc, argv);
  // Room for the report files and the record beside the connections.
  const rlim_t files = RaiseOpenFileLimit();
  if (files < 512) {
    std::cerr << "synastry-server: the open-file limit " << files << " is too small\n";
    return 1;
  }
  if (static_cast<rlim_t>(options.Host.MaxConnections) > files - 256) {
    options.Host.MaxConnections = static_cast<int>(files - 256);
    std::cerr << "synastry-server: at most " << options.Host.MaxConnections
              << " connections at once (the open-file limit)\n";
  }
  std::error_code ec;
  const TServiceConfig& service = options.Service;
  fs::create_directories(service.ReportFolder, ec);
  if (::access(service.ReportFolder.c_str(), W_OK | X_OK) != 0)
    std::cerr << "synastry-server: warning: the report folder " << service.ReportFolder
              << " cannot be written: " << std::strerror(errno) << "\n";
  if (!options.TlsCertFile.empty() && (!ReadPem(options.TlsCertFile, options.Host.TlsCertificate) ||
                                       !ReadPem(options.TlsKeyFile, options.Host.TlsKey))) {
    std::cerr << "synastry-server: cannot read the certificate " << options.TlsCertFile << " or the key "
              << options.TlsKeyFile << "\n";
    return 1;
  }

  // The signals go to one waiting thread, so that the server is stopped outside a signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit then fails with EFBIG, which the payments record and the report
  // handle, instead of ending the whole service.
  signal(SIGXFSZ, SIG_IGN);

  const std::string reportPath = UrlPath(service.ReportBaseUrl);
  const std::string reportFolder = service.ReportFolder;
  TExtension ext;
  TReportMisses misses(options.ReportMissesPerMinute);
  THttpHost host(options.Host, [&](const THostRequest& req, THostResponse& res) {
    if ((req.Method == "GET" || req.Method == "HEAD") && req.Path.starts_with(reportPath))
      ServeReport(reportFolder, req.Path.substr(reportPath.size()), req.ClientAddress, misses, res);
    else
      CallExtension(ext, req, res);
  });
  // The port first: a host that cannot have it leaves the report folder to the one that has it.
  std::string problem;
  if (!host.Listen(problem)) {
    std::cerr << "synastry-server: " << problem << "\n";
    return 1;
  }

  ext = LoadExtension(options.Extension);
  SynExtensionVersion version{};
  version.Version = SYN_EXTENSION_VERSION;
  version.DataFolder = service.DataFolder.c_str();
  version.ReportFolder = service.ReportFolder.c_str();
  version.ReportBaseUrl = service.ReportBaseUrl.c_str();
  version.MaxSessions = options.MaxSessions;
  version.SessionsPerMinute = options.SessionsPerMinute;
  version.SessionsPerClient = options.SessionsPerClient;
  version.ReportsPerSession = options.ReportsPerSession;
  version.ReportsPerMinute = options.ReportsPerMinute;
  version.ReportFreeSpaceFloor = options.MinFreeSpace;
  if (!ext.GetVersion(&version)) {
    std::cerr << "synastry-server: the extension refused to start\n";
    return 1;
  }
  if (!host.Start(problem)) {
    std::cerr << "synastry-server: " << problem << "\n";
    ext.Terminate(0);
    return 1;
  }
  const std::string listen =
      options.Host.Listen.find(':') != std::string::npos ? "[" + options.Host.Listen + "]" : options.Host.Listen;
  std::cout << "Data folder " << service.DataFolder << ", reports " << service.ReportFolder << " at " << reportPath
            << "\n"
            << "Listening on " << (host.Tls() ? "https" : "http") << "://" << listen << ":" << host.Port() << "/"
            << std::endl;

  int sig = 0;
  sigwait(&stopSignals, &sig);
  if (!host.Stop()) {
    // A request that does not come back holds its worker and the extension: the process ends
    // around it, as it would on a kill, and the next start clears what it left unfinished.
    std::cerr << "synastry-server: stopped with requests still running" << std::endl;
    std::cout << "Stopped." << std::endl;
    std::_Exit(0);
  }
  ext.Terminate(0);
  dlclose(ext.Handle);
  std::cout << "Stopped." << std::endl;
  return 0;
}
