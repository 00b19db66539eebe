// The toolkit's run-time: the server controller's settings, the session list with its timeout
// thread, and the answer to every request. Requests of one session run one at a time; requests
// of different sessions run in parallel on the caller's threads. Sessions are bounded per client
// (AddressGroup of the request's address): a client opens at most NewSessionsPerMinute a minute,
// and holds at most SessionsPerClient at once (its next one takes the place of its own least
// recently used). At most MaxSessions live at once: when they are all taken, a new visitor takes
// the place of the least recently used session of the client that holds the most, so that a few
// clients cannot hold the service full. A session with a request in flight, or one the controller
// keeps (a paid one), is never given up. Where none can be, and beyond the rate, a visitor gets
// the plain busy page (503); a HEAD request never makes a session.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "web/toolkit/html.h"
#include "web/toolkit/session.h"
#include "web/toolkit/session_rate.h"

class TIWAppForm;
class TIWSession;

enum TIWComInitialization { ciNone, ciNormal, ciMultiThreaded };
enum TIWSessionTrackingMethod { tmURL, tmCookie, tmHidden };
enum TIWShowMessageType { smAlert, smNewWindow, smSameWindow };
enum TIWDestinationDevice { ddWeb, ddWap };
enum TIWBrowser { brIE = 1, brNetscape6 = 2, brOpera = 4, brOther = 8 };
using TIWBrowsers = unsigned;  // a set of TIWBrowser bits

// Creates the session's main page inside the session.
using TIWFormClass = std::function<TIWAppForm&(TIWSession&)>;
using TIWClock = std::function<std::chrono::steady_clock::time_point()>;

class TIWServerControllerBase {
 public:
  virtual ~TIWServerControllerBase() = default;

  std::string AppName;
  std::string Description;
  TIWComInitialization ComInitialization = ciNone;
  TIWSessionTrackingMethod SessionTrackingMethod = tmURL;
  std::string ExecCmd = "EXEC";
  int SessionTimeout = 10;  // minutes
  TIWShowMessageType ExceptionDisplayMode = smAlert;
  bool HistoryEnabled = false;
  bool RestrictIPs = false;
  bool ShowResyncWarning = true;
  TIWBrowsers SupportedBrowsers = brIE | brNetscape6;
  TIWDestinationDevice DestinationDevice = ddWeb;
  int Port = 0;
  int SSLPort = 0;
  // The new-session event: may fill the session's data slot and replace the main page's class.
  std::function<void(TIWSession& session, TIWFormClass& mainForm)> OnNewSession;
  // Whether the session holds what its visitor would lose (a payment): such a session is never
  // given up to make room for another. Asked between the session's requests only.
  std::function<bool(const TIWSession& session)> KeepSession;

  // Title of the toolkit's own pages (busy, not found, session ended, error); empty: AppName.
  std::string NoticeTitle;
  // What a visitor is told when a handler fails with an error not written for them
  // (TIWVisitorError), and when a request cannot be answered at all; the error goes to LogError.
  std::string HandlerErrorText = "That could not be done just now; please try again.";
  std::string RequestErrorText = "The service could not answer this request; please try again.";
  // The host's log, one line an error; empty: a line on stderr.
  std::function<void(const std::string& line)> LogError;

  // Bounds of the toolkit itself.
  std::size_t MaxSessions = 4000;      // 0: no bound
  int NewSessionsPerMinute = 60;       // per client; 0: no bound
  std::size_t SessionsPerClient = 16;  // live at once; 0: no bound
  std::size_t MaxRequestBody = 64 * 1024;
  TFormLimits FormLimits;
  std::chrono::milliseconds TimeoutCheckInterval{60 * 1000};
};

struct TIWRequest {
  std::string Method;  // "GET", "POST", ...
  std::string Path;    // "/", "/<session>/", "/<session>/EXEC"
  std::string Query;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  // Where the request came from and how: the client's address ("" from inside the process) and
  // "http" or "https" ("" when unknown).
  std::string ClientAddress = {};
  std::string Scheme = {};
};

struct TIWResponse {
  int Status = 200;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
};

class TIWServer {
 public:
  // With startTimeoutThread false, CheckTimeouts runs only when called (tests drive it).
  TIWServer(std::unique_ptr<TIWServerControllerBase> controller, TIWFormClass mainForm, TIWClock clock = {},
            bool startTimeoutThread = true);
  ~TIWServer();  // stops the timeout thread and frees every session
  TIWServer(const TIWServer&) = delete;
  TIWServer& operator=(const TIWServer&) = delete;

