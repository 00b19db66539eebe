#include "web/toolkit/server.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/address_group.h"
#include "web/toolkit/form.h"
#include "web/toolkit/session.h"
#include "web/toolkit/session_id.h"
#include "web/toolkit/visitor_error.h"

struct TIWServer::TEntry {
  std::unique_ptr<TIWSession> Session;
  std::mutex RequestLock;                            // held for the whole of one request of the session
  int Busy = 0;                                      // requests holding or waiting for RequestLock; under FListLock
  std::chrono::steady_clock::time_point LastAccess;  // under FListLock
  TClient* Owner = nullptr;                          // under FListLock
  bool Kept = false;                 // as the controller said after its last request; under FListLock
  std::list<TEntry*>::iterator Use;  // its place in Owner->ByUse when not kept; under FListLock
};

TIWServer::TIWServer(std::unique_ptr<TIWServerControllerBase> controller, TIWFormClass mainForm, TIWClock clock,
                     bool startTimeoutThread)
    : FController(std::move(controller)), FMainForm(std::move(mainForm)), FClock(std::move(clock)) {
  if (startTimeoutThread) FTimeoutThread = std::thread([this] { TimeoutLoop(); });
}

TIWServer::~TIWServer() {
  {
    std::lock_guard<std::mutex> lock(FStopLock);
    FStopping = true;
  }
  FStopSignal.notify_all();
  if (FTimeoutThread.joinable()) FTimeoutThread.join();
  std::unordered_map<std::string, std::shared_ptr<TEntry>> sessions;
  {
    std::lock_guard<std::mutex> lock(FListLock);
    sessions.swap(FSessions);
  }
}

std::chrono::steady_clock::time_point TIWServer::Now() const {
  return FClock ? FClock() : std::chrono::steady_clock::now();
}

std::size_t TIWServer::SessionCount() const {
  std::lock_guard<std::mutex> lock(FListLock);
  return FSessions.size();
}

void TIWServer::TimeoutLoop() {
  std::unique_lock<std::mutex> lock(FStopLock);
  while (!FStopping) {
    if (FStopSignal.wait_for(lock, FController->TimeoutCheckInterval, [this] { return FStopping; })) break;
    lock.unlock();
    CheckTimeouts();
    lock.lock();
  }
}

void TIWServer::CheckTimeouts() {
  if (FController->SessionTimeout <= 0) return;
  const auto timeout = std::chrono::minutes(FController->SessionTimeout);
  std::vector<std::shared_ptr<TEntry>> expired;
  {
    std::lock_guard<std::mutex> lock(FListLock);
    const auto now = Now();
    std::vector<std::string> ids;
    for (const auto& [id, entry] : FSessions)
      if (entry->Busy == 0 && now - entry->LastAccess >= timeout) ids.push_back(id);
    for (const std::string& id : ids) expired.push_back(Unlist(id));
  }
  // The pages are freed here, outside the list lock.
}

bool TIWServer::IsKept(const TEntry& entry) const {
  return FController->KeepSession && FController->KeepSession(*entry.Session);
}

void TIWServer::Enlist(const std::string& id, std::shared_ptr<TEntry> entry) {
  TClient& client = FClients[entry->Session->Client];
  entry->Owner = &client;
  entry->Kept = IsKept(*entry);
  if (entry->Kept) {
    ++client.Kept;
  } else {
    client.ByUse.push_back(entry.get());
    entry->Use = std::prev(client.ByUse.end());
  }
  Relist(client);
  FSessions.emplace(id, std::move(entry));
}

std::shared_ptr<TIWServer::TEntry> TIWServer::Unlist(const std::string& id) {
  auto it = FSessions.find(id);
  if (it == FSessions.end()) return nullptr;
  std::shared_ptr<TEntry> entry = std::move(it->second);
  FSessions.erase(it);
  TClient& client = *entry->Owner;
  if (entry->Kept)
    --client.Kept;
  else
    client.ByUse.erase(entry->Use);
  Relist(client);
  Forget(entry->Session->Client);
  return entry;
}

// Puts the client in FGivers again after its sessions changed: its place there is its count and
// the last use of its least recently used session, and only a client with one it may give up is
// there at all.
void TIWServer::Relist(TClient& client) {
  if (client.Listed) FGivers.erase(client.Listing);
  client.Listed = !client.ByUse.empty();
  if (!client.Listed) return;
  client.Listing = {client.Held(), client.ByUse.front()->LastAccess, &client};
  FGivers.insert(client.Listing);
}

