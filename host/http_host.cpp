/*
 * Serves HTTP or HTTPS through libmicrohttpd (MHD), running the handler on worker threads so that
 * a slow answer does not hold up polling. Access collects a request into a TExchange, suspends the
 * connection and queues a job; Work runs the handler and resumes the connection, and Access is
 * called again to send the answer. Notify keeps a TConnection for every open connection, and Reap
 * cuts the overdue ones. FJobLock guards the job queue, the in-flight count and the stop flags,
 * FConnectionLock the connection list and its timers; they are never held together.
 */
#include "host/http_host.h"

#include <arpa/inet.h>
#include <gnutls/gnutls.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/address_group.h"

namespace {

bool SameText(std::string_view a, std::string_view b) {
  // Besides being quick, this keeps b[i] in bounds in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// The last value of the header, and of a comma-separated list the last item; empty when absent.
std::string LastValue(const THeaders& headers, std::string_view name) {
  // Header names may repeat, and a proxy appends what it saw itself after what the client sent, so
  // only the last item is the proxy's own word: "a, b" followed by a second header "c" gives "c".
  const std::string* last = nullptr;
  for (const auto& [n, v] : headers)
    if (SameText(n, name)) last = &v;
  if (last == nullptr) return {};
  const std::size_t comma = last->rfind(',');
  return Trim(comma == std::string::npos ? std::string_view(*last) : std::string_view(*last).substr(comma + 1));
}

// The address as text; an IPv4 address written as IPv6 is given as IPv4.
std::string AddressText(const sockaddr* addr) {
  // Stays empty for a null address or another address family, so callers always get a string they
  // can compare.
  char text[INET6_ADDRSTRLEN] = "";
  if (addr == nullptr) return {};
  if (addr->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
  } else if (addr->sa_family == AF_INET6) {
    const in6_addr& a6 = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
    // A socket that takes both families reports IPv4 peers in this form; the IPv4 part is the last
    // 4 of the 16 bytes, hence the + 12.
    if (IN6_IS_ADDR_V4MAPPED(&a6))
      inet_ntop(AF_INET, a6.s6_addr + 12, text, sizeof text);
    else
      inet_ntop(AF_INET6, &a6, text, sizeof text);
  }
  return text;
}

bool IsAddress(const std::string& text) {
  // Only the return codes matter; the buffer is sized for the larger of the two families.
  unsigned char buf[sizeof(in6_addr)];
  return inet_pton(AF_INET, text.c_str(), buf) == 1 || inet_pton(AF_INET6, text.c_str(), buf) == 1;
}

// A numeric address as AddressText writes a peer's, so that the two compare; other text as it is.
std::string CanonicalAddress(const std::string& text) {
  // Going to binary and back removes differences of spelling, such as upper-case hex digits or
  // written-out zero groups in an IPv6 address.
  sockaddr_in6 a6{};
  sockaddr_in a4{};
  if (inet_pton(AF_INET, text.c_str(), &a4.sin_addr) == 1) {
    a4.sin_family = AF_INET;
    return AddressText(reinterpret_cast<const sockaddr*>(&a4));
  }
  if (inet_pton(AF_INET6, text.c_str(), &a6.sin6_addr) == 1) {
    a6.sin6_family = AF_INET6;
    return AddressText(reinterpret_cast<const sockaddr*>(&a6));
  }
  return text;
}

// The characters of a header name (a token).
bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool StartsWithText(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool HasHeader(const THeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameText(h.first, name); });
}

// Paths reach the handler as they were sent: nothing of the service needs them decoded.
std::size_t KeepEscapes(void*, MHD_Connection*, char* s) { return std::strlen(s); }

// Called once for each header line. Repeated names stay separate entries in the order received,
// which LastValue and LengthIsAmbiguous rely on; a missing value becomes an empty string.
MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
  static_cast<THeaders*>(cls)->emplace_back(key != nullptr ? key : "", value != nullptr ? value : "");
  return MHD_YES;
}

std::string Where(const std::string& listen, int port) {
  // The brackets keep the colons of an IPv6 address apart from the one before the port.
  return (listen.find(':') != std::string::npos ? "[" + listen + "]" : listen) + ":" + std::to_string(port);
}

}  // namespace