  TIWResponse HandleRequest(const TIWRequest& request);
  // One look of the timeout thread: frees every idle session older than SessionTimeout.
  void CheckTimeouts();
  std::size_t SessionCount() const;
  TIWServerControllerBase& Controller() const { return *FController; }

  // The texts of the toolkit's own answers.
  static constexpr const char* ResyncWarning =
      "This page was sent out of step with your session (the browser's Back button or a second "
      "window). It is shown again as it stands now; please repeat your last action.";
  static constexpr const char* SessionExpiredText = "Your session has expired or does not exist.";
  static constexpr const char* BusyText = "The service is busy, try again in a few minutes.";

  // The address the visitor reached the service at, "scheme://host[:port]", from the request's
  // scheme and Host header; empty when either is missing or the Host is not a plain host name.
  static std::string ServiceAddressOf(const TIWRequest& request);

 private:
  struct TEntry;
  struct TClient;
  // A client that can give up a session, as FGivers orders them: those holding the most first, then
  // the one whose least recently used session was used longest ago.
  struct TGiver {
    std::size_t Held = 0;
    std::chrono::steady_clock::time_point Oldest{};
    TClient* Client = nullptr;
    bool operator<(const TGiver& o) const {
      if (Held != o.Held) return Held > o.Held;
      if (Oldest != o.Oldest) return Oldest < o.Oldest;
      return std::less<TClient*>()(Client, o.Client);
    }
  };
  // A client's sessions: those that may be given up by last use, and the count of those kept.
  struct TClient {
    std::list<TEntry*> ByUse;  // not kept, the least recently used first
    std::size_t Kept = 0;
    std::size_t Making = 0;  // being made outside the lock
    std::size_t Held() const { return ByUse.size() + Kept; }
    bool Listed = false;  // in FGivers, as Listing
    TGiver Listing;
  };
  TIWResponse NewSession(const TIWRequest& request);
  TIWResponse Head(const std::string& path);
  TIWResponse Busy() const;
  TIWResponse Post(TEntry& entry, const TIWRequest& request);
  TIWResponse RenderActive(TIWSession& session);
  TIWResponse Notice(int status, const std::string& text) const;
  TIWResponse Redirect(const std::string& location) const;
  void Log(const std::string& line) const;
  std::shared_ptr<TEntry> Acquire(const std::string& id);
  void Release(TEntry& entry);
  // Under FListLock: the session list, each session also listed under its client, and the clients
  // that can give up a session.
  void Enlist(const std::string& id, std::shared_ptr<TEntry> entry);
  std::shared_ptr<TEntry> Unlist(const std::string& id);
  void Relist(TClient& client);
  void Forget(const std::string& name);
  bool IsKept(const TEntry& entry) const;
  static TEntry* LeastRecentlyUsed(const TClient& client);
  TEntry* GiveUp() const;
  std::chrono::steady_clock::time_point Now() const;
  void TimeoutLoop();

  std::unique_ptr<TIWServerControllerBase> FController;
  TIWFormClass FMainForm;
  TIWClock FClock;

  mutable std::mutex FListLock;
  std::unordered_map<std::string, std::shared_ptr<TEntry>> FSessions;
  std::unordered_map<std::string, TClient> FClients;  // by client; under FListLock
  std::set<TGiver> FGivers;                           // under FListLock
  std::size_t FSessionsMaking = 0;                    // sessions being made outside the lock; under FListLock
  TSessionRate FNewSessionRate;                       // under FListLock

  std::mutex FStopLock;
  std::condition_variable FStopSignal;
  bool FStopping = false;
  std::thread FTimeoutThread;
};

// The toolkit's run routine: a server for the main page class and the server controller class;
// every session's main page is made with the arguments given.
template <class TMainForm, class TController, class... TFormArgs>
std::unique_ptr<TIWServer> IWRun(TFormArgs... formArgs) {
  return std::make_unique<TIWServer>(std::make_unique<TController>(),
                                     [formArgs...](TIWSession& session) -> TIWAppForm& {
                                       return session.CreateForm<TMainForm>(formArgs...);
                                     });
}
