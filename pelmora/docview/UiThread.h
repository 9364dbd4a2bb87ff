#pragma once
// Running work on the user-interface thread from another thread. A playback thread changes
// windows only through SendToUi, which runs the work on the user-interface thread (delivered
// by its event loop, also during a message-pumping wait) and returns once it has run.

#include <functional>
#include <memory>

namespace pelmora {

// Installs the caller; call on the user-interface thread once a QApplication exists. Calling it
// again does nothing.
void InstallUiCaller();
// Removes it (on the user-interface thread).
void RemoveUiCaller();
bool IsUiThread();
// Runs the work on the user-interface thread and waits for it; on that thread, or without an
// installed caller, it runs at once.
void SendToUi(const std::function<void()>& work);
// Queues the work for the user-interface thread and returns at once; it runs there only while
// `token` is still alive. Without an installed caller it runs at once.
void PostToUi(std::weak_ptr<void> token, std::function<void()> work);

}  // namespace pelmora