void TIWServer::Forget(const std::string& name) {
  auto it = FClients.find(name);
  if (it != FClients.end() && it->second.Held() == 0 && it->second.Making == 0) FClients.erase(it);
}

// The client's least recently used session that may be given up: not kept, no request in flight.
TIWServer::TEntry* TIWServer::LeastRecentlyUsed(const TClient& client) {
  for (TEntry* e : client.ByUse)
    if (e->Busy == 0) return e;
  return nullptr;
}

// The session to give up when all places are taken: of the clients that hold the most sessions,
// the least recently used one that may be given up. Only sessions in flight are passed over, so
// the search is short whatever the number of clients.
TIWServer::TEntry* TIWServer::GiveUp() const {
  for (const TGiver& giver : FGivers)
    if (TEntry* e = LeastRecentlyUsed(*giver.Client)) return e;
  return nullptr;
}

std::shared_ptr<TIWServer::TEntry> TIWServer::Acquire(const std::string& id) {
  std::shared_ptr<TEntry> expired;
  std::lock_guard<std::mutex> lock(FListLock);
  auto it = FSessions.find(id);
  if (it == FSessions.end()) return nullptr;
  std::shared_ptr<TEntry> entry = it->second;
  if (entry->Busy == 0 && FController->SessionTimeout > 0 &&
      Now() - entry->LastAccess >= std::chrono::minutes(FController->SessionTimeout)) {
    // Expired but not yet collected by the timeout thread: it is gone for the visitor too.
    entry.reset();
    expired = Unlist(id);
    return nullptr;
  }
  ++entry->Busy;
  return entry;
}

void TIWServer::Release(TEntry& entry) {
  std::lock_guard<std::mutex> lock(FListLock);
  --entry.Busy;
  entry.LastAccess = Now();
  TClient& client = *entry.Owner;
  const bool kept = entry.Kept;
  // The controller looks at the session only when no request of it runs.
  if (entry.Busy == 0) entry.Kept = IsKept(entry);
  if (kept && !entry.Kept) {
    --client.Kept;
    client.ByUse.push_back(&entry);
    entry.Use = std::prev(client.ByUse.end());
  } else if (!kept && entry.Kept) {
    client.ByUse.erase(entry.Use);
    ++client.Kept;
  } else if (!entry.Kept) {
    client.ByUse.splice(client.ByUse.end(), client.ByUse, entry.Use);
  }
  Relist(client);
}

// What every answer of the toolkit carries: never stored, never sniffed into another type, never
// framed by another site (a page in a frame can be clicked through unseen), and the session id in
// the address, the session's only credential, never passed on.
static void AddCommonHeaders(TIWResponse& r) {
  r.Headers.emplace_back("Cache-Control", "no-store");
  r.Headers.emplace_back("Referrer-Policy", "no-referrer");
  r.Headers.emplace_back("X-Frame-Options", "DENY");
  r.Headers.emplace_back("Content-Security-Policy", "frame-ancestors 'none'");
  r.Headers.emplace_back("X-Content-Type-Options", "nosniff");
}

static void AddPageHeaders(TIWResponse& r) {
  r.Headers.emplace_back("Content-Type", "text/html; charset=windows-1251");
  AddCommonHeaders(r);
}

void TIWServer::Log(const std::string& line) const {
  if (FController->LogError) {
    FController->LogError(line);
  } else {
    const std::string whole = line + "\n";
    std::fputs(whole.c_str(), stderr);
  }
}

TIWResponse TIWServer::Notice(int status, const std::string& text) const {
  TIWResponse r;
  r.Status = status;
  AddPageHeaders(r);
  const std::string& title = FController->NoticeTitle.empty() ? FController->AppName : FController->NoticeTitle;
  r.Body = "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1251\"><title>" + HtmlEscape(title) +
           "</title></head><body><p>" + HtmlEscape(text) +
           "</p><p><a href=\"/\">Start again</a></p></body></html>\n";
  return r;
}

TIWResponse TIWServer::RenderActive(TIWSession& session) {
  TIWAppForm* form = session.ActiveForm();
  if (form == nullptr) return Notice(500, "The session has no page to show.");
  TIWResponse r;
  AddPageHeaders(r);
  ++session.TrackId;
  form->Render(r.Body, FController->ExecCmd, session.TrackId, session.TakeMessages());
  return r;
}

