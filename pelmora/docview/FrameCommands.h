#pragma once
// What the framework's documents and windows ask of the main frame's own command set (the
// document manager's MainFrameCommands()): the display settings pushed into every document, and
// the waveform that dropped files link to while they open.

namespace pelmora {

class IWaveLink;

// Flag bits of ApplyDisplaySettings.
inline constexpr int kApplySuperimposeType = 1 << 0;
inline constexpr int kApplyOthers = 1 << 1;
inline constexpr int kApplyFrameType = 1 << 4;
inline constexpr int kApplyComment = 1 << 8;
inline constexpr int kApplyFontSize = 1 << 12;
inline constexpr int kApplyImage = 1 << 16;
inline constexpr int kApplyIrig = 1 << 20;

class IFrameCommands {
 public:
  virtual ~IFrameCommands() = default;
  virtual void ApplyDisplaySettings(int flags, bool redraw) = 0;
  // The active waveform document's link while dropped files open; null otherwise.
  virtual IWaveLink* GetDropWaveLink() const = 0;
};

}  // namespace pelmora
