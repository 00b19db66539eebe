// The server controller of the service: the stored settings that decide how the toolkit keeps
// sessions and shows errors, and the per-session object.
#pragma once

#include "web/toolkit/server.h"
#include "web/toolkit/session.h"

// The per-session data object; it holds nothing of its own.
class TUserSession : public TIWObject {};

class TIWServerController : public TIWServerControllerBase {
 public:
  TIWServerController();
  // Attaches a TUserSession; leaves the main page's class as it is.
  void IWServerControllerBaseNewSession(TIWSession& ASession, TIWFormClass& VMainForm);
  // Whether the session's visitor has paid on its main page: a paid session is kept when room is
  // made for new ones.
  static bool HasPaid(const TIWSession& session);
};
