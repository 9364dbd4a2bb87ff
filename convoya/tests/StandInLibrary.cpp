// A stand-in of the batch conversion library for Convoya's tests: the ten exports (nine when
// built without TransferFormat2B) answer as the script file named by TORMAVEX_STANDIN_SCRIPT
// says, read at every start:
//   mode=done|fail|never   how a started job ends (never: only StopTransfer ends it, status 4)
//   polls=N                how many status polls a job stays running first (done and fail)
// Every call is appended as one line to the file named by TORMAVEX_STANDIN_CALLS.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex gLock;
std::string gMode = "done";
int gPolls = 0;
int gPolled = 0;
uint8_t gState = 3;  // no job
std::string gSource;

void Note(const std::string& line) {
  if (const char* calls = std::getenv("TORMAVEX_STANDIN_CALLS")) std::ofstream(calls, std::ios::app) << line << "\n";
}

void ReadScript() {
  gMode = "done";
  gPolls = 0;
  const char* path = std::getenv("TORMAVEX_STANDIN_SCRIPT");
  if (path == nullptr) return;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("mode=", 0) == 0) gMode = line.substr(5);
    if (line.rfind("polls=", 0) == 0) gPolls = std::atoi(line.c_str() + 6);
  }
}

uint8_t Start(const char* source) {
  std::lock_guard lock(gLock);
  ReadScript();
  gSource = source ? source : "";
  gPolled = 0;
  gState = 0;
  return 0;
}

}  // namespace

STANDIN_EXPORT void CheckPKVD(const char*, uint8_t* result) { *result = 0; }
STANDIN_EXPORT void TransferFormat(const char* source, const char*, uint8_t, const char*, uint8_t* result) {
  Note("TransferFormat");
  *result = Start(source);
}
STANDIN_EXPORT void TransferFormat2(const char* source, const char*, uint8_t, uint8_t, const char*, uint8_t* result) {
  Note(std::string("TransferFormat2 ") + source);
  *result = Start(source);
}
#ifndef STANDIN_WITHOUT_2B
STANDIN_EXPORT void TransferFormat2B(const char* source, const char*, const char*, uint8_t, uint8_t, const char*,
                                     uint8_t* result) {
  Note(std::string("TransferFormat2B ") + source);
  *result = Start(source);
}
#endif
STANDIN_EXPORT void CheckStatus(const char* source, uint8_t, uint8_t* status) {
  std::lock_guard lock(gLock);
  if (gState == 0 && gMode != "never" && ++gPolled > gPolls) gState = gMode == "fail" ? 2 : 1;
  *status = source && gSource == source ? gState : 3;
}
STANDIN_EXPORT void CheckProgress(const char*, uint8_t, int32_t* total, int32_t* remaining, uint8_t* result) {
  std::lock_guard lock(gLock);
  *total = 100;
  *remaining = 100 - gPolled;
  *result = gState == 0 || gState == 1 ? 0 : 1;
}
STANDIN_EXPORT void StopTransfer(const char*, uint8_t, uint8_t* result) {
  Note("StopTransfer");
  std::lock_guard lock(gLock);
  if (gState == 0) gState = 4;
  *result = 0;
}
STANDIN_EXPORT void CheckConvertedFile(const char* path, uint8_t, uint8_t* result) {
  Note(std::string("CheckConvertedFile ") + path);
  *result = 0;
}
#ifndef STANDIN_WITHOUT_2B
STANDIN_EXPORT void CheckConvertedFileB(const char* path, const char*, uint8_t, uint8_t* result) {
  Note(std::string("CheckConvertedFileB ") + path);
  *result = 0;
}
#endif
STANDIN_EXPORT int32_t GetError(int32_t* code, int32_t* subCode, char* buffer, int32_t size) {
  const std::string text = "999,stand-in failure,0,scripted,";
  if (buffer && code && subCode && size > 0) {
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(size) - 1));
    *code = 999;
    *subCode = 0;
  }
  return static_cast<int32_t>(text.size() + 1);
}
