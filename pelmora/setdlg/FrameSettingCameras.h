#pragma once
// What the frame rate, frame size, custom frame, view angle and variable-rate dialogs need of
// the camera documents and of the program around them. The camera questions are answered from
// the document interface (QV and WK models, the DA-8's trigger-reset and frame-straddling
// switches, the variable-rate switch and pair, the frame table); the program installs its
// adapters for the rest (options, the main frame's wait lock, the live image), and tests plug
// their own. A missing function takes the documented default.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QImage>

class QWidget;

namespace pelmora {

class CDevCtlDoc;
class CTormavexJdtblParam;

inline constexpr int kParamCustomFrame = 2054;   // custom frame (rate and size) changed
inline constexpr int kParamShutter = 2026;
inline constexpr int kParamVariableRate = 2079;  // variable-rate switch
inline constexpr int kParamVokaRate = 2502;

struct FrameSettingHosts {
  // Head type of a QV camera-table entry (1 body, 2 Q-HED, 3, 4 YS-HED); default 1.
  std::function<int(CDevCtlDoc*)> headType;
  // The head runs both heads together; default false.
  std::function<bool(CDevCtlDoc*)> mixedHeads;
  // Several heads of one camera, of both head types 2 and 4, are in the list; default false.
  std::function<bool(const std::vector<CDevCtlDoc*>&, const std::string& tableKey)> hasHeadMixture;
  // The application's mixture priority (0 Q-HED, 1 YS-HED), JD-compatible layout, seven
  // decimals of times, live display and the live image wait (ms).
  std::function<int()> mixPriority;
  std::function<void(int)> setMixPriority;
  std::function<bool()> jdGuiCompatible;
  std::function<bool()> sevenDecimals;
  std::function<bool()> liveEnabled;
  std::function<int()> liveWaitMs;
  // The main frame's wait lock around a walk over the cameras.
  std::function<void(bool on)> waitLock;
  // Live image of the view angle display.
  std::function<bool(CDevCtlDoc*, bool on)> startStopLive;
  std::function<bool(CDevCtlDoc*, const std::string& mode)> setLiveViewMode;
  std::function<bool(CDevCtlDoc*, int timeoutMs)> waitLiveImage;
  std::function<QImage(CDevCtlDoc*)> liveImage;
  // The windowing dialog of a WK camera (answers the dialog's result).
  std::function<int(CDevCtlDoc*, QWidget* parent)> runWindowing;
  // The main frame's variable-rate switch for a camera; answers the switch's new state.
  std::function<bool(CDevCtlDoc*, const std::vector<CDevCtlDoc*>&, QWidget* parent)> toggleVariableRate;
};

FrameSettingHosts& CurrentFrameSettingHosts();

// Camera questions of the frame dialogs.
bool FsIsQv(CDevCtlDoc* doc);
bool FsIsWk(CDevCtlDoc* doc);
bool FsIsVoka(CDevCtlDoc* doc);
bool FsIsQv5(CDevCtlDoc* doc);
bool FsIsConnected(CDevCtlDoc* doc);
bool FsSupportsCustomFrame(CDevCtlDoc* doc);
int FsHeadType(CDevCtlDoc* doc);
bool FsMixedHeads(CDevCtlDoc* doc);
bool FsIsCameraHead(CDevCtlDoc* doc);
bool FsHasHeadMixture(const std::vector<CDevCtlDoc*>& docs, CDevCtlDoc* doc);
int FsMixPriority();
// The head type of a QV camera-table entry: 2 for a Q-HED head, 3 for a P2V2 head, 4 for a
// YS-HED head, 1 for a camera body and every other camera.
int FsTableHeadType(const CTormavexJdtblParam& entry);
// Among the connected QV head cameras of the list with the CID, a Q-HED head and a YS-HED head
// (a list of one camera has none).
bool HasHeadMixture(const std::vector<CDevCtlDoc*>& docs, const std::string& cid);
// The DA-8's trigger-reset switch (fixed frame size per bit depth) and frame-straddling switch
// (even rates, at least 100).
bool FsSwitch2(CDevCtlDoc* doc);
bool FsSwitch4(CDevCtlDoc* doc);
bool HasVariableRateSwitch(CDevCtlDoc* doc);
// The camera the variable-rate button works on: the first one with the switch, else the last of
// the list (null for an empty list).
CDevCtlDoc* FindVariableRateCamera(const std::vector<CDevCtlDoc*>& cameras);
std::string FsVariableRateSwitchText(CDevCtlDoc* doc);
// Bit depth number ("10" of "10bit"); 0 without one.
int FsBitDepth(CDevCtlDoc* doc);
// "<id> <rate> <rate text> <size text> ..." records separated by ","; the rates (second field)
// and the sizes (fourth field, "%ldx%ld") of records with at least four fields.
void FsParseFrameTable(const std::string& table, std::vector<std::string>& rates,
                       std::vector<std::string>& widths, std::vector<std::string>& heights);
// The fixed frame unit of a bit depth under trigger reset (16 x 4 for a depth without one).
void BitDepthFrameSize(int depth, int32_t& width, int32_t& height);
// The highest rate of a camera at a size (the per-model rules), with frame straddling.
int32_t MaxRateForSize(CDevCtlDoc* doc, int32_t width, int32_t height);
// Number of a text ("500" of "500*"); 0 when it does not start with digits.
long FsNumber(const std::string& text);
bool FsParseSize(const std::string& text, long& width, long& height);
// Sorted copies: rates ascending (plain, then "*", then "CUSTOM"); sizes descending by width
// then height (plain, then "*", then "CUSTOM"). Duplicates are dropped (first kept).
std::vector<std::string> FsSortRates(const std::vector<std::string>& texts);
std::vector<std::string> FsSortSizes(const std::vector<std::string>& texts);
// Ascending by number, one copy of each text.
void FsSortNumbers(std::vector<std::string>& texts);
// Variable-rate speed ratio and high-speed frame count, and the most high-speed frames.
bool FsVariableRateTexts(CDevCtlDoc* doc, std::string& ratio, std::string& frames);
int32_t FsMaxHighSpeedFrames(CDevCtlDoc* doc);
int32_t FsClampHighSpeedFrames(CDevCtlDoc* doc, int32_t count);
int32_t FsPreTriggerFrames(CDevCtlDoc* doc);
void FsWaitLock(bool on);
// Runs the windowing dialog over the camera's recording windows; 1 when the camera took the
// chosen windows, 2 otherwise.
int FsRunWindowingDialog(CDevCtlDoc* doc, QWidget* parent);

}  // namespace pelmora
