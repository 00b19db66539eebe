// The controls of the page toolkit. Each control belongs to one page, renders itself as plain
// HTML with its name as the element's id (and name, for the fields that post), takes its posted
// value back, and may post the page (a button's click, a list's change).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "web/toolkit/html.h"

class TIWAppForm;
class TIWControl;

using TNotifyEvent = std::function<void(TIWControl& sender)>;

struct TIWFont {
  TColor Color = IWColorNone;
  int Size = 0;  // points; 0 keeps the page's size
  bool Bold = false;
};

class TIWControl {
 public:
  TIWControl(TIWAppForm& owner, std::string name);
  virtual ~TIWControl() = default;
  TIWControl(const TIWControl&) = delete;
  TIWControl& operator=(const TIWControl&) = delete;

  const std::string& Name() const { return FName; }
  TIWAppForm& Owner() const { return FOwner; }

  // Place on the page in pixels; 0 width or height leaves the size to the browser.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Enabled = true;
  TIWFont Font;
  TColor Color = IWColorNone;  // background

  virtual void Render(std::string& out) const = 0;
  // Whether the control posts a value of its own with the page.
  virtual bool TakesInput() const { return false; }
  // Called before any handler runs, only for visible, enabled controls whose name was posted.
  virtual void ApplyPostedValue(const std::string& value) { (void)value; }
  // The handler to run when this control posted the page; nullptr when it posts nothing.
  virtual const TNotifyEvent* PostHandler() const { return nullptr; }

 protected:
  // id (and name), style and disabled attributes shared by every control.
  std::string Attributes(bool withName) const;

 private:
  TIWAppForm& FOwner;
  std::string FName;
};

class TIWEdit : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string Text;
  std::size_t MaxLength = 0;  // characters; 0: only the toolkit's field bound applies
  bool ReadOnly = false;
  void Render(std::string& out) const override;
  bool TakesInput() const override { return !ReadOnly; }
  void ApplyPostedValue(const std::string& value) override;
};

class TIWComboBox : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::vector<std::string> Items;
  int ItemIndex = -1;             // -1: nothing selected
  bool RequireSelection = true;   // once something is selected, "nothing" cannot be posted
  TNotifyEvent OnChange;          // when set, a change posts the page at once

  // Text of the selected item; empty when nothing is selected.
  std::string Text() const;
  void Clear() { Items.clear(); ItemIndex = -1; }

  void Render(std::string& out) const override;
  bool TakesInput() const override { return true; }
  void ApplyPostedValue(const std::string& value) override;
  const TNotifyEvent* PostHandler() const override { return OnChange ? &OnChange : nullptr; }
};

class TIWButton : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string Caption;
  TNotifyEvent OnClick;
  void Render(std::string& out) const override;
  const TNotifyEvent* PostHandler() const override { return OnClick ? &OnClick : nullptr; }
};

class TIWLabel : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string Caption;
  void Render(std::string& out) const override;
};

class TIWMemo : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::vector<std::string> Lines;
  bool ReadOnly = false;
  void Render(std::string& out) const override;
  bool TakesInput() const override { return !ReadOnly; }
  void ApplyPostedValue(const std::string& value) override;
};

class TIWURL : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string Text;
  std::string URL;
  bool NewWindow = false;
  void Render(std::string& out) const override;
};

class TIWRectangle : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string Text;
  void Render(std::string& out) const override;
};

class TIWHRule : public TIWControl {
 public:
  using TIWControl::TIWControl;
  void Render(std::string& out) const override;
};
