// An error raised with a text written for the visitor. When it leaves a page handler the toolkit
// shows its text as the alert and writes its detail, the error behind it, to the host's log. Any
// other error that leaves a handler or a request is shown only as a plain text of the toolkit's and
// goes whole to the log: a library's message ("I/O error 28", a list index, a server path) never
// reaches a visitor.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

class TIWVisitorError : public std::runtime_error {
 public:
  explicit TIWVisitorError(const std::string& text, std::string detail = {})
      : std::runtime_error(text), Detail(std::move(detail)) {}
  std::string Detail;  // for the log; empty when there is nothing behind the text
};

// Runs fn; an error from it that is not already one written for the visitor becomes one with the
// text given and the error's own message as its detail.
template <class TFn>
void WithVisitorText(const std::string& text, TFn&& fn) {
  try {
    std::forward<TFn>(fn)();
  } catch (const TIWVisitorError&) {
    throw;
  } catch (const std::exception& e) {
    throw TIWVisitorError(text, e.what());
  } catch (...) {
    throw TIWVisitorError(text, "an error that is no exception");
  }
}
