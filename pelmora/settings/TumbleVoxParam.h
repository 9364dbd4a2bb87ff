#pragma once
// The record of one file downloaded from the special camera that the multi-camera control bar
// opens as a document in its automatic record loop.

#include <string>

namespace pelmora {

class CLuvexDoc;

class CTumbleVoxParam {
 public:
  virtual ~CTumbleVoxParam() = default;

  // Bits per pixel the opened document shows: 8 (black and white) for the kinds 1 and 3, else
  // 24.
  int GetBitCount() const { return kind == 1 || kind == 3 ? 8 : 24; }
  int GetBitsPerPixel() const { return GetBitCount(); }

  std::string displayName;      // shown in the loop's progress text
  std::string text2;
  int value1 = 0;
  std::string text3;
  std::string text4 = "NORMAL";
  std::string text5 = "1";
  std::string tempFile;         // opened as a recorded-file document, deleted with the list
  std::string text6;            // handed to the opened document
  int kind = 0;
  int quality = 7500;           // handed to the opened document
  int rotation = 0;             // 90 and 270 swap when exactly one flip flag is set
  int flip1 = 0;
  int flip2 = 0;
  CLuvexDoc* document = nullptr;  // the document opened for the record (not owned)
};

}  // namespace pelmora
