#pragma once
// Generated recordings of every camera family opened through the conversion server, for the
// recording-information tests: one recording per family, its client and its information
// document.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/PkvdClientInfoDocument.h"
#include "platform/com/variant.h"

namespace pelmora::testkit {

// Families with their generated recording: "jd", "jd-multi", "qv", "qv5", "qv8", "wk", "wk-v2",
// "tx893", "v4", "vi".
std::vector<std::string> FamilyNames();

struct OpenRecording {
  // A client document stand-in: the current position only.
  struct Owner : PkvdFcClientOwner {
    FramePos pos{0, 0};
    FramePos ClientCurrentPos() const override { return pos; }
    void OnFrameConverted(int64_t) override {}
  };

  std::shared_ptr<void> files;  // keeps the recording's folder
  std::string path;
  Owner owner;
  CPkvdFcClient client{&owner};
  std::unique_ptr<PkvdClientInfoDocument> document;
};

// Server properties answered with other values (by dispatch id).
using PropertyOverrides = std::map<platform::com::DISPID, platform::com::Variant>;

// Writes the family's recording and opens it; the document's range covers the recording.
std::unique_ptr<OpenRecording> OpenFamilyRecording(const std::string& family, const PropertyOverrides& overrides = {});

}  // namespace pelmora::testkit