TIWResponse TIWServer::NewSession(const TIWRequest& request) {
  const std::string client = AddressGroup(request.ClientAddress);
  std::shared_ptr<TEntry> givenUp;  // freed after the lock, with its pages
  {
    std::lock_guard<std::mutex> lock(FListLock);
    // A client at its bound gives up its own least recently used session; when all places are
    // taken, the client that holds the most gives up one.
    auto held = FClients.find(client);
    const std::size_t perClient = FController->SessionsPerClient, max = FController->MaxSessions;
    TEntry* place = nullptr;
    if (perClient > 0 && !client.empty() && held != FClients.end() &&
        held->second.Held() + held->second.Making >= perClient) {
      if ((place = LeastRecentlyUsed(held->second)) == nullptr) return Busy();
    } else if (max > 0 && FSessions.size() + FSessionsMaking >= max && (place = GiveUp()) == nullptr) {
      return Busy();
    }
    FNewSessionRate.SetPerMinute(FController->NewSessionsPerMinute);
    if (!FNewSessionRate.Take(client, Now())) return Busy();
    if (place != nullptr) givenUp = Unlist(place->Session->SessionId());
    ++FSessionsMaking;
    ++FClients[client].Making;
  }
  struct TMade {
    TIWServer& Server;
    const std::string& Client;
    ~TMade() {
      std::lock_guard<std::mutex> lock(Server.FListLock);
      --Server.FSessionsMaking;
      --Server.FClients[Client].Making;
      Server.Forget(Client);
    }
  } made{*this, client};
  givenUp.reset();
  auto session = std::make_unique<TIWSession>(NewSessionId());
  session->Client = client;
  TIWFormClass mainForm = FMainForm;
  if (FController->OnNewSession) FController->OnNewSession(*session, mainForm);
  mainForm(*session);
  const std::string id = session->SessionId();
  auto entry = std::make_shared<TEntry>();
  entry->Session = std::move(session);
  {
    std::lock_guard<std::mutex> lock(FListLock);
    entry->LastAccess = Now();
    Enlist(id, std::move(entry));
  }
  return Redirect("/" + id + "/");
}

TIWResponse TIWServer::Busy() const {
  TIWResponse r = Notice(503, BusyText);
  r.Headers.emplace_back("Retry-After", "120");
  return r;
}

// The answer to HEAD: what GET would answer, without its body and without changing anything (no
// session made, no page step taken).
TIWResponse TIWServer::Head(const std::string& path) {
  TIWResponse r;
  AddPageHeaders(r);
  if (path.empty() || path == "/") return r;
  const std::string rest = path.substr(1);
  const std::string id = rest.substr(0, rest.find('/'));
  bool exists = false;
  if (IsSessionIdShape(id) && rest.size() > id.size()) {
    std::lock_guard<std::mutex> lock(FListLock);
    exists = FSessions.count(id) > 0;
  }
  r.Status = exists ? 200 : 404;
  return r;
}

static bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// A host name or IPv4 address with an optional port, or a bracketed IPv6 address with one.
static bool IsPlainHost(std::string_view host) {
  if (host.empty() || host.size() > 255) return false;
  std::size_t end = host.size();
  if (host[0] == '[') {
    end = host.find(']');
    if (end == std::string_view::npos || end < 2) return false;
    for (char c : host.substr(1, end - 1))
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    ++end;
  } else {
    end = std::min(host.find(':'), host.size());
    if (end == 0) return false;
    for (char c : host.substr(0, end))
      if (!IsHostChar(c)) return false;
  }
  if (end == host.size()) return true;
  if (host[end] != ':' || end + 1 == host.size() || host.size() - end - 1 > 5) return false;
  for (char c : host.substr(end + 1))
    if (c < '0' || c > '9') return false;
  return true;
}

std::string TIWServer::ServiceAddressOf(const TIWRequest& request) {
  if (request.Scheme != "http" && request.Scheme != "https") return {};
  for (const auto& [name, value] : request.Headers) {
    if (name.size() != 4 || (name[0] | 32) != 'h' || (name[1] | 32) != 'o' || (name[2] | 32) != 's' ||
        (name[3] | 32) != 't')
      continue;
    return IsPlainHost(value) ? request.Scheme + "://" + value : std::string();
  }
  return {};
}

TIWResponse TIWServer::Redirect(const std::string& location) const {
  TIWResponse r;
  r.Status = 302;
  r.Headers.emplace_back("Location", location);
  AddCommonHeaders(r);
  return r;
}

