// Load program for the web service, run by hand:
//   build/bench/web_load build/apps/synastry-server [--sessions 64] [--seconds 5] [--idle 1000]
//                        [--slow N] [--only main|region|country|calculate] [--data DIR]
//                        [server flags...]
// Starts the server on a free loopback port, on a scratch copy of the shipped data with a scratch
// report folder (the files of --data DIR, default the shipped data), then
//  1. main page: each of N concurrent clients opens its own session and renders its main page over
//     and over on one kept-alive connection; prints requests per second and latency percentiles;
//  2. picker: the same with a choice posted each time: the region with the longest country list,
//     then (the region chosen once) the country with the longest town list, read from the archive;
//  3. "Calculate!": each client pays once, then presses "Calculate!" over and over (a report each);
//  4. idle sessions: opens M more sessions and prints the server's resident memory before/after.
// With --slow N, N slow clients are held open through all of it: each sends a request head one
// byte a second and, when the server closes it, connects again. Every client (visitor or slow) has
// a loopback source address of its own (127.1.x.y visitors, 127.2.x.y slow clients, ten per
// address), as visitors from many places have. A request unanswered for 15 s counts as a failure.
// Not a Google Benchmark: the figures come from the server process, not from this one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "atlas/towns.h"
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 127.<net>.<n / 250>.<n % 250 + 1>
in_addr_t LoopbackSource(int net, int n) {
  return htonl((127u << 24) | (static_cast<unsigned>(net) << 16) | (static_cast<unsigned>(n / 250 % 256) << 8) |
               static_cast<unsigned>(n % 250 + 1));
}

