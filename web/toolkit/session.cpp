/*
 * Holds the pages in creation order and, apart from them, a stack of plain pointers to those
 * shown, whose last entry is rendered.
 */
#include "web/toolkit/session.h"

#include <algorithm>

#include "web/toolkit/form.h"

TIWSession::TIWSession(std::string id) : FId(std::move(id)) {}

TIWSession::~TIWSession() {
  // Pages are popped one by one because a vector's own destruction order is unspecified; Data is
  // still there for their destructors.
  FShown.clear();
  while (!FForms.empty()) FForms.pop_back();
  Data.reset();
}

std::size_t TIWSession::TakeSlot() {
  FForms.emplace_back();
  return FForms.size() - 1;
}

void TIWSession::FillSlot(std::size_t slot, std::unique_ptr<TIWAppForm> form) { FForms[slot] = std::move(form); }

void TIWSession::ReleaseSlot(std::size_t slot) {
  if (slot + 1 == FForms.size()) {
    FForms.pop_back();
  } else if (slot < FForms.size()) {
    // With slot 0 failing after its constructor filled slot 1, that inner page moves down to slot
    // 0.
    FForms.erase(FForms.begin() + static_cast<std::ptrdiff_t>(slot));
  }
}

void TIWSession::ShowForm(TIWAppForm& form) {
  std::erase(FShown, &form);
  FShown.push_back(&form);
}

void TIWSession::HideForm(TIWAppForm& form) { std::erase(FShown, &form); }

TIWAppForm* TIWSession::ActiveForm() const { return !FShown.empty() ? FShown.back() : MainForm(); }

TIWAppForm* TIWSession::MainForm() const {
  // A slot stays null while its page is being constructed.
  for (const auto& f : FForms)
    if (f) return f.get();
  return nullptr;
}

void TIWSession::ShowMessage(std::string text) { FMessages.push_back(std::move(text)); }

std::vector<std::string> TIWSession::TakeMessages() { return std::exchange(FMessages, {}); }
