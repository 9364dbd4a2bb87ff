#pragma once
// Simulated data-acquisition boards of the DT98xx families: the board library's calls as named
// C++ functions, over boards that exist only in a board file.
//
// Boards: only those listed in the file named by TORMAVEX_DAQ_BOARDS (SetBoardFile overrides
// it); without a file there are none, so an installation without boards never shows made-up
// ones. Board file (ini):
//
//   [BOARDS]            Count=<n>
//   [BOARD_<i>]         Name=<board name>  Product=<product text, e.g. DT9834-16-0-16-OEM>
//                       Inputs=<analog inputs, default 16 for DT9834, 12 otherwise>
//
// The product text picks the family: "DT9834..." has a gain per channel-list entry, a scan
// frequency and range +/-10 V; every other product has one input range per board (+/-10 V or
// +/-5 V) and a clock frequency.
//
// Signals: input c carries A sin(2 pi f t) with f = 10 (c + 1) Hz and A = (c mod 4 + 1) / 4 of
// the entry's range (board range / gain), t = scan / rate, quantised to 16-bit offset-binary
// codes (SignalCode). The trigger input (channel number = the number of inputs) samples digital
// output line 0 of the same board: the value last written there (255 or 0), from the scan after
// the write on. The scans of one acquisition are counted from 0 at Start.
//
// Time: a sample clock in real time by default (a timer on the thread that started the
// subsystem completes buffers as their second elapses); SetSteppedTime(true) makes each turn of
// that thread's event loop complete the next queued buffer at once.
//
// Events: the buffer and queue events (kMsg*) are posted to the message target given with
// SetWndHandle, with the lParam given there, and arrive on that target's thread.
//
// Every call answers a status: kOk, or an error code.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/MessageTarget.h"