int ConnectFrom(int port, in_addr_t source, bool blocking) {
  int fd = ::socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = source;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  timeval tv{15, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct TConnection {
  int Port = 0;
  in_addr_t Source = htonl(INADDR_LOOPBACK);
  int Fd = -1;
  std::string Buffer;

  ~TConnection() { Close(); }
  void Close() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
    Buffer.clear();
  }
  bool Open() {
    Close();
    Fd = ConnectFrom(Port, Source, true);
    return Fd >= 0;
  }
  // One request; returns the status and fills headers and body. Reconnects when the server closed.
  int Request(const std::string& method, const std::string& path, const std::string& body, std::string& head,
              std::string& content) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (Fd < 0 && !Open()) return -1;
      std::string req = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
      if (!body.empty())
        req += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n";
      req += "\r\n" + body;
      if (::send(Fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) {
        Close();
        continue;
      }
      int status = ReadResponse(head, content);
      if (status > 0) {
        if (head.find("Connection: close") != std::string::npos) Close();
        return status;
      }
      const bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
      Close();
      if (timedOut) return -1;
    }
    return -1;
  }
  bool Fill() {
    char buf[65536];
    ssize_t n = ::recv(Fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    Buffer.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  int ReadResponse(std::string& head, std::string& content) {
    std::size_t end;
    while ((end = Buffer.find("\r\n\r\n")) == std::string::npos)
      if (!Fill()) return -1;
    head = Buffer.substr(0, end);
    Buffer.erase(0, end + 4);
    std::size_t length = 0;
    std::smatch m;
    if (std::regex_search(head, m, std::regex("Content-Length: (\\d+)", std::regex::icase)))
      length = std::stoul(m[1]);
    while (Buffer.size() < length)
      if (!Fill()) return -1;
    content = Buffer.substr(0, length);
    Buffer.erase(0, length);
    return std::atoi(head.c_str() + 9);
  }
};

struct TSession {
  TConnection Connection;
  std::string Id;
  std::string Track;
  std::string Page;
  bool Start(int port, in_addr_t source) {
    Connection.Port = port;
    Connection.Source = source;
    std::string head, body;
    if (Connection.Request("GET", "/", "", head, body) != 302) return false;
    std::smatch m;
    if (!std::regex_search(head, m, std::regex("Location: /([0-9a-f]{32})/"))) return false;
    Id = m[1];
    return Get() == 200;
  }
  int Get() {
    std::string head;
    int status = Connection.Request("GET", "/" + Id + "/", "", head, Page);
    Remember();
    return status;
  }
  int Post(const std::string& form, const std::string& fields) {
    std::string head;
    int status = Connection.Request("POST", "/" + Id + "/EXEC",
                                    "IW_FormName=" + form + "&IW_TrackID=" + Track + "&" + fields, head, Page);
    Remember();
    return status;
  }
  // "Buy service", then "Buy" with a VISA card that passes the check.
  bool Pay() {
    return Post("formMain", "IW_Action=IWButton7") == 200 &&
           Post("CreditCardPayment",
                "IW_Action=IWButton1&IWComboBox1=1&IWEdit1=4111111111111111&IWEdit2=123&IWEdit4=Jo") == 200 &&
           Page.find("value=\"formMain\"") != std::string::npos;
  }
  bool Calculate() {
    return Post("formMain", "IW_Action=IWButton1&IWEdit5=Ann&IWEdit5A=Bob") == 200 &&
           Page.find("brellin_synastry_") != std::string::npos;
  }
  void Remember() {
    std::size_t p = Page.find("name=\"IW_TrackID\" value=\"");
    if (p != std::string::npos) {
      p += 25;
      Track = Page.substr(p, Page.find('"', p) - p);
    }
  }
};

long ResidentKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

long OpenFiles(pid_t pid) {
  std::error_code ec;
  long n = 0;
  for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != fs::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::size_t k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

enum class TLoad { MainPage, Region, Country, Calculate };

// The atlas's longest lists, as positions in the page's lists.
struct TLongest {
  int Region = 0, Countries = 0;                   // the region with the longest country list
  int TownRegion = 0, TownCountry = 0, Towns = 0;  // the country with the longest town list
};
TLongest Longest;

TLongest FindLongest(const std::string& folder) {
  TLongest l;
  T_Towns atlas(folder);
  for (std::size_t r = 0; r < atlas.Regions.size(); ++r) {
    atlas.SelectRegion(static_cast<int>(r));
    if (static_cast<int>(atlas.Countries.size()) > l.Countries)
      l.Region = static_cast<int>(r), l.Countries = static_cast<int>(atlas.Countries.size());
    for (std::size_t c = 0; c < atlas.Countries.size(); ++c) {
      atlas.SelectCountry(static_cast<int>(c));
      if (static_cast<int>(atlas.Towns.size()) > l.Towns)
        l.TownRegion = static_cast<int>(r), l.TownCountry = static_cast<int>(c),
        l.Towns = static_cast<int>(atlas.Towns.size());
    }
  }
  return l;
}

// Each client's own source address is the one after the last phase's.
int NextSource = 0;
pid_t ServerPid = 0;

// CPU time the server process has used, user and system, in milliseconds.
double ServerCpuMs() {
  std::ifstream in("/proc/" + std::to_string(ServerPid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t p = text.rfind(')');
  if (p == std::string::npos) return 0;
  std::istringstream fields(text.substr(p + 2));
  std::string f;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::atoll(f.c_str());
    if (i == 15) stime = std::atoll(f.c_str());
  }
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Run(const char* title, int port, int clients, double seconds, TLoad load) {
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::atomic<long> failures{0}, unstarted{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  auto until = Clock::now() + std::chrono::duration<double>(seconds + 20);
  const int firstSource = NextSource;
  NextSource += clients;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      TSession s;
      if (!s.Start(port, LoopbackSource(1, firstSource + c)) || (load == TLoad::Calculate && !s.Pay()) ||
          (load == TLoad::Country && s.Post("formMain", "IWComboBox2=" + std::to_string(Longest.TownRegion) +
                                                            "&IW_Action=IWComboBox2") != 200)) {
        ++unstarted;
        ++ready;
        return;
      }
      ++ready;
      while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      while (Clock::now() < until) {
        auto t0 = Clock::now();
        bool ok = false;
        switch (load) {
          case TLoad::MainPage: ok = s.Get() == 200; break;
          case TLoad::Region:
            ok = s.Post("formMain", "IWComboBox2=" + std::to_string(Longest.Region) + "&IW_Action=IWComboBox2") ==
                 200;
            break;
          case TLoad::Country:
            ok = s.Post("formMain",
                        "IWComboBox3=" + std::to_string(Longest.TownCountry) + "&IW_Action=IWComboBox3") == 200;
            break;
          case TLoad::Calculate: ok = s.Calculate(); break;
        }
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!ok) ++failures;
        latencies[static_cast<std::size_t>(c)].push_back(ms);
      }
    });
  }
  // Sessions are opened (and paid) before the clock starts.
  while (ready < clients) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  until = Clock::now() + std::chrono::duration<double>(seconds);
  auto start = Clock::now();
  const double cpuBefore = ServerCpuMs();
  go = true;
  for (auto& t : threads) t.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpuMs = ServerCpuMs() - cpuBefore;
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  // The server's CPU time per request is steadier than the rate on a machine others share too.
  std::printf(
      "%-30s %3d clients: %8.1f requests/s  latency ms p50 %.2f  p90 %.2f  p99 %.2f  max %.2f  failures %ld"
      "  sessions not opened %ld  server CPU %.1f us/request\n",
      title, clients, static_cast<double>(all.size()) / elapsed, Percentile(all, 0.5), Percentile(all, 0.9),
      Percentile(all, 0.99), Percentile(all, 1.0), failures.load(), unstarted.load(),
      all.empty() ? 0.0 : cpuMs * 1000.0 / static_cast<double>(all.size()));
  std::fflush(stdout);
}

// Slow clients: each sends a request head one byte a second and never finishes it; one the server
// closes (or refuses) connects again.
class TSlowClients {
 public:
  TSlowClients(int port, int count) : FPort(port), FFds(static_cast<std::size_t>(count), -1) {
    if (count > 0) FThread = std::thread([this] { Loop(); });
  }
  ~TSlowClients() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
    for (int fd : FFds)
      if (fd >= 0) ::close(fd);
  }
  long Open() const { return FOpen; }
  long Reconnects() const { return FReconnects; }

 private:
  void Loop() {
    const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    std::vector<std::size_t> sent(FFds.size(), 0);
    while (!FStop) {
      long open = 0;
      for (std::size_t i = 0; i < FFds.size(); ++i) {
        int& fd = FFds[i];
        if (fd >= 0) {
          char buf[4096];
          ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
          const char byte = sent[i] < head.size() ? head[sent[i]] : 'a';
          if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN) ||
              (n < 0 && errno != ENOTCONN && ::send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
               errno != EAGAIN)) {
            ::close(fd);
            fd = -1;
          } else if (n > 0) {
            ::close(fd);  // answered (a refusal): connect again
            fd = -1;
          } else {
            ++sent[i];
          }
        }
        if (fd < 0) {
          fd = ConnectFrom(FPort, LoopbackSource(2, static_cast<int>(i) / 10), false);
          sent[i] = 0;
          ++FReconnects;
        }
        if (fd >= 0) ++open;
      }
      FOpen = open;
      for (int t = 0; t < 10 && !FStop; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  int FPort;
  std::vector<int> FFds;
  std::atomic<bool> FStop{false};
  std::atomic<long> FOpen{0}, FReconnects{0};
  std::thread FThread;
};

// A scratch data folder with the data files linked in (its own payments record) and a scratch
// report folder; removed at the end.
struct TScratch {
  fs::path Root = fs::temp_directory_path() / ("syn_web_load_" + std::to_string(::getpid()));
  void Link(const fs::path& data) {
    fs::remove_all(Root);
    fs::create_directories(Root / "data");
    fs::create_directories(Root / "reports");
    for (const auto& f : fs::directory_iterator(data))
      if (f.is_regular_file() && f.path().filename() != "Payments.htm")
        fs::create_symlink(f.path(), Root / "data" / f.path().filename());
  }
  ~TScratch() { fs::remove_all(Root); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: web_load <synastry-server> [--sessions N] [--seconds S] [--idle M] [--slow N] [server "
                 "flags...]\n";
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  int clients = 64, idle = 1000, slow = 0;
  std::string only;  // "main", "region", "country" or "calculate": that phase alone
  fs::path data = fs::path(SYN_SOURCE_DIR) / "data";
  double seconds = 5;
  TScratch scratch;
  // Each client presses "Calculate!" as fast as it is answered: the report bounds are set far
  // above that, so that they are checked on every report and never met.
  std::vector<std::string> serverArgs = {argv[1],
                                         "--port",
                                         "0",
                                         "--data",
                                         (scratch.Root / "data").string(),
                                         "--reports",
                                         (scratch.Root / "reports").string(),
                                         "--reports-per-session",
                                         "10000000",
                                         "--reports-per-minute",
                                         "10000000"};
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--sessions" && i + 1 < argc)
      clients = std::atoi(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc)
      seconds = std::atof(argv[++i]);
    else if (a == "--idle" && i + 1 < argc)
      idle = std::atoi(argv[++i]);
    else if (a == "--slow" && i + 1 < argc)
      slow = std::atoi(argv[++i]);
    else if (a == "--only" && i + 1 < argc)
      only = argv[++i];
    else if (a == "--data" && i + 1 < argc)
      data = argv[++i];
    else
      serverArgs.push_back(a);
  }

  scratch.Link(data);
  Longest = FindLongest((scratch.Root / "data").string());

  int out[2];
  if (pipe(out) != 0) return 1;
  const auto started = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    std::vector<char*> args;
    for (auto& s : serverArgs) args.push_back(s.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  std::string log;
  int port = 0;
  char buf[512];
  ssize_t n;
  while (port == 0 && (n = read(out[0], buf, sizeof buf)) > 0) {
    log.append(buf, static_cast<std::size_t>(n));
    std::smatch m;
    if (std::regex_search(log, m, std::regex("Listening on https?://127\\.0\\.0\\.1:(\\d+)/")))
      port = std::stoi(m[1]);
  }
  if (port == 0) {
    std::cerr << "the server did not start:\n" << log;
    return 1;
  }
  ServerPid = pid;
  std::printf("server pid %d on port %d after %.0f ms; resident memory at start %ld KiB\n", pid, port,
              std::chrono::duration<double, std::milli>(Clock::now() - started).count(), ResidentKiB(pid));
  std::printf("longest lists: %d countries (region %d), %d towns (region %d, country %d)\n", Longest.Countries,
              Longest.Region, Longest.Towns, Longest.TownRegion, Longest.TownCountry);
  {
    // The first page reads the atlas's index, which every later session shares.
    TSession first;
    const auto t0 = Clock::now();
    const bool ok = first.Start(port, LoopbackSource(3, 0));
    std::printf("first main page %s after %.1f ms\n", ok ? "served" : "FAILED",
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }

  {
    TSlowClients slowClients(port, slow);
    if (slow > 0) {
      std::this_thread::sleep_for(std::chrono::seconds(3));
      std::printf("%d slow clients started, %ld connected\n", slow, slowClients.Open());
    }
    if (only.empty() || only == "main")
      Run("main page (GET of the session)", port, clients, seconds, TLoad::MainPage);
    if (only.empty() || only == "region") Run("region chosen (POST, atlas)", port, clients, seconds, TLoad::Region);
    if (only.empty() || only == "country")
      Run("country chosen (POST, archive)", port, clients, seconds, TLoad::Country);
    if (only.empty() || only == "calculate")
      Run("Calculate! (POST, a report)", port, clients, seconds, TLoad::Calculate);
    if (slow > 0)
      std::printf("slow clients: %ld connected at the end, %ld connections made in all\n", slowClients.Open(),
                  slowClients.Reconnects());
  }

  long before = ResidentKiB(pid);
  std::vector<TSession> sessions(static_cast<std::size_t>(idle));
  int opened = 0;
  for (auto& s : sessions) {
    opened += s.Start(port, LoopbackSource(1, NextSource++)) ? 1 : 0;
    s.Connection.Close();
  }
  long after = ResidentKiB(pid);
  std::printf(
      "%d idle sessions opened (of %d): resident memory %ld -> %ld KiB, %.1f KiB per session; %ld open files\n",
      opened, idle, before, after, opened > 0 ? static_cast<double>(after - before) / opened : 0.0, OpenFiles(pid));

  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return 0;
}
