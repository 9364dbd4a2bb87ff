#pragma once
// Rich error information: one error record per thread (which interface failed, who reported it
// and a description for the user), set by a server before it returns a failure and taken by the
// caller. A dispatch call turns a record set by the member into DISP_E_EXCEPTION with the
// record's texts (see DispatchTable).
//
// The record is shared by every module of the process (program and server libraries) when the
// program links platform_com, which exports the record's accessor for the servers it loads.

#include <optional>
#include <string>

#include "platform/com/unknown.h"

namespace platform::com {

struct ErrorRecord {
  IID iid;                  // interface whose member failed
  std::string source;       // usually the ProgID of the class
  std::string description;  // the message
};

// Replaces the calling thread's record.
void setErrorInfo(ErrorRecord record);
// Takes the calling thread's record (it is cleared); none when nothing was reported.
std::optional<ErrorRecord> getErrorInfo();
void clearErrorInfo();

// Sets the record and returns `hr`: `return reportError(E_FAIL, IID_IMine, "Mine.Mine", text);`
HRESULT reportError(HRESULT hr, const IID& iid, std::string source, std::string description);

inline constexpr IID IID_ISupportErrorInfo = makeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");

// Tells whether an interface of the object reports failures through the error record.
class ISupportErrorInfo : public IUnknown {
 public:
  static constexpr const IID& iid = IID_ISupportErrorInfo;
  // S_OK when members of `iid` set the record on failure, S_FALSE otherwise.
  virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

}  // namespace platform::com
