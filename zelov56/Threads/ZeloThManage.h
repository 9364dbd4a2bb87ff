#pragma once
// One camera node: the thread manager owns the node's threads (API, RMC, IMC, LIVE, SIO, the
// three socket threads and the event thread "RespCtrl"), their directory, and what the threads
// share: the connection record, one parameter store per camera head, the pending-request and
// reply lists, the ring of recent errors, the node's logs and the settings the control sets.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ulvolib/Utility/CLockSection.h"
#include "zelov56/API/EventTarget.h"
#include "zelov56/API/ZeloResp.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IF2TT/ZeloFParam.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Threads/VeyTTThread.h"
#include "zelov56/Util/FcParams.h"
#include "zelov56/Util/Logs.h"

namespace ttdb {
class ttcv3db;
}

namespace zelov56 {

class CImc;
class CAxTTConverter;
using ttdb::ttcv3db;

// Request kinds written into a pending copy's status.
inline constexpr int32_t kRequestInquiry = -2;
inline constexpr int32_t kRequestSet = -3;
inline constexpr int32_t kRequestControl = -4;

inline constexpr size_t kHeadCount = 8;
inline constexpr size_t kErrorRingSize = 32;

struct NodeErrorRecord {
  std::string source;
  int line = 0;
  int code = 0;
  int osError = 0;
  std::string message;
};

// One live timing record (kind, size and the times of its steps).
struct CYcpLog {
  uint32_t kind = 0, size = 0, reqSend = 0, tknSend = 0, tknRecv = 0, rspRecv = 0, convert = 0,
           event = 0;
};

class CZeloThreadManager : public CThreadManager {
 public:
  // Builds the connection record, lists, stores and logs, reads the server's registry key,
  // loads the tt databases and starts the event thread. Throws ulvoException (RegError for a
  // missing key, the registry text for a missing database path).
  CZeloThreadManager(const ServerConfig& config, IZeloEventTarget* target,
                     const std::string& device, int node, const std::string& logFilePath);
  ~CZeloThreadManager() override;

  // Resumes the threads in directory order, each after the previous one runs, then connects
  // their channels. Throws "cannot resume thread" / "invalid thread handle ".
  void Start() override;
  // Stops the threads in directory order and waits for each to end.
  void Stop() override;

  void WriteActivityLog(const std::string& text) override;
  void WriteErrorLog(const std::string& text) override;
  void LogError(const ulvoException& error) override;
  // Records the error in the ring and, with `notify`, posts it to the API thread as 1025.
  void ReportError(const char* sender, const ulvoException& error, bool notify) override;
  void WriteIfLog(const std::string& text) { m_ifLog.WriteLine(text); }
  void WriteCmdLog(const std::string& text) { m_cmdLog.WriteLine(text); }

  // The camera-head store at a 0-based index; the first one when the index is out of range.
  CDrpParameter* GetNode(int index);
  // The store of a 1-based head number (the first one for 0 or less or beyond the stores).
  CDrpParameter* HeadStore(int head) { return GetNode(head - 1); }
  size_t NodeCount() const { return m_nodes.size(); }

  // Pending request list (copies of the control's requests).
  ZeloFuncParam* AddRequest(const ZeloFuncParam& record);
  ZeloFuncParam* FindRequest(const ZeloFuncParam& record);
  ZeloFuncParam* FindRequestById(int32_t id);
  ZeloFuncParam* FindExpiredRequest(uint32_t timeoutMs);
  bool RemoveRequest(const ZeloFuncParam& record);
  // Removes the pending requests that `which` picks and returns copies of them.
  std::vector<ZeloFuncParam> TakeRequests(const std::function<bool(const ZeloFuncParam&)>& which);
  size_t PendingCount() const;
  // Reply list (copies that the threads post to the API thread).
  ZeloFuncParam* AddReply(const ZeloFuncParam& record);
  bool RemoveReply(const ZeloFuncParam& record);
  // Removes exactly this record when it is a reply copy; any other pointer is left alone.
  bool DropReply(const ZeloFuncParam* record);
  size_t ReplyCount() const;

  // The next request number: 1, 2, ... up to 2147483647, then 1 again; never 0 or negative.
  int32_t NextRequestNumber();
  // Sets the counter (the number last handed out); for tests of the wrap.
  void SeedRequestCounter(int32_t last) { m_requestCounter = static_cast<uint32_t>(last); }

  // Hands a response record to the event thread.
  void PostResponse(const ZeloRespParam& record) { m_resp->PostResponse(record); }