// One open connection, created and deleted by Notify. MHD carries the pointer as the socket
// context, through which Access and Completed find it again. The address fields are fixed before
// it is listed; Since, Answering and Cut change under FConnectionLock, because Reap reads them
// from its own thread.
struct THttpHost::TConnection {
  // Owned by MHD: this code only shuts it down and leaves the closing to the daemon. -1 when MHD
  // gave none, and then the connection cannot be cut.
  int Fd = -1;
  sockaddr_storage Peer{};
  socklen_t PeerLength = 0;
  std::string Address;
  std::string Client;        // AddressGroup of Address: what the per-client cap counts
  TClock::time_point Since;  // when the wait for the current request (or its answer) began
  bool Answering = false;    // the request is whole; its answer is being made or sent
  // The socket has been shut down, by Notify or by Reap, and is not to be cut again while MHD gets
  // round to closing it.
  bool Cut = false;
};

// One request and its answer, created by the first Access call and deleted by Completed. From the
// suspension of the connection until its resumption it belongs to a worker; otherwise to the
// polling thread. That handover is why the handler fills it without a lock.
struct THttpHost::TExchange {
  THostRequest Request;
  THostResponse Response;
  bool TooLarge = false;
  bool Dispatched = false;  // handed to a worker
  bool Done = false;        // the worker's answer is in Response
  bool Counted = false;     // no longer counted in FInFlight
  ~TExchange() {
    // Reached with an open file when the client went away before Queue could pass it to MHD; Queue
    // sets FileFd to -1, so a file that was passed on is not closed twice.
    if (Response.FileFd >= 0) ::close(Response.FileFd);
  }
};

THttpHost::THttpHost(THostSettings settings, THostHandler handler)
    : FSettings(std::move(settings)), FHandler(std::move(handler)) {}

// After a completed Stop, a second one finds no thread to join and no descriptor to close.
THttpHost::~THttpHost() { Stop(); }

std::string THttpHost::ClientAddressOf(const std::string& peer, const THeaders& headers,
                                       const std::string& trustedProxy) {
  // Anyone can send the forwarding header, so it counts only when the peer itself is the proxy.
  // The comparison is of text, which is why Start first rewrites TrustedProxy as AddressText
  // would.
  if (trustedProxy.empty() || peer != trustedProxy) return peer;
  const std::string forwarded = LastValue(headers, "X-Forwarded-For");
  // A missing or non-numeric value falls back to the proxy's own address, so arbitrary header text
  // does not become a client address.
  return IsAddress(forwarded) ? forwarded : peer;
}

// Goes by the socket's peer alone, since the cap is applied before any header has been read.
std::string THttpHost::ConnectionClient(const sockaddr* peer) { return AddressGroup(AddressText(peer)); }

std::string THttpHost::SchemeOf(const std::string& peer, const THeaders& headers, const std::string& trustedProxy,
                                bool tls) {
  if (!trustedProxy.empty() && peer == trustedProxy) {
    // Values other than the two known schemes are ignored, and the scheme then follows this host's
    // own connection.
    const std::string proto = LastValue(headers, "X-Forwarded-Proto");
    if (SameText(proto, "https")) return "https";
    if (SameText(proto, "http")) return "http";
  }
  return tls ? "https" : "http";
}

bool THttpHost::HasLooseHeaderName(const THeaders& headers) {
  for (const auto& [name, value] : headers) {
    // A header name must be a non-empty token, so a name with a blank before its colon is refused
    // here.
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) return true;
    // A name that merely begins like one of these is refused as well: "Content-Lengthy" has 15
    // characters against 14. The exact names pass in upper or lower case.
    for (std::string_view exact : {"Content-Length", "Transfer-Encoding"})
      if (StartsWithText(name, exact) && name.size() != exact.size()) return true;
  }
  return false;
}

void THttpHost::AddAnswerHeaders(THostResponse& r, bool tls) {
  // Nothing here is stored by a cache, sniffed into another type, framed by another site (a framed
  // page can be clicked through unseen), or told where it was linked from (addresses carry the
  // session and the report keys).
  static const std::pair<const char*, const char*> common[] = {
      {"Cache-Control", "no-store"},      {"X-Content-Type-Options", "nosniff"},
      {"X-Frame-Options", "DENY"},        {"Content-Security-Policy", "frame-ancestors 'none'"},
      {"Referrer-Policy", "no-referrer"},
  };
  // Added only when absent, so a handler can override any of them by setting the header itself.
  for (const auto& [name, value] : common)
    if (!HasHeader(r.Headers, name)) r.Headers.emplace_back(name, value);
  // Depends on this host's own TLS, not on the scheme a proxy reports. The age is in seconds, 365
  // days.
  if (tls && !HasHeader(r.Headers, "Strict-Transport-Security"))
    r.Headers.emplace_back("Strict-Transport-Security", "max-age=31536000");
  if ((!r.Body.empty() || r.FileFd >= 0) && !HasHeader(r.Headers, "Content-Type"))
    r.Headers.emplace_back("Content-Type", "text/plain; charset=windows-1251");
}

