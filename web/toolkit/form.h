// A page of the toolkit: it belongs to one session, owns its controls, and renders itself as one
// HTML document with the form that posts it back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "web/toolkit/controls.h"

class TIWSession;

class TIWAppForm {
 public:
  TIWAppForm(TIWSession& session, std::string name);
  virtual ~TIWAppForm();
  TIWAppForm(const TIWAppForm&) = delete;
  TIWAppForm& operator=(const TIWAppForm&) = delete;

  const std::string& Name() const { return FName; }
  TIWSession& Session() const { return FSession; }

  std::string Title;
  TColor BGColor = IWColorNone;

  // Makes this page the one the session renders; Hide brings back the page below it.
  void Show();
  void Hide();

  // Creates a control owned by this page; names are unique within the page.
  template <class TControl>
  TControl& Add(std::string name) {
    auto control = std::make_unique<TControl>(*this, std::move(name));
    TControl& ref = *control;
    AddControl(std::move(control));
    return ref;
  }
  TIWControl* FindControl(const std::string& name) const;
  const std::vector<std::unique_ptr<TIWControl>>& Controls() const { return FControls; }

  // The whole document; action is the address the form posts to, trackId the session's step.
  void Render(std::string& out, const std::string& action, unsigned long trackId,
              const std::vector<std::string>& alerts) const;

 private:
  void AddControl(std::unique_ptr<TIWControl> control);
  TIWSession& FSession;
  std::string FName;
  std::vector<std::unique_ptr<TIWControl>> FControls;
};

// Names of the toolkit's own hidden fields.
inline constexpr const char* IWFieldFormName = "IW_FormName";
inline constexpr const char* IWFieldTrackId = "IW_TrackID";
inline constexpr const char* IWFieldAction = "IW_Action";
