#pragma once
// A stand-in for a V6 camera on the local machine. It answers the UDP camera search and
// accepts the command, recording-data and live connections, keeps its camera state, and can be
// told to misbehave (faults) the way cameras and networks do.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testpeers/v6cam/TtCamera.h"

namespace v6cam {

// Ways to misbehave, switched at any time.
struct Faults {
  std::atomic<bool> silentSearch{false};   // no search reply
  std::atomic<bool> silent{false};         // commands and requests get no reply
  std::atomic<bool> refuse{false};         // commands are answered with an error reply
  std::atomic<bool> closeMidReply{false};  // the connection closes half-way through a reply
  std::atomic<bool> badTag{false};         // replies carry a wrong packet tag
  std::atomic<bool> badType{false};        // replies carry a packet type above 6
  std::atomic<bool> shortLength{false};    // replies announce a length below the header's
  std::atomic<bool> oversized{false};      // replies announce far more data than they carry
  std::atomic<int> slowMs{0};              // a delay before every reply
};

// How the recording-data connection serves a recording.
struct DataSwitches {
  std::atomic<uint32_t> chunkBytes{65536};  // data bytes a PKVD reply carries; 0: all that remain
  std::atomic<uint32_t> firstChunkBytes{0};  // the same for a download's first reply; 0: chunkBytes
  std::atomic<int> pieceDelayMs{0};         // a pause before each PKVD reply that carries data (a slow link)
  std::atomic<bool> refuseOpen{false};      // OPEN is refused (with error code 7)
  std::atomic<int64_t> closeAfter{-1};      // the connection closes after that many data bytes
  std::atomic<bool> closeAtOpen{false};     // the connection closes half-way through the OPEN reply
  std::atomic<int> foreignOpenReplies{0};   // that many OPEN requests are answered with a CLOS reply
  std::atomic<uint32_t> announceExtra{0};   // OPEN announces that many bytes more than are served
  std::atomic<int64_t> damageAt{-1};        // the PKVD reply carrying this byte announces 16 less (once)
  // Damage on the way (testpeers/shared/FrameDamage.h): every download's frame section, or its
  // first bytes from the "PKVD" tag on, reaches the client with this many of its bytes flipped,
  // after the camera took their checksum; the OPEN reply reaches it announcing that many bytes
  // fewer than the recording holds. 0: as sent.
  std::atomic<int> damageFrameBytes{0};
  std::atomic<int> damageHeadBytes{0};
  std::atomic<uint32_t> damageSizeBytes{0};
  // A PKVD reply that would carry data beyond this many bytes waits until the switch is set back
  // to -1, the camera is told to stop or the stand-in stops (then it is not sent, nor any later
  // data): a save held half-way, for a test to act on while it runs.
  std::atomic<int64_t> holdAfter{-1};
  std::atomic<int> heldReplies{0};          // PKVD replies that have waited at the hold
  std::atomic<int> lastOpenHead{-1};        // the head byte of the last OPEN; 0 when it had none
  // The most PKVD requests that had come and were not answered yet (the one answered counted)
  // when one was answered: how far ahead of their replies the requests travel.
  std::atomic<int> mostRequestsWaiting{0};
  std::atomic<int> emptyReplies{0};         // PKVD requests answered without data
  // Frame access (MCLP, MCLI, MCLQ).
  std::atomic<int> mclRefuseCode{0};        // MCLP and MCLI refused with this camera code (0: no)
  std::atomic<int> mclQueryRefuseCode{0};   // MCLQ refused with this camera code (0: no)
  std::atomic<bool> mclEmpty{false};        // MCLP and MCLI accepted with size 0
  std::atomic<bool> mclWholeReplies{false}; // one PKVD reply carries all the data (larger than a slot)
  std::atomic<int> mclMaxWidth{0};          // the largest frame MCLQ reports (0: the recording's)
  std::atomic<int> mclMaxHeight{0};
  std::atomic<int> lastMclHead{-1};         // the head byte of the last frame-access request
  std::atomic<int> mclRequests{0};          // MCLP, MCLI and MCLQ requests answered
};

// What the live connection sends. Each live header carries the camera's mode and, in READY, PLAY
// and LOOP with a recording in memory, the recorded frame shown (P_CURFN) with its flag set.
struct LiveSettings {
  // 0 YC words (order Y0 Y1 Cb Cr), 4 the same in the order Cb Y0 Cr Y1, 1 a bitmap, 2 a bitmap
  // whose rows lie opposite to what its header says, 3 no picture.
  std::atomic<int> mode{0};
  std::atomic<int> width{64};
  std::atomic<int> height{48};
  std::atomic<int> bits{24};            // of the bitmap (8 or 24)
  std::atomic<int> head{1};             // the head number in the live header (one head)
  std::atomic<bool> refuseOpen{false};
  std::atomic<bool> noPicture{false};   // pixel length 0
  std::atomic<bool> badLengths{false};  // lengths that reach beyond the reply
  // YC pictures (modes 0 and 4) go out in two replies: the header part with the words up to
  // half-way through a row in the middle, then the rest of the words without a header part.
  std::atomic<bool> splitYc{false};
  // The moving mark of picture number `images` over every picture (testpeers/shared/LiveMark.h), so that
  // a view that stopped redrawing shows; off: every picture is the same.
  std::atomic<bool> mark{true};
  std::atomic<int> images{0};           // images sent
};

// The camera family the stand-in answers as: the V6 (WK) or the V5 (QV) cameras. The family
// chooses the search tags; the connections and commands are the same for both.
enum class Family { V6, V5 };

struct Options {
  Family family = Family::V6;
  std::string deviceType = "wk3 ";  // four characters
  uint16_t cameraId = 1;
  // The camera's memory in units of 2^20 bytes, reported in G_MEMTOTAL.
  uint32_t memoryMiB = 4096;
  uint32_t address = 0x7F000001;    // the address the camera announces and listens on
  uint16_t searchPort = 0;          // 0: an ephemeral port
  uint16_t commandPort = 0;
  uint16_t dataPort = 0;
  uint16_t livePort = 0;
  uint8_t headSlots = 1;
  // The heads the search reply announces by slot kind (1 an ordinary head, 2 a P1V1 head, 3 a
  // P2V2 head over two slots, 4 a B1S4 head over four slots, 0 an empty slot), in slot order;
  // the slot count follows from them. Empty: an ordinary head in each of headSlots slots. A
  // slot is a camera port, and a head is numbered by its first one; a B1S4 head works on ports 1
  // to 4 or 5 to 8 only ({2, 0, 0, 0, 4}: a P1V1 head 1 and a B1S4 head 5).
  std::vector<uint8_t> headKinds;
  bool searchOnAnyAddress = true;   // broadcasts reach only a socket bound to any address
  std::string ttdbFolder;           // the command tables; empty: commands are echoed
  // The recordings the mode machine makes; null: WK recordings (BuildRecording).
  RecordingBuilder recording = nullptr;
};

// The heads of Options::headKinds by port: each head's first port (the head's number), kind and
// ports taken; a kind 0 is an empty port.
struct HeadPort {
  int port;
  uint8_t kind;
  int width;
};
std::vector<HeadPort> HeadLayout(const std::vector<uint8_t>& kinds);
// The head type a QV camera names a head kind with ("P1V1", "P2V2", "B1S4"; "NONE" for 0).
const char* HeadTypeText(uint8_t kind);
// The ID a QV camera's head reports in L_POINFO and G_CAMINFO (by the head's number).
inline int HeadId(int head) { return 100 + head; }

class V6Camera {
 public:
  explicit V6Camera(Options options = {});
  ~V6Camera();
  V6Camera(const V6Camera&) = delete;
  V6Camera& operator=(const V6Camera&) = delete;

