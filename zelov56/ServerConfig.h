#pragma once
// What distinguishes the camera servers built from this source: their names, class, registry
// keys, search tags and trace tags, and the tables that differ between the builds (model names,
// the recording-header sections they read, the frame buffer of frame access, their string
// table). The V6 server (ZeloV6) uses V6(), the V5 server (ZeloV5) V5().

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/guid.h"

namespace zelov56 {

class ApiStateSet;
struct AxTTRow;
struct DrpCatalogue;
struct RmcRules;

// One row of a model-name table: the name of the codes that contain (or, for an equals row,
// are) one of the row's texts.
struct ModelNameRow {
  bool equals = false;
  std::vector<std::string> codes;
  const char* name = "";
};
using ModelNameTable = std::vector<ModelNameRow>;

struct ServerConfig {
  std::string serverName;      // "ZeloV6", "ZeloV5"
  std::string registryKey;     // machine key of the server's settings
  std::string rmcKey;          // its command-channel sub key
  std::string liveKey;         // its live-channel sub key
  std::string traceTag;        // first characters of every control method's trace line
  std::string searchRequest;   // the 4-byte UDP search request
  std::string searchReply;     // the tag of a search reply
  std::string nicKey;          // adapters allowed for the search
  std::string aviDownloadKey;  // switches of the download with conversion
  platform::com::CLSID classId;  // the control's class (its registration names the folder)

  // Model names with blanks and with dashes.
  const ModelNameTable* modelTextRows = nullptr;
  const ModelNameTable* modelDashRows = nullptr;
  // Recording headers: the section tags whose data the header buffer locates, and the layout
  // version whose play section is the 64-block form.
  std::vector<std::string> headerTags;
  uint32_t playV2Layout = 0;
  // The frame buffer of frame access: the largest frame the camera can deliver.
  int32_t frameBufferWidth = 0;
  int32_t frameBufferHeight = 0;
  int16_t frameBufferBits = 0;
  // Device types (four characters) and the least firmware version (x 100) of frame access.
  std::vector<std::string> frameAccessModels;
  int frameAccessMinVersion = 0;
  // The server's own string table, by language (1033 English, 1041 Japanese).
  std::string (*loadString)(int id, int language) = nullptr;
  // The control's ProgIDs (versioned and version-independent).
  std::string progId;
  std::string independentProgId;
  // Record sizes of the camera family: a time-stamp record, the header of a live image reply,
  // and the control's live image buffer (a 40-byte bitmap header and the largest live image).
  size_t timeStampRecordBytes = 0;
  size_t liveHeaderBytes = 0;
  size_t liveImageBytes = 0;
  // Control rules of the family: the Set ids that return the camera to READY, the Inquiry ids
  // that carry the caller's text and those that carry it as a number, and the block states
  // beyond COMP, ABORT, REC and ARM that count as a recorded block.
  std::vector<int16_t> setReadyIds;
  std::vector<int16_t> inquiryTextIds;
  std::vector<int16_t> inquiryNumberIds;
  std::vector<std::string> extraRecordedStates;
  // Request routing of the family: the CTRL ids that stop a save; whether a mode change to READY
  // during a save becomes a stop-save, and whether a save with conversion first selects the
  // save head.
  std::vector<int16_t> stopSaveIds;
  bool readyStopsSave = false;
  bool fcSaveSelectsSaveHead = false;
  // Whether the node reads the registry switch OutputSaveTime.
  bool readsOutputSaveTime = false;
  // The control's event interface, and whether it has the AuxTunnel event.
  platform::com::IID eventsIid;
  bool auxTunnelEvent = false;
  // Whether the API and recording-data threads trace their messages as "[APP]" rather than
  // under their own names.
  bool appEventLines = false;
  // The API thread's states, their transitions and rules.
  const ApiStateSet* apiStates = nullptr;
  // Whether SIO takes a disconnect asked for in its own state (closing every connection).
  bool sioDisconnectState = false;
  // The parameter-id table of the tt commands and the parameter store's catalogue.
  const std::vector<AxTTRow>* idTable = nullptr;
  const DrpCatalogue* catalogue = nullptr;
  // The status Save reports when the control holds no node (-15 as for a node without its
  // recording-data channel, or -1 as every other method without a node).
  int32_t saveWithoutNodeStatus = -15;
  // The command channel's list rules: always-sent ids, follow-up inquiries, attention events,
  // the recording methods of the time-stamp plans and the inquiry plan.
  const RmcRules* rmcRules = nullptr;
  // The live channel's reply buffers, and whether its palette pictures (kind 2) go through the
  // tone curve of LiveGamma and LiveF2BlackLevel.
  uint32_t liveReplyBytes = 14811136;
  bool liveToneCurve = false;
  // The recording-data channel's chunk limit (and slot size) of a save to disk.
  uint32_t downloadChunkBytes = 15177256;
  // Whether a YC live picture may span several replies (a reply without a header part carries
  // the next words of the picture begun before); else each reply holds a whole picture.
  bool liveYcAcrossReplies = false;
  // Whether a download with conversion takes the converter of the camera's QV model and head (the
  // WK cameras have one for every model).
  bool qvConverters = false;
  // The text before "Not Found Save Directry" when a download with conversion finds no output
  // folder; its one %s is the folder.
  const char* saveFolderErrorFormat = "Not Found Save Directry %.512s ";
  // Whether a live open error closes the live channel itself. The WK API thread refuses a stop
  // while the channel is not live, so its channel closes itself (and never completes the start
  // with status 0); the QV API thread stops the channel itself after a failed start, which then
  // keeps the open error's status.
  bool liveOpenErrorCloses = true;

  static const ServerConfig& V6();
  static const ServerConfig& V5();
};

}  // namespace zelov56
