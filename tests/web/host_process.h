// The host program as the tests meet it: started on a free loopback port with a data folder of its
// own (the shipped files linked in, so that the payments record stays out of the clone) and a report
// folder, stopped with SIGTERM like an operator does; and raw HTTP (or HTTPS) exchanges with it, from
// any loopback source address, that send the bytes as they are.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/web/page_client.h"
#include "tests/web/test_files.h"

#ifdef SYN_HOST_PROGRAM

class THost {
 public:
  // inChild runs in the host's process just before the program starts (limits, mounts).
  THost(const std::filesystem::path& data, const std::filesystem::path& reports,
        const std::vector<std::string>& extra = {}, int port = 0, const std::function<void()>& inChild = {}) {
    std::vector<std::string> args = {SYN_HOST_PROGRAM, "--port",    std::to_string(port),
                                     "--listen",       "127.0.0.1", "--data",
                                     data.string(),    "--reports", reports.string(),
                                     "--threads",      "16"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      if (inChild) inChild();
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    FOut = out[0];
    const std::regex listening("Listening on (https?)://127\\.0\\.0\\.1:(\\d+)/");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::smatch m;
    while (!std::regex_search(FOutput, m, listening) && std::chrono::steady_clock::now() < deadline)
      if (!Drain(200)) break;
    if (std::regex_search(FOutput, m, listening)) {
      Tls = m[1] == "https";
      Port = std::stoi(m[2]);
    }
  }
  ~THost() {
    if (FPid > 0) Stop();
    if (FOut >= 0) ::close(FOut);
  }
  // Exit status after SIGTERM (or of a host that ended by itself); what it wrote is in Output().
  int Stop() {
    if (FPid <= 0) return FStatus;
    int status = 0;
    if (::waitpid(FPid, &status, WNOHANG) == 0) {
      ::kill(FPid, SIGTERM);
      ::waitpid(FPid, &status, 0);
    }
    FPid = -1;
    while (Drain(0)) {
    }
    FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return FStatus;
  }
  const std::string& Output() const { return FOutput; }
  pid_t Pid() const { return FPid; }
  int Port = 0;
  bool Tls = false;

 private:
  bool Drain(int waitMs) {
    pollfd p{FOut, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return waitMs > 0;
    char buf[4096];
    const ssize_t n = ::read(FOut, buf, sizeof buf);
    if (n <= 0) return false;
    FOutput.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  pid_t FPid = -1;
  int FOut = -1;
  int FStatus = -1;
  std::string FOutput;
};

// A data folder with the shipped files linked in and an empty report folder, under root.
inline void MakeHostFolders(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "data");
  fs::create_directories(root / "reports");
  for (const auto& f : fs::directory_iterator(fs::path(SYN_SOURCE_DIR) / "data"))
    if (f.is_regular_file() && f.path().filename() != "Payments.htm")
      fs::create_symlink(f.path(), root / "data" / f.path().filename());
}

// A TCP connection to the host's loopback port from the given loopback source address; -1 when
// the kernel refuses it.
inline int ConnectFrom(int port, const char* source = "127.0.0.1", int timeoutSeconds = 10) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval tv{timeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the host has closed the connection (an end of file or a reset), waiting up to waitMs.
inline bool ClosedByHost(int fd, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, waitMs) <= 0) return false;
  char buf[4096];
  const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

struct THttpAnswer {
  int Status = -1;
  std::string Head, Body;
  bool Has(const std::string& header) const { return Head.find("\r\n" + header + "\r\n") != std::string::npos; }
};

// One connection, plain or TLS (any certificate taken: the tests make their own).
class TWire {
 public:
  TWire(int port, bool tls, const char* source = "127.0.0.1") : FFd(ConnectFrom(port, source)) {
    if (FFd < 0 || !tls) return;
    FContext = SSL_CTX_new(TLS_client_method());
    FSsl = SSL_new(FContext);
    SSL_set_fd(FSsl, FFd);
    if (SSL_connect(FSsl) != 1) {
      SSL_free(FSsl);
      FSsl = nullptr;
      ::close(FFd);
      FFd = -1;
    }
  }
  ~TWire() {
    if (FSsl != nullptr) {
      SSL_shutdown(FSsl);
      SSL_free(FSsl);
    }
    if (FContext != nullptr) SSL_CTX_free(FContext);
    if (FFd >= 0) ::close(FFd);
  }
  bool Ok() const { return FFd >= 0; }
  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const long n = FSsl != nullptr ? SSL_write(FSsl, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                                     : ::send(FFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  long Receive(char* buf, std::size_t size) {
    return FSsl != nullptr ? SSL_read(FSsl, buf, static_cast<int>(size)) : ::recv(FFd, buf, size, 0);
  }

 private:
  int FFd;
  SSL_CTX* FContext = nullptr;
  SSL* FSsl = nullptr;
};

// Sends the bytes as they are (no client tidies the path) and reads the answer to its end.
inline THttpAnswer Exchange(int port, const std::string& bytes, bool tls = false,
                            const char* source = "127.0.0.1") {
  THttpAnswer a;
  TWire wire(port, tls, source);
  std::string raw;
  if (wire.Ok() && wire.Send(bytes)) {
    // To the end of the body its length announces (the host may keep the connection open), else to EOF.
    const std::regex length("\r\nContent-Length: (\\d+)\r\n", std::regex::icase);
    char buf[65536];
    for (long n; (n = wire.Receive(buf, sizeof buf)) > 0;) {
      raw.append(buf, static_cast<std::size_t>(n));
      const std::size_t end = raw.find("\r\n\r\n");
      std::smatch m;
      const std::string head = end == std::string::npos ? std::string() : raw.substr(0, end + 2);
      if (std::regex_search(head, m, length) && raw.size() >= end + 4 + std::stoul(m[1])) break;
    }
  }
  const std::size_t end = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return a;
  a.Status = std::atoi(raw.c_str() + 9);
  a.Head = raw.substr(0, end);
  a.Body = raw.substr(end + 4);
  return a;
}

inline std::string RequestBytes(const std::string& method, const std::string& path, const std::string& body = {},
                                const std::string& headers = {}, const std::string& host = "127.0.0.1") {
  std::string r = method + " " + path + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n" + headers;
  if (!body.empty() || method == "POST")
    r += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n";
  return r + "\r\n" + body;
}

inline THttpAnswer Ask(int port, const std::string& method, const std::string& path, const std::string& body = {},
                       const std::string& headers = {}) {
  return Exchange(port, RequestBytes(method, path, body, headers));
}

// The page client's requests over HTTP (or HTTPS) to the host, with the given Host header, from the
// given loopback source address.
inline TPageClient::TSend OverHttp(int port, bool tls = false, const std::string& host = "127.0.0.1",
                                   const char* source = "127.0.0.1") {
  return [port, tls, host, source](const TIWRequest& r) {
    THttpAnswer a = Exchange(port, RequestBytes(r.Method, r.Path, r.Body, {}, host), tls, source);
    TIWResponse out;
    out.Status = a.Status;
    const std::regex header("\r\n([^:\r\n]+): ([^\r\n]*)");
    for (auto it = std::sregex_iterator(a.Head.begin(), a.Head.end(), header); it != std::sregex_iterator(); ++it)
      out.Headers.emplace_back((*it)[1], (*it)[2]);
    out.Body = std::move(a.Body);
    return out;
  };
}

#endif
