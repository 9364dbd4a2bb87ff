#pragma once
// The controller's failure kinds. Each is an ulvoException (source, line, code, value, text)
// and adds no field of its own, so a catcher of ulvoException catches them all; catch the
// specific kinds first.

#include <string>

#include "ulvolib/Utility/ulvoException.h"

namespace voka_ctrl {

#define VOKA_CTRL_ERROR_KIND(Name)                                        \
  class Name : public ulvo::ulvoException {                               \
   public:                                                                \
    using ulvo::ulvoException::ulvoException;                             \
  };

// A camera command failed: code = the operation, value = the telegram library's result.
VOKA_CTRL_ERROR_KIND(VokaRemoteError)
// Writing the recorded file failed: value = the system error.
VOKA_CTRL_ERROR_KIND(VokaWriteErr)
// The black-frame store of a save could not be allocated.
VOKA_CTRL_ERROR_KIND(VokaFaildBlkDataAlloc)
// The save folder does not exist or is no acceptable folder text.
VOKA_CTRL_ERROR_KIND(VokaFindNotSaveDir)
// The save folder's disk has less free space than the file needs.
VOKA_CTRL_ERROR_KIND(VokaNotEnoughDiskSpace)
// A parameter value text that the parameter cannot take: code 0, value = the system error.
VOKA_CTRL_ERROR_KIND(VokaIllegalParam)
// A parameter id without the asked-for read or write: code = the id.
VOKA_CTRL_ERROR_KIND(VokaParamNotSupport)
// A request the current state does not accept: code = the id.
VOKA_CTRL_ERROR_KIND(VokaModeError)

#undef VOKA_CTRL_ERROR_KIND

inline constexpr char kRemoteErrorText[] = "VokaIF comunication error.";
inline constexpr char kWriteErrorText[] = "VokaIF fwrite error.";

}  // namespace voka_ctrl
