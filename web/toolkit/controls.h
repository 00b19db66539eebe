// The controls of the page toolkit. Each control belongs to one page, renders itself as plain
// HTML with its name as the element's id (and name, for the fields that post), takes its posted
// value back, and may post the page (a button's click, a list's change).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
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

// The entries of a list. A list that every page shows alike (the months, the sides, the atlas's
// regions) is one copy for the whole process, held read-only; a page's list becomes its own only
// when the page changes it.
class TItemList {
 public:
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  TItemList() = default;
  TItemList(std::initializer_list<std::string> items) : FOwn(items) {}
  TItemList(std::vector<std::string> items) : FOwn(std::move(items)) {}  // NOLINT: a list is its entries
  // Entries that never change, shared with every other list made from them.
  static TItemList Shared(std::shared_ptr<const std::vector<std::string>> items);
  // A list of fixed entries as one such shared copy.
  static TItemList Constant(std::vector<std::string> items);

  const std::vector<std::string>& Entries() const { return FShared ? *FShared : FOwn; }
  operator const std::vector<std::string>&() const { return Entries(); }  // NOLINT: reads as its entries
  std::size_t size() const { return Entries().size(); }
  bool empty() const { return Entries().empty(); }
  const std::string& operator[](std::size_t i) const { return Entries()[i]; }
  const std::string& front() const { return Entries().front(); }
  const std::string& back() const { return Entries().back(); }
  const_iterator begin() const { return Entries().begin(); }
  const_iterator end() const { return Entries().end(); }

  void push_back(std::string item);
  void clear();

  friend bool operator==(const TItemList& a, const TItemList& b) { return a.Entries() == b.Entries(); }
  friend bool operator==(const TItemList& a, const std::vector<std::string>& b) { return a.Entries() == b; }

 private:
  std::shared_ptr<const std::vector<std::string>> FShared;  // when set, the entries
  std::vector<std::string> FOwn;
};

class TIWComboBox : public TIWControl {
 public:
  using TIWControl::TIWControl;
  TItemList Items;
  int ItemIndex = -1;            // -1: nothing selected
  bool RequireSelection = true;  // once something is selected, "nothing" cannot be posted
  TNotifyEvent OnChange;         // when set, a change posts the page at once

  // Text of the selected item; empty when nothing is selected.
  std::string Text() const;
  void Clear() {
    Items.clear();
    ItemIndex = -1;
  }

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