bool THttpHost::LengthIsAmbiguous(const THeaders& headers) {
  int lengths = 0;
  bool transfer = false;
  for (const auto& [name, value] : headers) {
    // A comma means several lengths in one line and counts as two, so "5, 5" is refused although
    // both agree, just as two separate headers are.
    if (SameText(name, "Content-Length")) lengths += value.find(',') == std::string::npos ? 1 : 2;
    if (SameText(name, "Transfer-Encoding")) transfer = true;
  }
  // A length next to a transfer encoding is refused too, as each gives its own end of the body.
  return lengths > 1 || (lengths > 0 && transfer);
}

// Start calls this only while no socket is open, so a caller may bind first and start later. On
// failure the descriptor is closed, FListenFd is left as it was and error holds the reason.
bool THttpHost::Listen(std::string& error) {
  const std::string where = Where(FSettings.Listen, FSettings.Port);
  addrinfo hints{};
  // Numeric only, so no name lookup can delay the start or choose an address.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(FSettings.Listen.c_str(), std::to_string(FSettings.Port).c_str(), &hints, &found) != 0 ||
      found == nullptr) {
    error = "cannot listen on " + where + ": not a numeric address";
    return false;
  }
  const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // errno is saved at once, because freeaddrinfo and close may change it before the message is
  // built.
  int problem = fd < 0 ? errno : 0;
  if (fd >= 0) {
    // Lets a restarted host take its port while old connections linger; on Linux it never lets
    // two sockets listen on one port (SO_REUSEPORT, which would, is not set).
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, FSettings.Backlog) != 0) problem = errno;
  }
  freeaddrinfo(found);
  if (problem != 0) {
    if (fd >= 0) ::close(fd);
    error =
        "cannot listen on " + where + ": " + (problem == EADDRINUSE ? "address in use" : std::strerror(problem));
    return false;
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  // Read back from the socket, since a configured port of 0 lets the system choose one.
  FPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                            : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  FListenFd = fd;
  return true;
}

void THttpHost::Log(void* cls, const char* format, va_list args) {
  auto* host = static_cast<THttpHost*>(cls);
  // Once it serves, its messages are about single clients (resets, bad requests): no news.
  if (host->FStarted) return;
  std::fputs("synastry-server: ", stderr);
  std::vfprintf(stderr, format, args);
}

