#pragma once
// Message hooks: objects that see a window's events before the window does. A hook is a Qt
// event filter; several hooks of one window form a chain in which the hook installed last
// sees an event first, and an event a hook does not take goes on to the next hook and finally
// to the window. A window that is destroyed loses all its hooks.
//
// CPalMsgHandler kept a window's palette realised on palette displays; with true-colour
// displays only it has nothing to do and passes every event on.

#include <QObject>

#include <map>
#include <vector>

class QEvent;
class QWidget;

namespace pelmora {

class CMsgHook : public QObject {
  Q_OBJECT
 public:
  CMsgHook() = default;
  ~CMsgHook() override;

  // Hooks the window (null unhooks); true.
  bool HookWindow(QWidget* window);
  QWidget* HookedWindow() const { return window_; }
  bool IsHooked() const { return window_ != nullptr; }

  // Sees one event of the hooked window; true takes it (neither later hooks nor the window
  // see it). The default passes it on.
  virtual bool WindowProc(QEvent* event);
  // What this class's WindowProc does with the event being seen now: passes it on. An
  // override ends with it for the events it leaves alone.
  bool Default();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class CMsgHookMap;
  QWidget* window_ = nullptr;
  QEvent* current_ = nullptr;
};

// The program's register of hooked windows.
class CMsgHookMap : public QObject {
  Q_OBJECT
 public:
  static CMsgHookMap& Instance();

  void Add(QWidget* window, CMsgHook* hook);
  void Remove(CMsgHook* hook);
  void RemoveAll(QWidget* window);
  // The hooks of a window, the one that sees events first at the front.
  std::vector<CMsgHook*> HooksOf(const QWidget* window) const;
  CMsgHook* FirstHook(const QWidget* window) const;

 private:
  void OnWindowDestroyed(QObject* window);

  std::map<const QObject*, std::vector<CMsgHook*>> chains_;
};

class CPalMsgHandler : public CMsgHook {
  Q_OBJECT
 public:
  // The number of palette colours changed: always 0 on a true-colour display.
  virtual int DoRealizePalette(bool foreground) { return 0; }
  int RealizePalette(bool foreground) { return DoRealizePalette(foreground); }
};

}  // namespace pelmora