  // Opens the sockets and starts serving; false (with Error()) when a port cannot be had.
  bool Start();
  void Stop();
  bool Running() const { return running_; }
  const std::string& Error() const { return error_; }

  uint16_t SearchPort() const { return searchPort_; }
  uint16_t CommandPort() const { return ports_[0]; }
  uint16_t DataPort() const { return ports_[1]; }
  uint16_t LivePort() const { return ports_[2]; }
  const Options& Settings() const { return options_; }

  // Serves one connection already open on `socket` (0 command, 1 recording data, 2 live) until
  // the peer closes it, breaks the packet format or Stop is called; the socket stays open. The
  // accept loops run it for every connection; without Start it needs no port (a test hands it
  // one end of a socket pair), and the command tables are the ones `tt` has loaded.
  void ServeConnection(int channel, int socket) { Serve(channel, socket); }
  // The longest request packet taken (header included); a longer one loses the line. What the
  // servers send is at most 2048 bytes.
  static constexpr uint32_t kMaxRequestPacket = 65536;

  Faults faults;
  DataSwitches data;
  LiveSettings live;
  TtCamera tt;  // the command side

  // Counters a test can watch.
  std::atomic<int> searchRequests{0};
  std::atomic<int> connections[3] = {0, 0, 0};
  // Connections accepted whose serving has ended and whose socket is closed: with connections,
  // whether a channel (which serves one connection at a time) is free for the next one.
  std::atomic<int> connectionsEnded[3] = {0, 0, 0};
  std::atomic<int> packetsReceived{0};

