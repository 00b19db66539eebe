/*
 * Fills in the stored settings and hooks the server's callbacks to this controller: a new session
 * gets its data object, and a paid one is marked to be kept.
 */
#include "web/server_controller.h"

#include <cstdio>

#include "web/credit_card.h"
#include "web/main_page.h"

TIWServerController::TIWServerController() {
  AppName = "MyIWApp";
  Description = "My Intraweb Application";
  ComInitialization = ciNone;
  SessionTrackingMethod = tmURL;
  ExecCmd = "EXEC";
  // Minutes without a request before a session expires; zero or less turns expiry off.
  SessionTimeout = 10;
  ExceptionDisplayMode = smAlert;
  HistoryEnabled = false;
  RestrictIPs = false;
  ShowResyncWarning = true;
  SupportedBrowsers = brIE | brNetscape6;
  DestinationDevice = ddWeb;
  Port = 0;
  SSLPort = 0;
  NoticeTitle = MainPageTitle;
  LogError = [](const std::string& line) { std::fprintf(stderr, "synastry: %s\n", line.c_str()); };
  OnNewSession = [this](TIWSession& session, TIWFormClass& mainForm) {
    IWServerControllerBaseNewSession(session, mainForm);
  };
  KeepSession = [](const TIWSession& session) { return HasPaid(session); };
}

bool TIWServerController::HasPaid(const TIWSession& session) {
  // The server asks while it holds the lock of its session list, so this must not call back into
  // the server.
  const auto* main = dynamic_cast<const TformMain*>(session.MainForm());
  return main != nullptr && main->Payment != nullptr && main->Payment->Paid;
}

void TIWServerController::IWServerControllerBaseNewSession(TIWSession& ASession, TIWFormClass& VMainForm) {
  (void)VMainForm;
  ASession.Data = std::make_unique<TUserSession>();
}
