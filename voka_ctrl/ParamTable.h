#pragma once
// The controller's parameter table: the 85 parameter ids a client reads and writes with a
// value text. Each id has up to three operations: a write that parses the text into the camera
// data, a read that formats it, and an apply that sends the written value to the camera at once
// when the controller is in one of the id's listed states.
//
// Failures: VokaParamNotSupport (no such id or operation), VokaIllegalParam (a text the
// parameter cannot take; nothing is changed), VokaModeError (a request the state does not
// allow) and VokaRemoteError (an apply whose camera command failed; nothing is changed).

#include <cstddef>
#include <cstdint>
#include <string>

#include "voka_ctrl/ParamData.h"

namespace voka_ctrl {

// What the parameter rows reach besides the camera data: the worker's state and queue and the
// client's events.
class CVokaParamHost {
 public:
  virtual ~CVokaParamHost() = default;
  virtual CV4ParamData& ParamData() = 0;
  virtual CCameraWriter& Camera() = 0;
  // The name of the worker's current state ("READY", "VIEW", ...).
  virtual std::string StateName() const = 0;
  // Posts a message to the worker's queue (priority 5, signalled).
  virtual void PostMessage(int messageId) = 0;
  // Tells the client that a parameter changed as a consequence of another write.
  virtual void ParameterChanged(int id, const std::string& text) = 0;
};

class CVokaParamTable {
 public:
  // Worker modes in which applies run.
  static constexpr int kModeReady = 1, kModeView = 2, kModeLoop = 6;
  // Messages a write posts.
  static constexpr int kMsgView = 2, kMsgArm = 3, kMsgRec = 4, kMsgPlay = 5, kMsgReady = 16,
                       kMsgWhiteBalance = 20, kMsgBlackBalance = 21;
  static constexpr char kSourceUnit[] = "VokaPIF";

  // The value text of `id` (VokaParamNotSupport "VokaIF Get not support.").
  static std::string Read(int id, CVokaParamHost& host);
  // Parses and stores `text`; in one of the id's apply states (`mode`) also sends it to the
  // camera. Returns 0. A value that goes to the camera is stored once the camera took it: until
  // then, and after a refusal (VokaRemoteError), reads answer the value before, and the changes
  // it brings to other parameters are told once it is stored.
  static int Set(int id, CVokaParamHost& host, const std::string& text, int mode);

  static bool Has(int id);
  static size_t Rows();

  // The applies a whole parameter set is sent with (light mode, trigger position, shutter,
  // frame rate, gain selection); each returns the first failing command's result or 0.
  static int ApplyLightMode(CV4ParamData& d, CCameraWriter& camera);
  static int ApplyTriggerPosition(CV4ParamData& d, CCameraWriter& camera);
  static int ApplyShutter(CV4ParamData& d, CCameraWriter& camera);
  static int ApplyFrameRate(CV4ParamData& d, CCameraWriter& camera);
  static int ApplyGainSelect(CV4ParamData& d, CCameraWriter& camera);
};

// The leading decimal number of a text as a signed 32-bit value (blanks, a sign, digits;
// 0 without digits; saturated beyond the range).
int32_t LeadingNumber(const std::string& text);

}  // namespace voka_ctrl