// The order matters: the socket and the TLS settings are checked while there is nothing to undo,
// then the settings are completed, then the threads start, and the daemon comes last so that
// workers and reaper exist before the first connection.
bool THttpHost::Start(std::string& error) {
  if (FListenFd < 0 && !Listen(error)) return false;
  if (Tls() && MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
    error = "this HTTP library cannot speak TLS";
    return false;
  }
  if (Tls()) {
    // Checked here so that a refused string is named as such, not taken for a key that does not fit.
    gnutls_priority_t priorities = nullptr;
    const char* where = nullptr;
    const int refused = gnutls_priority_init(&priorities, FSettings.TlsPriorities.c_str(), &where);
    if (refused != GNUTLS_E_SUCCESS) {
      error = "cannot start the HTTPS server: the TLS priority string \"" + FSettings.TlsPriorities +
              "\" is refused" + (where != nullptr && *where != '\0' ? " at \"" + std::string(where) + "\"" : "") +
              " (" + gnutls_strerror(refused) + ")";
      return false;
    }
    gnutls_priority_deinit(priorities);
  }
  // Done before any thread runs, as the callbacks read the settings without a lock.
  FSettings.TrustedProxy = CanonicalAddress(FSettings.TrustedProxy);
  // MHD counts its idle timeout in whole seconds and takes 0 as no timeout, so milliseconds are
  // rounded up with a minimum of 1: 1500 gives 2499 / 1000 = 2.
  const unsigned idle =
      static_cast<unsigned>(std::max<long long>(1, (FSettings.RequestDeadline.count() + 999) / 1000));
  std::vector<MHD_OptionItem> options = {
      {MHD_OPTION_LISTEN_SOCKET, FListenFd, nullptr},
      {MHD_OPTION_CONNECTION_LIMIT, std::max(1, FSettings.MaxConnections), nullptr},
      {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(idle), nullptr},
      {MHD_OPTION_CONNECTION_MEMORY_LIMIT, 64 * 1024, nullptr},
      {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&THttpHost::Notify), this},
      {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&THttpHost::Completed), this},
      {MHD_OPTION_UNESCAPE_CALLBACK, reinterpret_cast<intptr_t>(&KeepEscapes), nullptr},
      {MHD_OPTION_STRICT_FOR_CLIENT, 1, nullptr},
      {MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1, nullptr},
  };
  // One polling thread is the daemon's own; a pool of one is refused with a warning.
  if (FSettings.PollThreads > 1) options.push_back({MHD_OPTION_THREAD_POOL_SIZE, FSettings.PollThreads, nullptr});
  if (Tls()) {
    // MHD gets pointers into FSettings rather than copies, so these strings must stay unchanged
    // while the daemon runs.
    options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(FSettings.TlsKey.c_str())});
    options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(FSettings.TlsCertificate.c_str())});
    options.push_back({MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char*>(FSettings.TlsPriorities.c_str())});
  }
  // MHD reads the array up to this entry, so further options have to be added above it.
  options.push_back({MHD_OPTION_END, 0, nullptr});

  // Access needs suspend and resume to be allowed; without that flag MHD does not support parking
  // a connection while a worker has its request.
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
  if (Tls()) flags |= MHD_USE_TLS;
  if (FSettings.Listen.find(':') != std::string::npos) flags |= MHD_USE_IPv6;

  for (int i = 0; i < std::max(1, FSettings.Workers); ++i) FWorkers.emplace_back([this] { Work(); });
  FReaper = std::thread([this] { Reap(); });
  // The logger must come first, or MHD's earliest messages go to its own.
  FDaemon =
      MHD_start_daemon(flags, 0, &THttpHost::Accept, this, &THttpHost::Access, this, MHD_OPTION_EXTERNAL_LOGGER,
                       &THttpHost::Log, this, MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
  if (FDaemon == nullptr) {
    error = Tls() ? "cannot start the HTTPS server (is the key the certificate's, both in PEM?)"
                  : "cannot start the HTTP server";
    // The workers and the reaper are already running and must be joined; with no daemon, Stop
    // skips the wait for requests.
    Stop();
    return false;
  }
  FStarted = true;
  return true;
}

// Ends in stages: new requests are refused, those in flight finish, the threads are joined, and
// only then does the daemon go. False means a handler was still busy at the deadline; nothing has
// been joined or released then, as its exchange is still in use.
bool THttpHost::Stop() {
  {
    std::lock_guard<std::mutex> lock(FJobLock);
    FDraining = true;
  }
  if (FDaemon != nullptr) {
    // Stops accepting but keeps the open connections going. It also hands the listening socket
    // back to this object, which is why it is closed here at the end.
    MHD_quiesce_daemon(FDaemon);
    // The requests at the workers finish, and their connections are resumed: a daemon must not be
    // stopped with a connection suspended. A handler that does not come back keeps its worker, and
    // the stop goes no further: the process ends around it.
    std::unique_lock<std::mutex> lock(FJobLock);
    // The shorter of the two: with a StopDeadline of 30 s and an AnswerDeadline of 10 s the wait
    // is at most 15 s.
    const auto wait = std::min<std::chrono::milliseconds>(FSettings.StopDeadline,
                                                          FSettings.AnswerDeadline + std::chrono::seconds(5));
    if (!FDrainSignal.wait_for(lock, wait, [this] { return FInFlight == 0; })) return false;
  }
  {
    std::lock_guard<std::mutex> lock(FJobLock);
    // Set under the lock, so that a thread which has just tested the flag but is not yet waiting
    // cannot miss the notification that follows.
    FStopping = true;
  }
  FJobSignal.notify_all();
  FReaperSignal.notify_all();
  for (auto& t : FWorkers) t.join();
  FWorkers.clear();
  if (FReaper.joinable()) FReaper.join();
  if (FDaemon != nullptr) MHD_stop_daemon(FDaemon);
  FDaemon = nullptr;
  if (FListenFd >= 0) ::close(FListenFd);
  FListenFd = -1;
  return true;
}

