// The host's HTTP server: an event-driven server (libmicrohttpd on epoll) that reads requests on a few
// polling threads and hands each whole request to a pool of worker threads, so that a slow or idle
// connection costs a socket and a little memory, never a worker.
//
// Limits, each an explicit setting:
// - a deadline for a whole request: its head and body must arrive within RequestDeadline of the
//   connection's start or of the last answer on it (slow or idle clients are cut off then), and its
//   answer must be sent within AnswerDeadline of its arrival;
// - open connections in all (MaxConnections) and per client (ConnectionsPerAddress, counted by
//   AddressGroup, so an IPv6 /64 is one client; the trusted proxy, which carries many visitors, is
//   exempt); a listen backlog of Backlog;
// - a request body of at most MaxBody bytes (413); a request whose length is ambiguous (two
//   Content-Length headers, or one with Transfer-Encoding) or that has a header name the library
//   read loosely (see HasLooseHeaderName) is refused with 400 and its connection closed;
// - a stop waits at most StopDeadline for the requests at the workers.
// Every answer made here or by the handler carries the security headers (and, over TLS,
// Strict-Transport-Security), and a Content-Type when it has a body; the library's own refusals of
// malformed requests (400, 431) are its own and carry only what it gives them.
// The listening socket is the server's alone (no SO_REUSEPORT): a port another process holds is an
// error "cannot listen on ADDR:PORT: address in use". With a certificate and key (PEM) it speaks
// HTTPS only: TLS 1.2 and 1.3, with forward-secret key exchanges only (TlsPriorities).
#pragma once

#include <microhttpd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct THostSettings {
  std::string Listen = "127.0.0.1";  // a numeric IPv4 or IPv6 address
  int Port = 8080;                   // 0: a free port
  int Backlog = 1024;
  int Workers = 64;
  int PollThreads = 4;
  int MaxConnections = 10000;
  int ConnectionsPerAddress = 32;
  std::chrono::milliseconds RequestDeadline{10000};
  std::chrono::milliseconds AnswerDeadline{60000};
  std::chrono::milliseconds StopDeadline{5000};
  std::size_t MaxBody = 256 * 1024;
  // A proxy whose forwarding headers (X-Forwarded-For, X-Forwarded-Proto) are believed; empty: none.
  std::string TrustedProxy;
  // PEM texts; both given: HTTPS.
  std::string TlsCertificate, TlsKey;
  // The GnuTLS priority string of the HTTPS server: the versions and suites it offers.
  std::string TlsPriorities = DefaultTlsPriorities;
  static constexpr const char* DefaultTlsPriorities = "PFS:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2";
};

using THeaders = std::vector<std::pair<std::string, std::string>>;

struct THostRequest {
  std::string Method;
  std::string Path;  // as sent, without the query; not decoded
  THeaders Headers;
  std::string Body;
  std::string ClientAddress;  // the peer's address, or the trusted proxy's client
  std::string Scheme;         // "http" or "https"
};

struct THostResponse {
  int Status = 500;
  THeaders Headers;
  std::string Body;
  // A file to send instead of the body (the server closes it); -1: none.
  int FileFd = -1;
  std::size_t FileSize = 0;
};

// Answers one request; runs on a worker thread.
using THostHandler = std::function<void(const THostRequest&, THostResponse&)>;

class THttpHost {
 public:
  THttpHost(THostSettings settings, THostHandler handler);
  ~THttpHost();
  THttpHost(const THttpHost&) = delete;
  THttpHost& operator=(const THttpHost&) = delete;

  // Takes the listening socket; false with the reason in `error` ("cannot listen on ADDR:PORT: ...").
  bool Listen(std::string& error);
  // Serves on the socket taken by Listen; false with the reason in `error`.
  bool Start(std::string& error);
  // Stops accepting, lets the requests at the workers finish, then closes every connection. False
  // when a request still runs at a worker after StopDeadline: nothing more is stopped then (a
  // worker cannot be taken back from the handler); a later call tries again, and the caller that
  // gives up must end the process without destroying the host.
  bool Stop();
  int Port() const { return FPort; }
  bool Tls() const { return !FSettings.TlsCertificate.empty(); }

  // The client a request is from: the trusted proxy's last forwarded address when the peer is that
  // proxy and the address reads, else the peer.
  static std::string ClientAddressOf(const std::string& peer, const THeaders& headers,
                                     const std::string& trustedProxy);
  // The client a connection counts under in the per-client cap: AddressGroup of the peer's address.
  static std::string ConnectionClient(const sockaddr* peer);
  // "https" or "http": the trusted proxy's forwarded scheme, else the connection's own.
  static std::string SchemeOf(const std::string& peer, const THeaders& headers, const std::string& trustedProxy,
                              bool tls);
  // Two Content-Length headers (or one listing two values), or Content-Length with Transfer-Encoding.
  static bool LengthIsAmbiguous(const THeaders& headers);
  // A header name with a byte that is no token character (a blank or tab before the colon, a folded
  // line that carried a colon), or one that begins with Content-Length or Transfer-Encoding without
  // being that name (the library glues a folded line onto the name): another reader takes such a
  // header for the one it resembles.
  static bool HasLooseHeaderName(const THeaders& headers);
  // The headers every answer carries unless it has its own: the security headers, Cache-Control
  // no-store, Strict-Transport-Security over TLS, and a plain-text Content-Type for a body.
  static void AddAnswerHeaders(THostResponse& response, bool tls);

 private:
  using TClock = std::chrono::steady_clock;
  struct TConnection;
  struct TExchange;

  static MHD_Result Accept(void* cls, const sockaddr* addr, socklen_t length);
  static MHD_Result Access(void* cls, MHD_Connection* c, const char* url, const char* method, const char* version,
                           const char* upload, std::size_t* uploadSize, void** exchange);
  static void Completed(void* cls, MHD_Connection* c, void** exchange, MHD_RequestTerminationCode why);
  static void Notify(void* cls, MHD_Connection* c, void** context, MHD_ConnectionNotificationCode what);
  static void Log(void* cls, const char* format, va_list args);
  MHD_Result Queue(MHD_Connection* c, THostResponse& r, bool close);
  void Work();
  void Reap();

  THostSettings FSettings;
  THostHandler FHandler;
  int FListenFd = -1;
  int FPort = 0;
  MHD_Daemon* FDaemon = nullptr;
  std::atomic<bool> FStarted{false};  // MHD's messages go to stderr only while it starts

  std::mutex FConnectionLock;  // the connections and their counts per client
  std::unordered_map<std::string, int> FPerAddress;
  std::vector<TConnection*> FConnections;

  std::mutex FJobLock;
  std::condition_variable FJobSignal;     // a job for the workers, or the stop
  std::condition_variable FDrainSignal;   // FInFlight went down
  std::condition_variable FReaperSignal;  // the stop
  std::deque<std::pair<MHD_Connection*, TExchange*>> FJobs;
  std::size_t FInFlight = 0;  // handed to the workers and not yet resumed; under FJobLock
  bool FDraining = false;     // under FJobLock
  bool FStopping = false;     // under FJobLock
  std::vector<std::thread> FWorkers;
  std::thread FReaper;
};
