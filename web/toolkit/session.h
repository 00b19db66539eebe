// One visitor's session: its pages (owned, with the stack of shown pages), its data slot, and the
// messages waiting to be shown as alerts. The server runs one request of a session at a time, so
// nothing here takes a lock of its own.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TIWAppForm;

// Base of the objects a session keeps in its data slot.
class TIWObject {
 public:
  virtual ~TIWObject() = default;
};

class TIWSession {
 public:
  explicit TIWSession(std::string id);
  ~TIWSession();  // frees the pages, newest first, then the data slot
  TIWSession(const TIWSession&) = delete;
  TIWSession& operator=(const TIWSession&) = delete;

  const std::string& SessionId() const { return FId; }
  std::unique_ptr<TIWObject> Data;

  // Creates a page owned by the session: TForm(session, args...).
  template <class TForm, class... TArgs>
  TForm& CreateForm(TArgs&&... args) {
    // The slot is taken first, so that pages created inside this page's set-up are freed before it.
    std::size_t slot = TakeSlot();
    try {
      auto form = std::make_unique<TForm>(*this, std::forward<TArgs>(args)...);
      TForm& ref = *form;
      FillSlot(slot, std::move(form));
      return ref;
    } catch (...) {
      ReleaseSlot(slot);
      throw;
    }
  }

  void ShowForm(TIWAppForm& form);
  void HideForm(TIWAppForm& form);
  // The page to render: the last one shown and not hidden, else the main page.
  TIWAppForm* ActiveForm() const;
  // The first page created, the session's main page; null while it has none.
  TIWAppForm* MainForm() const;

  // Shows the text to the visitor as an alert with the next page rendered.
  void ShowMessage(std::string text);
  std::vector<std::string> TakeMessages();

  // The step of the page last rendered; a post of another step is out of step.
  unsigned long TrackId = 0;
  // "scheme://host[:port]" the visitor reached the service at with the request being answered;
  // empty when not known (the pages then give addresses as paths).
  std::string ServiceAddress;
  // The client that opened the session (AddressGroup of its address; empty from inside the
  // process): the per-client bounds count the session's work under it.
  std::string Client;

 private:
  // Defined where the page type is complete: in the template they would need it at its definition.
  std::size_t TakeSlot();
  void FillSlot(std::size_t slot, std::unique_ptr<TIWAppForm> form);
  void ReleaseSlot(std::size_t slot);
  std::string FId;
  std::vector<std::unique_ptr<TIWAppForm>> FForms;
  std::vector<TIWAppForm*> FShown;
  std::vector<std::string> FMessages;
};