static bool IsFormBody(const TIWRequest& request) {
  for (const auto& [name, value] : request.Headers) {
    if (name.size() != 12) continue;
    std::string lower;
    for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower != "content-type") continue;
    return value.rfind("application/x-www-form-urlencoded", 0) == 0;
  }
  return true;
}

TIWResponse TIWServer::Post(TEntry& entry, const TIWRequest& request) {
  TIWSession& session = *entry.Session;
  if (!IsFormBody(request)) return Notice(415, "Pages are posted as form fields.");
  TFormFields fields;
  if (!ParseFormFields(request.Body, FController->FormLimits, fields))
    return Notice(413, "The page was posted with too many fields.");

  TIWAppForm* form = session.ActiveForm();
  const std::string* formName = FindField(fields, IWFieldFormName);
  const std::string* track = FindField(fields, IWFieldTrackId);
  if (form == nullptr || formName == nullptr || *formName != form->Name() || track == nullptr ||
      *track != std::to_string(session.TrackId)) {
    if (FController->ShowResyncWarning) session.ShowMessage(ResyncWarning);
    return RenderActive(session);
  }

  // A hidden or disabled control neither takes a value nor posts, whatever the body says.
  for (const auto& c : form->Controls()) {
    if (!c->Visible || !c->Enabled || !c->TakesInput()) continue;
    if (const std::string* value = FindField(fields, c->Name())) c->ApplyPostedValue(*value);
  }
  TIWControl* poster = nullptr;
  const std::string* action = FindField(fields, IWFieldAction);
  if (action != nullptr && !action->empty()) {
    poster = form->FindControl(*action);
  } else {
    for (const auto& c : form->Controls())
      if (!c->TakesInput() && c->PostHandler() != nullptr && FindField(fields, c->Name()) != nullptr) {
        poster = c.get();
        break;
      }
  }
  if (poster != nullptr && poster->Visible && poster->Enabled) {
    if (const TNotifyEvent* handler = poster->PostHandler()) {
      const std::string where = form->Name() + "." + poster->Name() + ": ";
      try {
        (*handler)(*poster);
      } catch (const TIWVisitorError& e) {
        if (!e.Detail.empty()) Log(where + e.Detail);
        session.ShowMessage(e.what());
      } catch (const std::exception& e) {
        Log(where + e.what());
        session.ShowMessage(FController->HandlerErrorText);
      } catch (...) {
        Log(where + "an error that is no exception");
        session.ShowMessage(FController->HandlerErrorText);
      }
    }
  }
  return RenderActive(session);
}

TIWResponse TIWServer::HandleRequest(const TIWRequest& request) {
  try {
    if (request.Body.size() > FController->MaxRequestBody) return Notice(413, "The request is too large.");
    const std::string& path = request.Path;
    if (request.Method == "HEAD") return Head(path);
    if (request.Method != "GET" && request.Method != "POST") return Notice(405, "Not allowed.");
    if (path.empty() || path == "/") {
      if (request.Method != "GET") return Notice(405, "Not allowed.");
      return NewSession(request);
    }
    std::string rest = path.substr(1);
    std::string id = rest.substr(0, rest.find('/'));
    const bool bare = id.size() == rest.size();
    rest = id.size() < rest.size() ? rest.substr(id.size() + 1) : std::string();
    if (!IsSessionIdShape(id)) return Notice(404, "Not found.");
    // The page posts to "EXEC" relative to its address, which must therefore end in "/".
    if (bare) return Redirect("/" + id + "/");

    std::shared_ptr<TEntry> entry = Acquire(id);
    if (!entry) return Notice(404, SessionExpiredText);
    struct TRelease {
      TIWServer& Server;
      TEntry& Entry;
      ~TRelease() { Server.Release(Entry); }
    } release{*this, *entry};
    std::lock_guard<std::mutex> lock(entry->RequestLock);
    entry->Session->ServiceAddress = ServiceAddressOf(request);

    if (rest.empty()) return RenderActive(*entry->Session);
    if (rest == FController->ExecCmd)
      return request.Method == "POST" ? Post(*entry, request) : RenderActive(*entry->Session);
    return Notice(404, "Not found.");
  } catch (const std::exception& e) {
    Log(request.Method + " request: " + e.what());
    return Notice(500, FController->RequestErrorText);
  } catch (...) {
    Log(request.Method + " request: an error that is no exception");
    return Notice(500, FController->RequestErrorText);
  }
}