// MHD asks here before it takes a connection; MHD_NO drops it. Nothing is counted yet, that
// happens in Notify. The trusted proxy is exempt because many clients arrive through its one
// address.
MHD_Result THttpHost::Accept(void* cls, const sockaddr* addr, socklen_t) {
  auto* host = static_cast<THttpHost*>(cls);
  if (AddressText(addr) == host->FSettings.TrustedProxy || host->FSettings.ConnectionsPerAddress <= 0)
    return MHD_YES;
  const std::string client = ConnectionClient(addr);
  std::lock_guard<std::mutex> lock(host->FConnectionLock);
  auto it = host->FPerAddress.find(client);
  // With a cap of 5, the fifth connection finds 4 counted and passes, the sixth finds 5 and is
  // refused.
  return it != host->FPerAddress.end() && it->second >= host->FSettings.ConnectionsPerAddress ? MHD_NO : MHD_YES;
}

void THttpHost::Notify(void* cls, MHD_Connection* c, void** context, MHD_ConnectionNotificationCode what) {
  auto* host = static_cast<THttpHost*>(cls);
  if (what == MHD_CONNECTION_NOTIFY_STARTED) {
    auto* conn = new TConnection;
    const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
    const MHD_ConnectionInfo* peer = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    conn->Fd = fd != nullptr ? fd->connect_fd : -1;
    if (peer != nullptr && peer->client_addr != nullptr) {
      // The length of the actual address type, so that Reap can compare exactly these bytes with
      // what getpeername returns.
      conn->PeerLength = peer->client_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
      std::memcpy(&conn->Peer, peer->client_addr, conn->PeerLength);
      conn->Address = AddressText(peer->client_addr);
      conn->Client = ConnectionClient(peer->client_addr);
    }
    conn->Since = TClock::now();
    *context = conn;
    std::lock_guard<std::mutex> lock(host->FConnectionLock);
    host->FConnections.push_back(conn);
    // Every listed connection is counted, the proxy's too, so that the decrement on closing always
    // has its match.
    const int count = ++host->FPerAddress[conn->Client];
    // Accept lets a few more through when clients of one address connect at the same instant.
    if (count > host->FSettings.ConnectionsPerAddress && host->FSettings.ConnectionsPerAddress > 0 &&
        conn->Address != host->FSettings.TrustedProxy && conn->Fd >= 0) {
      // Shut down, not closed: MHD still owns the descriptor, notices the end and reports the
      // closing through this same callback.
      conn->Cut = true;
      ::shutdown(conn->Fd, SHUT_RDWR);
    }
  } else if (what == MHD_CONNECTION_NOTIFY_CLOSED) {
    auto* conn = static_cast<TConnection*>(*context);
    if (conn == nullptr) return;
    {
      std::lock_guard<std::mutex> lock(host->FConnectionLock);
      // Unlisted under the lock before it is deleted, so Reap never meets a freed connection.
      std::erase(host->FConnections, conn);
      auto it = host->FPerAddress.find(conn->Client);
      // Entries that fall to zero are removed, or the map would keep one for every client ever
      // seen.
      if (it != host->FPerAddress.end() && --it->second <= 0) host->FPerAddress.erase(it);
    }
    delete conn;
    *context = nullptr;
  }
}

// Enforces total time limits, which MHD's idle timeout does not: a client sending one byte now and
// then keeps resetting that timeout, but not Since. The list is checked about every 200 ms, so a
// cut can come that much late.
void THttpHost::Reap() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(FJobLock);
      if (FReaperSignal.wait_for(lock, std::chrono::milliseconds(200), [this] { return FStopping; })) return;
    }
    const auto now = TClock::now();
    std::lock_guard<std::mutex> lock(FConnectionLock);
    for (TConnection* conn : FConnections) {
      if (conn->Cut || conn->Fd < 0) continue;
      // An answer's limit covers its wait in the queue, the handler and the sending. Cutting the
      // socket does not interrupt a handler, which runs on to its end.
      const auto limit = conn->Answering ? FSettings.AnswerDeadline : FSettings.RequestDeadline;
      if (now - conn->Since <= limit) continue;
      conn->Cut = true;
      // Still the same peer on this descriptor (it cannot have been closed and reused while the
      // connection is listed, but a check costs nothing).
      sockaddr_storage peer{};
      socklen_t length = sizeof peer;
      if (::getpeername(conn->Fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && length == conn->PeerLength &&
          std::memcmp(&peer, &conn->Peer, length) == 0)
        ::shutdown(conn->Fd, SHUT_RDWR);
    }
  }
}

