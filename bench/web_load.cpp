// Load program for the web service, run by hand:
//   build/bench/web_load build/apps/synastry-server [--sessions 64] [--seconds 5] [--idle 1000]
// Starts the server on a free loopback port, then
//  1. main page: each of N concurrent clients opens its own session and renders its main page over
//     and over on one kept-alive connection; prints requests per second and latency percentiles;
//  2. picker: the same with a region choice posted each time (an atlas look-up per request);
//  3. idle sessions: opens M more sessions and prints the server's resident memory before/after.
// Not a Google Benchmark: the figures come from the server process, not from this one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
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
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TConnection {
  int Port = 0;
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
    Fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(Port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ::connect(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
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
      Close();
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
  bool Start(int port) {
    Connection.Port = port;
    std::string head, body;
    if (Connection.Request("GET", "/", "", head, body) != 302) return false;
    std::smatch m;
    if (!std::regex_search(head, m, std::regex("Location: /([0-9a-f]{32})/"))) return false;
    Id = m[1];
    return Get() == 200;
  }
  int Get() {
    std::string head, body;
    int status = Connection.Request("GET", "/" + Id + "/", "", head, body);
    Remember(body);
    return status;
  }
  int Post(const std::string& fields) {
    std::string head, body;
    int status = Connection.Request("POST", "/" + Id + "/EXEC", "IW_FormName=formMain&IW_TrackID=" + Track + "&" + fields,
                                    head, body);
    Remember(body);
    return status;
  }
  void Remember(const std::string& body) {
    std::size_t p = body.find("name=\"IW_TrackID\" value=\"");
    if (p != std::string::npos) {
      p += 25;
      Track = body.substr(p, body.find('"', p) - p);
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
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::size_t k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

void Run(const char* title, int port, int clients, double seconds, bool pickRegion) {
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::atomic<long> failures{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  auto until = Clock::now() + std::chrono::duration<double>(seconds + 0.5);
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      TSession s;
      if (!s.Start(port)) {
        ++failures;
        return;
      }
      while (!go) std::this_thread::yield();
      int region = 0;
      while (Clock::now() < until) {
        auto t0 = Clock::now();
        int status = pickRegion ? s.Post("IWComboBox2=" + std::to_string(region++ % 5) + "&IW_Action=IWComboBox2")
                                : s.Get();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (status != 200) ++failures;
        latencies[static_cast<std::size_t>(c)].push_back(ms);
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  until = Clock::now() + std::chrono::duration<double>(seconds);
  auto start = Clock::now();
  go = true;
  for (auto& t : threads) t.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::printf("%-34s %3d sessions: %9.0f requests/s   latency ms p50 %.2f  p90 %.2f  p99 %.2f  max %.2f  failures %ld\n",
              title, clients, static_cast<double>(all.size()) / elapsed, Percentile(all, 0.5), Percentile(all, 0.9),
              Percentile(all, 0.99), Percentile(all, 1.0), failures.load());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: web_load <synastry-server> [--sessions N] [--seconds S] [--idle M] [server flags...]\n";
    return 2;
  }
  int clients = 64, idle = 1000;
  double seconds = 5;
  std::vector<std::string> serverArgs = {argv[1], "--port", "0"};
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--sessions" && i + 1 < argc) clients = std::atoi(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (a == "--idle" && i + 1 < argc) idle = std::atoi(argv[++i]);
    else serverArgs.push_back(a);
  }

  int out[2];
  if (pipe(out) != 0) return 1;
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
    if (std::regex_search(log, m, std::regex("Listening on http://127\\.0\\.0\\.1:(\\d+)/"))) port = std::stoi(m[1]);
  }
  if (port == 0) {
    std::cerr << "the server did not start:\n" << log;
    return 1;
  }
  std::printf("server pid %d on port %d; resident memory at start %ld KiB\n", pid, port, ResidentKiB(pid));

  Run("main page (GET of the session)", port, clients, seconds, false);
  Run("region chosen (POST, atlas)", port, clients, seconds, true);

  long before = ResidentKiB(pid);
  std::vector<TSession> sessions(static_cast<std::size_t>(idle));
  int opened = 0;
  for (auto& s : sessions) {
    opened += s.Start(port) ? 1 : 0;
    s.Connection.Close();
  }
  long after = ResidentKiB(pid);
  std::printf("%d idle sessions opened (of %d): resident memory %ld -> %ld KiB, %.1f KiB per session; %ld open files\n",
              opened, idle, before, after, opened > 0 ? static_cast<double>(after - before) / opened : 0.0,
              OpenFiles(pid));

  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return 0;
}
