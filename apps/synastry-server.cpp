// The host web server of the service: loads the extension library, hands every request to it on
// the server's worker threads, and serves the report folder as static files under the path of
// the report address. Nothing else of the data folder is served.
//
//   synastry-server [--data DIR] [--reports DIR] [--report-url URL] [--port N] [--listen ADDR]
//                   [--threads N] [--extension FILE]
//
// --port 0 takes a free port; the line "Listening on http://ADDR:PORT/" tells which.
#include <dlfcn.h>
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/text.h"
#include "web/extension_abi.h"
#include "web/report_files.h"

#ifndef SYN_EXTENSION_FILE
#define SYN_EXTENSION_FILE "libsynastry-ext.so"
#endif

namespace fs = std::filesystem;

namespace {

struct TOptions {
  std::string DataFolder;
  std::string ReportFolder;
  std::string ReportUrl = "/exe/Brellin/";
  std::string Listen = "127.0.0.1";
  int Port = 8080;
  int Threads = 64;
  std::string Extension;
};

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// The repository's data/ when run from a build folder of a clone, else ./data.
std::string DefaultDataFolder() {
  fs::path exe = ExecutableFolder();
  for (const fs::path& candidate : {exe / ".." / ".." / "data", exe / ".." / "data", exe / "data"}) {
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate).string();
  }
  return "data";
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

// The path as a pattern that matches only itself.
std::string RegexLiteral(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "synastry-server: " << problem << "\n"
            << "usage: synastry-server [--data DIR] [--reports DIR] [--report-url URL] [--port N]\n"
               "                       [--listen ADDR] [--threads N] [--extension FILE]\n";
  std::exit(2);
}

int ReadNumber(const std::string& text, int low, int high, const char* what) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) Usage(std::string("bad ") + what + ": " + text);
  return static_cast<int>(v);
}

TOptions ReadOptions(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") Usage("help");
    if (i + 1 >= argc) Usage("missing value after " + flag);
    std::string value = argv[++i];
    if (flag == "--data") o.DataFolder = value;
    else if (flag == "--reports") o.ReportFolder = value;
    else if (flag == "--report-url") o.ReportUrl = value;
    else if (flag == "--port") o.Port = ReadNumber(value, 0, 65535, "port");
    else if (flag == "--listen") o.Listen = value;
    else if (flag == "--threads") o.Threads = ReadNumber(value, 1, 1024, "thread count");
    else if (flag == "--extension") o.Extension = value;
    else Usage("unknown flag " + flag);
  }
  if (o.DataFolder.empty()) o.DataFolder = DefaultDataFolder();
  o.DataFolder = WithTrailingSlash(o.DataFolder);
  if (o.ReportFolder.empty()) o.ReportFolder = o.DataFolder + "Brellin/";
  o.ReportFolder = WithTrailingSlash(o.ReportFolder);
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

void CallExtension(const TExtension& ext, const httplib::Request& req, httplib::Response& res) {
  std::vector<SynHeader> headers;
  headers.reserve(req.headers.size());
  for (const auto& [name, value] : req.headers) headers.push_back({name.c_str(), value.c_str()});
  SynExtensionControlBlock block{};
  block.Size = sizeof block;
  block.Method = req.method.c_str();
  block.Path = req.path.c_str();
  block.Query = "";
  block.Headers = headers.data();
  block.HeaderCount = headers.size();
  block.Body = req.body.data();
  block.BodyLength = req.body.size();
  block.Host = &res;
  block.SetStatus = [](void* host, int status) { static_cast<httplib::Response*>(host)->status = status; };
  block.AddHeader = [](void* host, const char* name, const char* value) {
    static_cast<httplib::Response*>(host)->set_header(name, value);
  };
  block.WriteBody = [](void* host, const char* data, size_t length) {
    static_cast<httplib::Response*>(host)->body.append(data, length);
  };
  res.status = 500;
  if (ext.Proc(&block) != SYN_STATUS_SUCCESS) {
    res.status = 500;
    res.set_content("The service could not answer.", "text/plain; charset=windows-1251");
  }
}

void ServeReport(const std::string& folder, const std::string& name, httplib::Response& res) {
  std::string content;
  if (!ReadReportFile(folder, name, content)) {
    res.status = 404;
    res.set_content("Not found.", "text/plain; charset=windows-1251");
    return;
  }
  res.status = 200;
  res.set_content(content, ReportContentType(name));
  res.set_header("X-Content-Type-Options", "nosniff");
}

void RaiseOpenFileLimit() {
  // Every session keeps its atlas open; the soft limit is often far below the hard one.
  struct rlimit rl {};
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_NOFILE, &rl);
  }
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options = ReadOptions(argc, argv);
  RaiseOpenFileLimit();
  std::error_code ec;
  fs::create_directories(options.ReportFolder, ec);

  // The signals go to one waiting thread, so that the server is stopped outside a signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  TExtension ext = LoadExtension(options.Extension);
  SynExtensionVersion version{};
  version.DataFolder = options.DataFolder.c_str();
  version.ReportFolder = options.ReportFolder.c_str();
  version.ReportBaseUrl = options.ReportUrl.c_str();
  if (!ext.GetVersion(&version)) {
    std::cerr << "synastry-server: the extension refused to start\n";
    return 1;
  }

  httplib::Server server;
  const int threads = options.Threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  server.set_payload_max_length(256 * 1024);
  server.set_keep_alive_max_count(1000);
  server.set_tcp_nodelay(true);  // headers and body go out in separate writes

  const std::string reportPath = UrlPath(options.ReportUrl);
  const std::string reportFolder = options.ReportFolder;
  server.Get(RegexLiteral(reportPath) + "(.*)", [reportFolder](const httplib::Request& req, httplib::Response& res) {
    ServeReport(reportFolder, req.matches[1].str(), res);
  });
  auto forward = [&ext](const httplib::Request& req, httplib::Response& res) { CallExtension(ext, req, res); };
  server.Get(".*", forward);
  server.Post(".*", forward);

  int port = options.Port;
  if (port == 0) {
    port = server.bind_to_any_port(options.Listen.c_str());
  } else if (!server.bind_to_port(options.Listen.c_str(), port)) {
    port = -1;
  }
  if (port < 0) {
    std::cerr << "synastry-server: cannot listen on " << options.Listen << ":" << options.Port << "\n";
    ext.Terminate(0);
    return 1;
  }

  std::atomic<bool> stopped{false};
  std::thread stopper([&server, &stopped, stopSignals] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    stopped = true;
    server.stop();
  });
  std::cout << "Data folder " << options.DataFolder << ", reports " << options.ReportFolder << " at "
            << reportPath << "\n"
            << "Listening on http://" << options.Listen << ":" << port << "/" << std::endl;
  server.listen_after_bind();

  // listen_after_bind also returns on its own failure; the stopper still waits then.
  if (!stopped) kill(getpid(), SIGTERM);
  stopper.join();
  ext.Terminate(0);
  dlclose(ext.Handle);
  std::cout << "Stopped." << std::endl;
  return 0;
}