// Takes over r.FileFd whether or not it succeeds. MHD_NO makes the daemon drop the connection;
// with close set, the connection ends after this answer.
MHD_Result THttpHost::Queue(MHD_Connection* c, THostResponse& r, bool close) {
  AddAnswerHeaders(r, Tls());
  MHD_Response* response = nullptr;
  if (r.FileFd >= 0) {
    // On success MHD closes the file when the response is destroyed; on failure that is left to
    // this code.
    response = MHD_create_response_from_fd(r.FileSize, r.FileFd);
    if (response == nullptr) ::close(r.FileFd);
    r.FileFd = -1;  // the response owns it now
  } else {
    // Copied because the body may belong to a local response in Access that is gone before MHD has
    // sent it.
    response = MHD_create_response_from_buffer(r.Body.size(), r.Body.data(), MHD_RESPMEM_MUST_COPY);
  }
  if (response == nullptr) return MHD_NO;
  // The three names skipped below concern message framing, which MHD writes itself; a handler's
  // own values could contradict it.
  for (const auto& [name, value] : r.Headers)
    if (!SameText(name, "Content-Length") && !SameText(name, "Connection") && !SameText(name, "Transfer-Encoding"))
      MHD_add_response_header(response, name.c_str(), value.c_str());
  if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  const MHD_Result ok = MHD_queue_response(c, static_cast<unsigned>(r.Status), response);
  // Releases only this function's reference; a queued response lives until MHD has finished with
  // it.
  MHD_destroy_response(response);
  return ok;
}

static THostResponse Plain(int status, const char* text) {
  THostResponse r;
  r.Status = status;
  r.Headers = {{"Content-Type", "text/plain; charset=windows-1251"}};
  r.Body = text;
  return r;
}

