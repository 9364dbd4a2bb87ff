#pragma once
// What the document framework asks of the program's main window without knowing the window:
// its nested wait cursor, its busy state, its close button and the status bar's position and
// colour fields. The main frame implements it.

#include <cstdint>

namespace pelmora {

class IFrameServices {
 public:
  virtual ~IFrameServices() = default;
  // The wait cursor over the whole program, nested: each begin is ended once; both answer the
  // depth after the call.
  virtual int BeginWaitCursor() = 0;
  virtual int EndWaitCursor() = 0;
  // Set while the frame runs an automatic operation: then only camera documents may be
  // activated and the format conversion is refused.
  virtual bool IsBusy() const = 0;
  // Greys the main window's close button (a close is refused meanwhile) or enables it again.
  virtual void SetSystemCloseEnabled(bool enable) = 0;
  // The status bar's image position and the pixel colour under the cursor (0x00BBGGRR).
  virtual void SetCursorPosition(double x, double y) = 0;
  virtual void SetPixelColor(std::uint32_t rgb) = 0;
};

// The wait cursor for a scope; nothing without a main window.
class FrameWaitCursor {
 public:
  explicit FrameWaitCursor(IFrameServices* frame) : frame_(frame) {
    if (frame_) frame_->BeginWaitCursor();
  }
  ~FrameWaitCursor() {
    if (frame_) frame_->EndWaitCursor();
  }
  FrameWaitCursor(const FrameWaitCursor&) = delete;
  FrameWaitCursor& operator=(const FrameWaitCursor&) = delete;

 private:
  IFrameServices* frame_;
};

// True while the main window is busy; false without one.
inline bool IsFrameBusy(const IFrameServices* frame) { return frame && frame->IsBusy(); }

}  // namespace pelmora