  // Services for the control.
  bool IsLive() const;
  bool IsSaving() const;
  // A stop that goes to the camera (its mode READY, L_STOP) while a download runs: the
  // recording-data channel takes the end of the camera's data as that stop.
  void NoteCameraStop();
  void SetSaveMethod(int16_t method);
  void AddSaveBuffer(void* buffer, uint32_t size);
  void ClearAllSaveBuffers();
  // The node's recording-data channel, null when it has none.
  CImc* Imc() const;
  // Frame access through the recording-data channel (results as the channel reports them).
  bool FrameAccessOpen() const;
  bool FrameReaderPrepared() const;
  int32_t ReadFrames(int kind, int32_t block, int64_t frame, int32_t count, void* buffer,
                     int32_t size, int32_t* length);
  int32_t QueryCurrentFrameSize(int32_t block, int64_t frame, int32_t* width, int32_t* height);
  int32_t GetMaxFrameSize(int32_t* width, int32_t* height);
  int32_t QueryStraddlingType(int32_t block, int64_t frame, int32_t* timing);
  int32_t SetFrameBlock(int32_t block);
  int32_t OpenFrameAccess();
  int32_t CloseFrameAccess();
  static const char* FrameTypeName(int kind);
  // Services for the event thread (transfers into the container's buffers).
  uint8_t* ImcBlockAddress(ZeloFuncParam* block, int32_t offset) const;
  void ReturnImcRecord(ZeloFuncParam* block);
  bool RequestNextBlock();

  // Live timing records: the token times SIO stamps on the live channel's newest record, and
  // the event time the API thread stamps (written to the live timing log when it is open).
  void StampLiveToken(bool received);
  void StampLiveTiming(bool writeLog = true);
  void AddLiveTiming(const CYcpLog& record);
  void ClearLiveTimings();
  void WriteLiveTiming(const CYcpLog& record);

  const NodeErrorRecord& ErrorAt(size_t slot) const { return m_errors[slot % kErrorRingSize]; }
  size_t ErrorIndex() const { return m_errorIndex; }
  const std::string& LogFolder() const { return m_logFolder; }
  const ServerConfig& Config() const { return m_config; }
  IZeloEventTarget* Target() const { return m_target; }
  // The tt database (null when its files could not be loaded) and the parameter converter.
  ttcv3db* Database() const { return m_db.get(); }
  const CAxTTConverter* Converter() const { return m_converter.get(); }

  std::atomic<int32_t> nCamHead{0};
  std::atomic<int32_t> nSaveHead{0};
  std::array<uint32_t, kHeadCount> storeKeys{};
  std::atomic<uint32_t> pendingAttention[2] = {0, 0};
  ZeloConnectParam connectRecord;
  std::atomic<bool> connected{false};
  std::atomic<int16_t> saveMethod{0};
  std::atomic<bool> saveActive{false};  // set by the API thread's Save state until its end
  std::atomic<uint32_t> maxSaveSize{33554440};
  std::atomic<uint32_t> attentionMask[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  CFcParams fcParams;
  bool outputSaveTime = false;
  int nodeNumber = 0;
  std::string deviceText;  // the whole text given to Connect

 protected:
  void StartEventThread();
  void OpenLogs(const std::string& logFilePath);
  std::string MakeLogFolder(const std::string& logFilePath) const;

  const ServerConfig& m_config;
  IZeloEventTarget* m_target;
  std::vector<std::unique_ptr<CDrpParameter>> m_nodes;
  std::string m_cmdDbPath;
  std::string m_prmDbPath;
  std::unique_ptr<ttcv3db> m_db;
  std::unique_ptr<CAxTTConverter> m_converter;
  std::unique_ptr<CZeloResp> m_resp;

  std::list<std::unique_ptr<ZeloFuncParam>> m_requests;
  mutable ulvo::CLockSection m_requestLock{true};
  std::list<std::unique_ptr<ZeloFuncParam>> m_replies;
  mutable ulvo::CLockSection m_replyLock{true};

  ulvoLogWFile m_ifLog{"IfNode", ulvoLogWFile::kNoNumber, "log"};
  ulvoLogWFile m_errLog{"Error", ulvoLogWFile::kNoNumber, "log"};
  ulvoLogWFile m_actLog{"ActNode", ulvoLogWFile::kNoNumber, "log"};
  CLogWFilePipe m_cmdLog;
  std::string m_logFolder;

  std::array<NodeErrorRecord, kErrorRingSize> m_errors;
  size_t m_errorIndex = 0;
  ulvo::CLockSection m_errorLock{true};

  bool m_liveLogEnabled = false;
  ulvo::CLockSection m_liveLock{true};
  std::string m_liveLogPath;
  std::FILE* m_liveLog = nullptr;
  std::list<CYcpLog> m_liveTimings;

  std::atomic<uint32_t> m_requestCounter{0};
};

class CZeloTcpThreadManager : public CZeloThreadManager {
 public:
  // Creates the node's threads, suspended, in the order API, RMC, IMC, LIVE, SIO, LiveSock,
  // PKVDSock, CmdSock. A thread that cannot be made ends the construction with the thread's
  // error; the half-built node is taken down.
  CZeloTcpThreadManager(const ServerConfig& config, IZeloEventTarget* target,
                        const std::string& device, int node, const std::string& logFilePath);
  ~CZeloTcpThreadManager() override;

  // Posts one request to the API thread; returns its request number (0 for CONNECT,
  // DISCONNECT and INQALL). Throws the record's ZeloParamError for a camera-mode control
  // without a text.
  int32_t Request(const std::string& name, const ZeloFuncParam& record);

 private:
  void PostApi(int32_t id, void* data);
  void CreateThreads();
};

// "\n", "\t" and "\x" escapes resolved: a backslash and 'n' become a line feed, with 't' a tab,
// with any other character that character; a backslash at the very end is dropped.
std::string UnescapeText(const std::string& text);

}  // namespace zelov56
