#include "web/toolkit/server.h"

#include "web/toolkit/form.h"
#include "web/toolkit/session.h"
#include "web/toolkit/session_id.h"

struct TIWServer::TEntry {
  std::unique_ptr<TIWSession> Session;
  std::mutex RequestLock;  // held for the whole of one request of the session
  int Busy = 0;            // requests holding or waiting for RequestLock; under FListLock
  std::chrono::steady_clock::time_point LastAccess;  // under FListLock
};

TIWServer::TIWServer(std::unique_ptr<TIWServerControllerBase> controller, TIWFormClass mainForm,
                     TIWClock clock, bool startTimeoutThread)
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
    for (auto it = FSessions.begin(); it != FSessions.end();) {
      if (it->second->Busy == 0 && now - it->second->LastAccess >= timeout) {
        expired.push_back(std::move(it->second));
        it = FSessions.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The pages are freed here, outside the list lock.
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
    FSessions.erase(it);
    expired = std::move(entry);
    return nullptr;
  }
  ++entry->Busy;
  return entry;
}

void TIWServer::Release(TEntry& entry) {
  std::lock_guard<std::mutex> lock(FListLock);
  --entry.Busy;
  entry.LastAccess = Now();
}

static void AddPageHeaders(TIWResponse& r) {
  r.Headers.emplace_back("Content-Type", "text/html; charset=windows-1251");
  r.Headers.emplace_back("Cache-Control", "no-store");
  // The session id in the address is the session's only credential: never pass it on.
  r.Headers.emplace_back("Referrer-Policy", "no-referrer");
  r.Headers.emplace_back("X-Content-Type-Options", "nosniff");
}

TIWResponse TIWServer::Notice(int status, const std::string& text) const {
  TIWResponse r;
  r.Status = status;
  AddPageHeaders(r);
  r.Body = "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1251\"><title>" +
           HtmlEscape(FController->AppName) + "</title></head><body><p>" + HtmlEscape(text) +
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
  (void)request;
  auto session = std::make_unique<TIWSession>(NewSessionId());
  TIWFormClass mainForm = FMainForm;
  if (FController->OnNewSession) FController->OnNewSession(*session, mainForm);
  mainForm(*session);
  const std::string id = session->SessionId();
  auto entry = std::make_shared<TEntry>();
  entry->Session = std::move(session);
  {
    std::lock_guard<std::mutex> lock(FListLock);
    entry->LastAccess = Now();
    FSessions.emplace(id, std::move(entry));
  }
  return Redirect("/" + id + "/");
}

TIWResponse TIWServer::Redirect(const std::string& location) const {
  TIWResponse r;
  r.Status = 302;
  r.Headers.emplace_back("Location", location);
  r.Headers.emplace_back("Cache-Control", "no-store");
  r.Headers.emplace_back("Referrer-Policy", "no-referrer");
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
      try {
        (*handler)(*poster);
      } catch (const std::exception& e) {
        session.ShowMessage(e.what());
      } catch (...) {
        session.ShowMessage("An unknown error occurred.");
      }
    }
  }
  return RenderActive(session);
}

TIWResponse TIWServer::HandleRequest(const TIWRequest& request) {
  try {
    if (request.Body.size() > FController->MaxRequestBody) return Notice(413, "The request is too large.");
    const std::string& path = request.Path;
    if (path.empty() || path == "/") {
      if (request.Method != "GET" && request.Method != "HEAD") return Notice(405, "Not allowed.");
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

    if (rest.empty()) return RenderActive(*entry->Session);
    if (rest == FController->ExecCmd)
      return request.Method == "POST" ? Post(*entry, request) : RenderActive(*entry->Session);
    return Notice(404, "Not found.");
  } catch (const std::exception& e) {
    return Notice(500, e.what());
  }
}
