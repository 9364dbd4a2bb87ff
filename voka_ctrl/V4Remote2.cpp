#include "voka_ctrl/V4Remote2.h"

#include <cstdio>

#include "telgar/client/ModuleFolder.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/TickCount.h"
#include "voka_ctrl/CommandTable.h"

namespace voka_ctrl {

namespace {

std::string TablePath(const std::string& clsid) {
  // Beside the controller; without a folder of its own the name alone fails to open, so the
  // working folder is never read.
  const std::string folder = telgar::client::ControllerModuleFolder(clsid);
  return (folder.empty() ? std::string() : folder + "/") + kCommandTableFile;
}

ulvo::C2DVector ReadTable(const std::string& path) {
  if (path.empty() || path.front() != '/')
    throw ulvo::C2DVector::FileException(__FILE__, __LINE__, 0, 0,
                                         "FileException:" + path + " Realize Error");
  try {
    return ulvo::C2DVector(path, ',');
  } catch (const ulvo::C2DVector::FileException& e) {
    throw ulvo::C2DVector::FileException(__FILE__, __LINE__, e.code, e.osError,
                                         "FileException:" + path + " Realize Error");
  }
}

}  // namespace

CV4Remote2::CV4Remote2(CCamDataLock& dataLock, std::string clsid)
    : CV4Remote(clsid), dataLock_(dataLock), tablePath_(TablePath(clsid)), v4cmdcsv_(ReadTable(tablePath_)) {}

CV4Remote2::~CV4Remote2() { close_cmd_log(); }

int CV4Remote2::CommandRow(int id) const { return CommandTableRow(v4cmdcsv_, id); }

void CV4Remote2::OpenCommandLog(const std::string& nodeText, const std::string& folder) {
  if (!cmdLog_) cmdLog_ = std::make_unique<CVokaCmdLog>(nodeText);
  cmdLog_->Open(folder);
}

void CV4Remote2::close_cmd_log() {
  if (cmdLog_ && cmdLog_->IsOpen()) cmdLog_->Close();
  cmdLog_.reset();
  ulvo::DebugOutput("CV4Remote2::close_cmd_log()\n");
}

void CV4Remote2::GiveUpRequests() {
  givenUp_ = true;
  try {
    CancelCommand();
  } catch (const telgar::client::TelgarException& e) {
    // A library that cannot abandon a wait: the request under way ends with its time-out.
    ulvo::DebugOutput("CV4Remote2::GiveUpRequests() %s\n", e.message.c_str());
  }
}

void CV4Remote2::Log(const std::string& line) {
  if (cmdLog_) cmdLog_->WriteLine(line);
}

int CV4Remote2::RequestCommand(int id, int rw, uint32_t value, char** data, int* len) {
  // A row without a name fails here (out of range), before anything is sent.
  const std::string name = CommandTableName(v4cmdcsv_, id);
  int result = kGivenUp;
  for (int attempt = 1; attempt <= kAttempts && !givenUp_.load(); ++attempt) {
    char line[160];
    std::snprintf(line, sizeof line, ">> send (%s, %c, %d, NULL, %d)", name.c_str(), rw == 1 ? 'W' : 'R',
                  static_cast<int>(value), len ? *len : 0);
    Log(line);
    const uint32_t before = ulvo::GetTickCount();
    {
      CCamDataLock::Released unlocked(dataLock_);
      result = CV4Remote::RequestCommand(id, rw, value, data, len);
    }
    const uint32_t took = ulvo::GetTickCount() - before;
    const int received = len ? *len : 0;
    std::string text(160, '\0');
    text.resize(static_cast<size_t>(std::snprintf(text.data(), text.size(),
                                                  "<< result[%d] : tick = %ld : rcvlen = %d ", result,
                                                  static_cast<long>(took), received)));
    const char* bytes = data ? *data : nullptr;
    for (int i = 0; bytes && i < received && i < kLoggedDataBytes; ++i) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned>(static_cast<uint8_t>(bytes[i])));
      text += hex;
    }
    Log(text);
    if (result == 0) return 0;
  }
  return result;
}

}  // namespace voka_ctrl