 private:
  void SearchLoop();
  void AcceptLoop(int channel);
  // What one connection remembers between requests: the data the PKVD requests fetch, bytes of
  // its own (a frame-access header) followed by a part of a recording.
  struct Session {
    std::vector<uint8_t> prefix;
    std::shared_ptr<const std::vector<uint8_t>> recording;
    uint64_t base = 0, size = 0;  // the part of the recording
    uint64_t offset = 0;          // fetched so far
    bool frameAccess = false;
    bool answered = false;        // a PKVD request has been answered
    int stopsAtOpen = 0;          // the camera's stops when the download opened
    std::vector<uint64_t> damage; // positions in the recording flipped on the way
  };
  // A reply: its bytes, then (for recorded data) a run of bytes that is sent where it lies.
  struct Reply {
    std::vector<uint8_t> bytes;
    const uint8_t* tail = nullptr;
    size_t tailSize = 0;
    size_t cutAt = SIZE_MAX;  // the connection closes after this many bytes of the packet
  };
  void Serve(int channel, int socket);
  // The reply to one request on a channel (0 command, 1 recording data, 2 live); false when the
  // request gets no reply.
  bool Answer(int channel, Session& session, const std::vector<uint8_t>& request, Reply& reply);
  bool AnswerData(Session& session, const std::vector<uint8_t>& request, Reply& reply);
  // MCLP, MCLI and MCLQ.
  bool AnswerFrameAccess(Session& session, const std::vector<uint8_t>& request, Reply& reply);
  bool AnswerLive(const std::vector<uint8_t>& request, Reply& reply);
  // A download that the camera was told to stop after it opened (frame access never stops).
  bool Stopped(const Session& session) const;
  // Returns once a reply of the session whose data ends at `end` may go (see
  // DataSwitches::holdAfter).
  void WaitWhileHeld(const Session& session, uint64_t end);

  Options options_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> liveSecondPart_{false};  // the next live reply carries the rest of a split picture
  std::atomic<unsigned> liveHeadTurn_{0};    // pictures sent: a QV camera of several heads takes them in turn
  std::string error_;
  int stopPipe_[2] = {-1, -1};
  int searchSocket_ = -1;
  int listeners_[3] = {-1, -1, -1};
  uint16_t searchPort_ = 0;
  uint16_t ports_[3] = {0, 0, 0};
  std::vector<std::thread> threads_;
  std::mutex clientLock_;
  std::vector<int> clients_;
};

}  // namespace v6cam
