#pragma once
// Writing one scene of a data magazine into a new vi-family recorded file (layout 0x3200):
// the scene's general, play, frame-size and noise data become the "GENP", "PLAY", "PLY0",
// "FSZP", "FSZ0" and "FPNP" sections, followed by the chosen frames and the trailer.

#include <cstdint>

namespace jd_pkvd_fc {

class DataMagazine;
class JdIPKVDW;

// Writes frames [firstFrame, lastFrame] of vi or vir2 scene `sceneIndex` of `medium` through
// `writer`, which gives the file its real name only once the trailer is on the disk; a failure
// raises and leaves no file under the real name (the writer removes its temporary file).
// Raises ulvoException code 100 "DM-file not support device type." for a scene of another
// kind, 100 "DM-file not found scene index." / "DM-file not found FPN Data." when the scene's
// blocks or noise data cannot be read, Range<long>::illegal for a reversed range, code 215
// "WriteFrame range error." for frames outside the scene's recorded range, and
// ulvoWfile::XWrite when a frame cannot be read from the medium or written.
void WriteFromMedia(JdIPKVDW& writer, DataMagazine& medium, int sceneIndex, int32_t firstFrame,
                    int32_t lastFrame);

}  // namespace jd_pkvd_fc
