#pragma once
// What distinguishes the camera servers built from this source: their names, registry keys,
// search tags and trace tags. The V6 server (ZeloV6) uses V6(); the V5 build supplies its own.

#include <string>

namespace zelov56 {

struct ServerConfig {
  std::string serverName;      // "ZeloV6"
  std::string registryKey;     // machine key of the server's settings
  std::string rmcKey;          // its command-channel sub key
  std::string liveKey;         // its live-channel sub key
  std::string traceTag;        // first characters of every control method's trace line
  std::string searchRequest;   // the 4-byte UDP search request
  std::string searchReply;     // the tag of a search reply
  std::string nicKey;          // adapters allowed for the search
  std::string aviDownloadKey;  // switches of the download with conversion

  static const ServerConfig& V6();
};

}  // namespace zelov56
