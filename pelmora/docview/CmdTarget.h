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
  explicit CCmdUI(int id) : id_(id) {}
  int GetID() const { return id_; }
  void Enable(bool enable = true) { enabled_ = enable; }
  void SetCheck(int check = 1) { check_ = check; checkSet_ = true; }
  void SetText(const std::string& text) { text_ = text; textSet_ = true; }
  bool IsEnabled() const { return enabled_; }
  int GetCheck() const { return check_; }
  bool IsCheckSet() const { return checkSet_; }
  bool IsTextSet() const { return textSet_; }
  const std::string& GetText() const { return text_; }

 private:
  int id_;
  bool enabled_ = true;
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

  // With `ui` null runs the command's handler, otherwise its update rule (a command that has a
  // handler but no rule is enabled). True when this target (or one it routes to) took it.
  virtual bool OnCmdMsg(int id, CCmdUI* ui);

  bool HasCommand(int id) const;

 protected:
  void OnCommand(int id, Handler handler);
  void OnCommandRange(int first, int last, Handler handler);
  void OnUpdateCommand(int id, UpdateHandler rule);
  void OnUpdateCommandRange(int first, int last, UpdateHandler rule);

 private:
  std::map<int, Handler> handlers_;
  std::map<int, UpdateHandler> rules_;
};

}  // namespace pelmora
