#pragma once
// Message hooks: objects that see a window's events before the window does. The register of
// hooked windows filters the events of each hooked window and hands them to HookWndProc;
// several hooks of one window form a chain in which the hook installed last sees an event
// first, and an event a hook does not take goes on to the next hook and finally to the window.
// A window that is destroyed loses all its hooks.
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
  // see it). The default hands it to the next hook of the window, or, after the last one,
  // leaves it to the window itself (false).
  virtual bool WindowProc(QEvent* event);
  // What this class's WindowProc does with the event being handled now (the thread's current
  // hooked event): passes it on. An override ends with it for the events it leaves alone.
  bool Default();

 private:
  friend class CMsgHookMap;
  QWidget* window_ = nullptr;
};

// The hooked window's event procedure: the event becomes the thread's current hooked event
// (the previous one is restored afterwards, so hooks may send events of their own), and the
// window's first hook sees it. True when a hook took it.
bool HookWndProc(QObject* window, QEvent* event);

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
  CMsgHook* FirstHook(const QObject* window) const;
  // The hook after this one in its window's chain; null after the last.
  CMsgHook* NextHook(const CMsgHook* hook) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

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