// MHD calls this several times for one request: first with the headers alone, then for each piece
// of the body, then with no data at the end, and once more after a worker has resumed the
// connection. The order of the tests below tells these calls apart.
MHD_Result THttpHost::Access(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                             const char* upload, std::size_t* uploadSize, void** exchange) {
  auto* host = static_cast<THttpHost*>(cls);
  auto* ex = static_cast<TExchange*>(*exchange);
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  auto* conn = info != nullptr ? static_cast<TConnection*>(info->socket_context) : nullptr;

  // This call precedes the body, so a refusal here ends the connection without reading what
  // follows.
  if (ex == nullptr) {
    ex = new TExchange;
    *exchange = ex;
    THostRequest& q = ex->Request;
    q.Method = method != nullptr ? method : "";
    q.Path = url != nullptr ? url : "";
    MHD_get_connection_values(c, MHD_HEADER_KIND, &CollectHeader, &q.Headers);
    const std::string peer = conn != nullptr ? conn->Address : std::string();
    q.ClientAddress = ClientAddressOf(peer, q.Headers, host->FSettings.TrustedProxy);
    q.Scheme = SchemeOf(peer, q.Headers, host->FSettings.TrustedProxy, host->Tls());
    // Two readings of where the body ends, or of which header a line is, are how requests are
    // smuggled past a proxy.
    if (HasLooseHeaderName(q.Headers)) {
      THostResponse bad = Plain(400, "The request has a malformed header name.");
      return host->Queue(c, bad, true);
    }
    if (LengthIsAmbiguous(q.Headers)) {
      THostResponse bad = Plain(400, "The request's length is ambiguous.");
      return host->Queue(c, bad, true);
    }
    const std::string length = LastValue(q.Headers, "Content-Length");
    const bool digits =
        !length.empty() && std::all_of(length.begin(), length.end(), [](char d) { return d >= '0' && d <= '9'; });
    // Refuses a declared excess early. The limit of 12 digits also keeps stoull within range; a
    // body with no usable length is caught by the running total below.
    if (digits && (length.size() > 12 || std::stoull(length) > host->FSettings.MaxBody)) {
      THostResponse large = Plain(413, "The request is too large.");
      return host->Queue(c, large, true);
    }
    return MHD_YES;
  }
  // The call after a worker's resumption. The request stops counting as in flight here, with its
  // connection no longer suspended, which is what Stop waits for.
  if (ex->Done) {
    {
      std::lock_guard<std::mutex> lock(host->FJobLock);
      if (!ex->Counted) --host->FInFlight;
      ex->Counted = true;
    }
    host->FDrainSignal.notify_all();
    return host->Queue(c, ex->Response, false);
  }
  if (*uploadSize > 0) {
    // The sum is tested before appending: with MaxBody 1000 and 900 bytes held, a piece of 200
    // marks the request too large. Later pieces are then read and dropped, and the 413 follows at
    // the end.
    if (!ex->TooLarge && ex->Request.Body.size() + *uploadSize <= host->FSettings.MaxBody) {
      ex->Request.Body.append(upload, *uploadSize);
    } else {
      ex->TooLarge = true;
      ex->Request.Body.clear();
    }
    *uploadSize = 0;
    return MHD_YES;
  }
  // Already queued for a worker; going on would dispatch the same exchange a second time.
  if (ex->Dispatched) return MHD_YES;
  if (ex->TooLarge) {
    THostResponse large = Plain(413, "The request is too large.");
    return host->Queue(c, large, true);
  }
  // The wait for the request ends and the one for its answer begins, before the job can be picked
  // up.
  if (conn != nullptr) {
    std::lock_guard<std::mutex> lock(host->FConnectionLock);
    conn->Answering = true;
    conn->Since = TClock::now();
  }
  {
    std::lock_guard<std::mutex> lock(host->FJobLock);
    // Tested under the same lock as the increment, so Stop cannot see zero requests in flight and
    // then have one slip in behind it.
    if (!host->FDraining) {
      ex->Dispatched = true;
      ++host->FInFlight;
      // Suspended before a worker can resume it.
      MHD_suspend_connection(c);
      host->FJobs.emplace_back(c, ex);
    }
  }
  if (!ex->Dispatched) {
    THostResponse busy = Plain(503, "The service is stopping.");
    return host->Queue(c, busy, true);
  }
  host->FJobSignal.notify_one();
  return MHD_YES;
}

// MHD calls this when a request ends, whether it was answered or broken off, so the exchange is
// released here in both cases.
void THttpHost::Completed(void* cls, MHD_Connection* c, void** exchange, MHD_RequestTerminationCode) {
  auto* host = static_cast<THttpHost*>(cls);
  auto* ex = static_cast<TExchange*>(*exchange);
  if (ex != nullptr) {
    {
      std::lock_guard<std::mutex> lock(host->FJobLock);
      // Dispatched but not yet uncounted means the request ended before Access saw the finished
      // answer. Without this step Stop would wait for it until its deadline.
      if (ex->Dispatched && !ex->Counted) --host->FInFlight;
    }
    host->FDrainSignal.notify_all();
    delete ex;
    *exchange = nullptr;
  }
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (auto* conn = info != nullptr ? static_cast<TConnection*>(info->socket_context) : nullptr) {
    // The wait for the next request on a kept-alive connection starts now.
    std::lock_guard<std::mutex> lock(host->FConnectionLock);
    conn->Answering = false;
    conn->Since = TClock::now();
  }
}

void THttpHost::Work() {
  for (;;) {
    std::pair<MHD_Connection*, TExchange*> job;
    {
      std::unique_lock<std::mutex> lock(FJobLock);
      // The condition covers wake-ups without a job and a notification sent before the wait began.
      FJobSignal.wait(lock, [this] { return FStopping || !FJobs.empty(); });
      // An empty queue here means the host is stopping; jobs still queued at that point are worked
      // off first.
      if (FJobs.empty()) return;
      job = FJobs.front();
      FJobs.pop_front();
    }
    TExchange& ex = *job.second;
    // An exception leaving the thread function would end the whole process, so anything the
    // handler throws becomes a 500 for this one client.
    try {
      FHandler(ex.Request, ex.Response);
    } catch (...) {
      ex.Response = Plain(500, "The service could not answer.");
    }
    // Must precede the resumption, as Access looks at Done to recognise a finished request. After
    // resuming, the exchange must not be touched: a polling thread may already have sent the
    // answer and deleted it.
    ex.Done = true;
    MHD_resume_connection(job.first);
  }
}
