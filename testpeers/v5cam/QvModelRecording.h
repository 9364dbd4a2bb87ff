#pragma once
// QV recordings that the conversion engine develops, one per camera model and DE-5 head, with a
// time-stamp block before or after the image of every frame record, laid out for the stand-in's
// recording-data connection (OPEN/PKVD/CLOS and the frame-access requests MCLP, MCLI, MCLQ):
//   camera->tt.RecordBuilt(v5cam::BuildQvModelRecording(v5cam::QvModelPreset("QV5_B1S4")));

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testpeers/v6cam/Recording.h"

namespace v5cam {

struct QvModelOptions {
  std::string deviceType = "qv1 ";
  int readoutType = 0;         // DE-5 heads: 1 P1V1, 2 B1S4
  uint16_t orderWord = 0;      // header word 40 (the B1S4 blocks need 0x000F)
  uint16_t stampPixels = 64;   // 256 for the B1S4 head
  uint16_t timeStampWord = 1;  // header word 36: 0 no stamps, bit 2 the block after the image
  uint32_t version = 0x11A01;  // camera version (DE-5 stamps are kept from 0x11A01 on)
  int width = 32, height = 16, bits = 10;
  int frames = 4;              // one block, frames 0 to frames - 1
  // A K-HED head's recording: the play section's format number above 5999, a camera from
  // 0x13C00, and one record more in front of the block's frames (its head record).
  bool kHedHead = false;
};

// The options of a model: "QV1", "QV1F", "QV3", "QV5_P1V1", "QV5_B1S4", "QV8" (others: QV1).
QvModelOptions QvModelPreset(const std::string& model);

// The recording (the record's width and height are the frame's; the block entries are the QV
// play section's 68-byte entries).
std::shared_ptr<v6cam::WkRecording> BuildQvModelRecording(const QvModelOptions& options);

// The 10-bit level of pixel (x, y) of frame f before the colour mosaic (three bars).
std::vector<uint16_t> QvModelFrameSamples(const QvModelOptions& options, int frame);

}  // namespace v5cam
