#pragma once
// Command targets: objects that handle commands by id and answer each command's update rule
// (enabled, checked). Views, documents, child frames, the main frame's and the application's
// command sets are targets; the document manager routes a command through them in that order.

#include <functional>
#include <map>
#include <string>

namespace pelmora {

// The state of one command's user-interface element while its update rule runs.
class CCmdUI {
 public:
  explicit CCmdUI(int id, bool popup = false) : id_(id), popup_(popup) {}
  int GetID() const { return id_; }
  // True while the rule runs for a whole popup menu (the id is its first item's): Enable greys
  // the popup; checks and texts stay the items' own.
  bool IsPopup() const { return popup_; }
  void Enable(bool enable = true) {
    enabled_ = enable;
    enableChanged_ = true;
  }
  void SetCheck(int check = 1) { check_ = check; checkSet_ = true; }
  void SetText(const std::string& text) { text_ = text; textSet_ = true; }
  bool IsEnabled() const { return enabled_; }
  // Whether the rule said anything about enabling.
  bool IsEnableChanged() const { return enableChanged_; }
  int GetCheck() const { return check_; }
  bool IsCheckSet() const { return checkSet_; }
  bool IsTextSet() const { return textSet_; }
  const std::string& GetText() const { return text_; }

 private:
  int id_;
  bool popup_ = false;
  bool enabled_ = true;
  bool enableChanged_ = false;
  int check_ = 0;
  bool checkSet_ = false;
  std::string text_;
  bool textSet_ = false;
};

class CCmdTarget {
 public:
  using Handler = std::function<void(int id)>;
  using UpdateHandler = std::function<void(CCmdUI& ui)>;

  virtual ~CCmdTarget() = default;

  // With `ui` null runs the command's handler, otherwise its update rule. True when this target
  // (or one it routes to) took it: ran a handler that can run now, or a rule.
  virtual bool OnCmdMsg(int id, CCmdUI* ui);

  bool HasCommand(int id) const;
  // Whether this target (or one it routes to) has a handler for the command that can run now.
  virtual bool HasBoundHandler(int id) const;

 protected:
  void OnCommand(int id, Handler handler);
  // A handler that needs a part which may be missing from the program: while `bound` answers
  // false the command counts as unhandled (its menu item and button are disabled, the route
  // goes on past this target).
  void OnCommand(int id, Handler handler, std::function<bool()> bound);
  void OnCommandRange(int first, int last, Handler handler);
  void OnUpdateCommand(int id, UpdateHandler rule);
  void OnUpdateCommandRange(int first, int last, UpdateHandler rule);
  // The handler and the rule registered for an id (empty when none), for a derived target that
  // replaces a command but still runs the inherited behaviour in some cases.
  Handler FindHandler(int id) const;
  UpdateHandler FindUpdateRule(int id) const;

 private:
  struct Entry {
    Handler handler;
    std::function<bool()> bound;
    bool IsBound() const { return !bound || bound(); }
  };
  std::map<int, Entry> handlers_;
  std::map<int, UpdateHandler> rules_;
};

}  // namespace pelmora