namespace platform::daq {

using Status = int;
inline constexpr Status kOk = 0;
inline constexpr Status kErrBadHandle = 1;
inline constexpr Status kErrNoBoard = 2;
inline constexpr Status kErrBadValue = 3;
inline constexpr Status kErrNoBuffer = 4;
inline constexpr Status kErrRunning = 5;
inline constexpr Status kErrStartFailed = 6;
inline constexpr Status kErrNotResponding = 7;
inline constexpr Status kErrOpenRefused = 8;
inline constexpr Status kErrNotSupported = 22;

// Subsystem types.
inline constexpr int kSubsystemAnalogIn = 0;
inline constexpr int kSubsystemDigitalOut = 3;
// Data flow, wrap mode, clock source, trigger, encoding.
inline constexpr int kDataFlowContinuous = 800;
inline constexpr int kDataFlowSingleValue = 801;
inline constexpr int kWrapNone = 1000;
inline constexpr int kClockInternal = 400;
inline constexpr int kClockExternal = 401;
inline constexpr int kTriggerSoftware = 300;
inline constexpr int kEncodingBinary = 200;
inline constexpr int kResolutionBits = 16;
// Capabilities (integer) and rate capabilities (real).
inline constexpr int kCapTriggerChannel = 0;
inline constexpr int kCapInputCount = 1;
inline constexpr int kCapHasTriggerChannel = 12;
inline constexpr int kCapHasInputCount = 13;
inline constexpr int kCapMaxFrequency = 61;
inline constexpr int kCapMinFrequency = 62;
inline constexpr int kCapAggregateFrequency = 63;
inline constexpr int kCapMinScanFrequency = 64;
// Queue sizes.
inline constexpr int kQueueReady = 1100;
inline constexpr int kQueueDone = 1101;
inline constexpr int kQueueInProcess = 1102;
// Numbered settings of the DT9834 family (ordinals 22, 124, 128, 130, 131).
inline constexpr int kSettingScanMode = 22;
inline constexpr int kSettingClockKind = 124;  // 1300 internal, 1302 external
inline constexpr int kSettingRetrigger = 128;
inline constexpr int kSettingExternalClockKind = 130;
inline constexpr int kSettingClockState = 131;  // read: 300 internal, 301 external

// Events posted to the subsystem's message target.
inline constexpr window::UINT kMsgTriggerError = 1124;
inline constexpr window::UINT kMsgUnderrunError = 1125;
inline constexpr window::UINT kMsgOverrunError = 1126;
inline constexpr window::UINT kMsgBufferDone = 1127;
inline constexpr window::UINT kMsgQueueDone = 1128;
inline constexpr window::UINT kMsgBufferReused = 1129;
inline constexpr window::UINT kMsgQueueStopped = 1130;
inline constexpr window::UINT kMsgEventError = 1131;
inline constexpr window::UINT kMsgMeasureDone = 1132;
inline constexpr window::UINT kMsgEventDone = 1135;
inline constexpr window::UINT kMsgPretriggerBufferDone = 1136;
inline constexpr window::UINT kMsgIoComplete = 1138;

struct Device;
struct Subsystem;
struct Buffer;
using HDEV = Device*;
using HDASS = Subsystem*;
using HBUF = Buffer*;

struct BoardEntry {
  std::string name;
  std::string driver;  // the enumeration's second text
};

// --- boards ----------------------------------------------------------------------------------
std::vector<BoardEntry> EnumBoards();
// The driver and product texts of a board.
Status GetBoardInfo(const std::string& name, std::string& driver, std::string& product);
Status InitBoard(const std::string& name, HDEV& device);
Status TerminateBoard(HDEV device);
Status GetDASS(HDEV device, int type, int element, HDASS& subsystem);
Status ReleaseDASS(HDASS subsystem);

// --- subsystem settings ------------------------------------------------------------------------
Status GetSSCaps(HDASS ss, int cap, int& value);
Status GetSSCapsEx(HDASS ss, int cap, double& value);
Status SetDataFlow(HDASS ss, int flow);
Status GetDataFlow(HDASS ss, int& flow);
Status SetWrapMode(HDASS ss, int mode);
Status GetWrapMode(HDASS ss, int& mode);
Status SetClockSource(HDASS ss, int source);
Status GetClockSource(HDASS ss, int& source);
Status SetClockFrequency(HDASS ss, double hz);
Status GetClockFrequency(HDASS ss, double& hz);
Status SetScanFrequency(HDASS ss, double hz);
Status GetScanFrequency(HDASS ss, double& hz);
Status SetChannelListSize(HDASS ss, int size);
Status GetChannelListSize(HDASS ss, int& size);
Status SetChannelListEntry(HDASS ss, int entry, int channel);
Status GetChannelListEntry(HDASS ss, int entry, int& channel);
Status SetGainListEntry(HDASS ss, int entry, double gain);
Status GetGainListEntry(HDASS ss, int entry, double& gain);
Status SetRange(HDASS ss, double minVolts, double maxVolts);
Status GetRange(HDASS ss, double& minVolts, double& maxVolts);
Status SetEntryValue(HDASS ss, int entry, int value);
Status GetEntryValue(HDASS ss, int entry, int& value);
Status SetSetting(HDASS ss, int ordinal, int value);
Status GetSetting(HDASS ss, int ordinal, int& value);
Status GetResolution(HDASS ss, int& bits);
Status GetEncoding(HDASS ss, int& encoding);
Status Config(HDASS ss);
Status SetWndHandle(HDASS ss, window::TargetRef target, window::LPARAM lParam);
Status SetTrigger(HDASS ss, int trigger);

// --- acquisition -------------------------------------------------------------------------------
Status Start(HDASS ss);
Status Stop(HDASS ss);
Status Abort(HDASS ss);
// Moves every buffer still queued or being filled to the done queue (the one being filled with
// the scans it holds).
Status FlushBuffers(HDASS ss);
// The oldest done buffer, or null (kOk) when there is none.
Status GetBuffer(HDASS ss, HBUF& buffer);
Status PutBuffer(HDASS ss, HBUF buffer);
Status GetQueueSize(HDASS ss, int which, int& count);
Status GetSingleValue(HDASS ss, int& code, int channel, double gain);
Status PutSingleValue(HDASS ss, int value, int line, double gain);
Status CodeToVolts(double minVolts, double maxVolts, double gain, int bits, int encoding,
                   long code, double& volts);

// --- buffers -----------------------------------------------------------------------------------
Status CallocBuffer(std::uint32_t samples, std::uint32_t sampleSize, HBUF& buffer);
Status FreeBuffer(HBUF buffer);
Status GetBufferPtr(HBUF buffer, void*& data);
Status GetValidSamples(HBUF buffer, std::uint32_t& samples);

// --- the simulation ------------------------------------------------------------------------------
// The code of input `channel` at `scan` for a rate and an entry range of +/- rangeVolts.
std::uint16_t SignalCode(int channel, std::uint64_t scan, double rate, double rangeVolts);
// Volts of a code in a range of +/- rangeVolts (the inverse of the quantisation).
double CodeVolts(std::uint16_t code, double rangeVolts);

enum Fault : unsigned {
  kFaultNone = 0,
  kFaultNoBoards = 1u << 0,     // enumeration finds nothing
  kFaultOpenRefused = 1u << 1,  // InitBoard fails
  kFaultStartFails = 1u << 2,   // Start fails
  kFaultOverrun = 1u << 3,      // buffers put back are dropped: the queue runs dry
  kFaultSilent = 1u << 4,       // the board stops answering and delivering
};
// Faults of every board (kFaultNone clears them).
void SetFaults(unsigned faults);
unsigned Faults();
// Stepped time instead of the real-time clock (applies from the next Start).
void SetSteppedTime(bool stepped);
bool SteppedTime();
// A board file used instead of TORMAVEX_DAQ_BOARDS; empty: the variable again.
void SetBoardFile(const std::string& path);
// The scan (counted from Start) from which the trigger input of a board samples the last value
// written to its digital output; -1 when nothing was written since Start.
std::int64_t DoutChangeScan(const std::string& boardName);
// Buffers currently allocated (a leak check for tests).
int LiveBuffers();

}  // namespace platform::daq
