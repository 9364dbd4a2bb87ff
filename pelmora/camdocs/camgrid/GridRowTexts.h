#pragma once
// The texts of the camera grid's rows that both column sets build the same way, read through
// the camera documents' text operations.

#include <string>
#include <vector>

namespace pelmora {

class CDevCtlDoc;

namespace gridrows {

inline constexpr const char* kMissing = "***";
inline constexpr const char* kDash = "---";

// ID, TYPE (model name), Nickname.
std::vector<std::string> IdentityTexts(CDevCtlDoc& doc);
// ID, TYPE, Nickname, Status.
std::vector<std::string> IdentityAndState(CDevCtlDoc& doc);
// No recorded image data, or the camera in ARM or REC.
bool IsPlayDataMissing(CDevCtlDoc& doc);
bool ShowsTimes(CDevCtlDoc& doc);
std::string FrameText(int32_t frame);
// The current position: its time text in time mode, else the frame number.
std::string PositionText(CDevCtlDoc& doc);
// "---" when not connected; the angle with 90 and 270 exchanged under exactly one mirror flag.
std::string RotationText(CDevCtlDoc& doc);
// Live Image Resolution: the JD camera's live decimation ("1/2"); "---" for other cameras.
std::string LiveDecimationText(CDevCtlDoc& doc);
// EST Select: "EST" or "---" for a JD camera, the remembered EST selection for the others.
std::string EstSelectText(CDevCtlDoc& doc);
std::string DashWhenEmpty(const std::string& text);
// LowLight of the record page.
std::string LowLightText(CDevCtlDoc& doc);
// AOI, ImageTrigger, AE, AE CYCLE of an auto-exposure and an image-trigger text; the cycle
// shows only when `withCycle`.
struct AeTexts {
  std::string aoi = kDash, imageTrigger = kDash, ae = kDash, cycle = kDash;
};
AeTexts AutoExposureTexts(const std::string& aeText, const std::string& imageTriggerText, bool withCycle);
// Rec possible Frame and Custom Trigger value.
std::string RecPossibleText(CDevCtlDoc& doc);
std::string CustomTriggerText(CDevCtlDoc& doc);
// The leading texts both column sets show alike; each set adds its own after them.
// Connection: ID, TYPE, Nickname, the address, MAC Address to Reverse.
std::vector<std::string> ConnectTexts(CDevCtlDoc& doc);
// Record page: ID, TYPE, Nickname, Status, Seg to LowLight.
std::vector<std::string> RecSceneTexts(CDevCtlDoc& doc);
// Record page: Gain to Custom Trigger value.
std::vector<std::string> RecImageTexts(CDevCtlDoc& doc);
// Play parameters page: ID, TYPE, Nickname, Status, Frame No. to Shutter.
std::vector<std::string> PlaySceneTexts(CDevCtlDoc& doc);
// Play parameters page without recorded data: stars but for the segment, which still shows;
// `starsAfterSegment` stars follow it.
std::vector<std::string> MissingPlay3Row(CDevCtlDoc& doc, int starsAfterSegment);
// An I.I. gate or gain text; "CUSTOM" shows the entry before it in the choice list (the first
// entry when the list has none; "---" when "CUSTOM" is the first entry).
std::string IntensifierText(const std::string& text, const std::vector<std::string>& choices);
// Record I.I., play image-quality (with or without RGB Matrix and Luminance encoding), play
// range (trigger time text given) and play I.I. rows.
std::vector<std::string> RecIIRow(CDevCtlDoc& doc);
std::vector<std::string> Play1Row(CDevCtlDoc& doc, bool withMatrixAndLut);
std::vector<std::string> Play2Row(CDevCtlDoc& doc, const std::string& triggerTime);
std::vector<std::string> PlayIIRow(CDevCtlDoc& doc);
// The connection configuration row of QV, JD and VOKA Eye cameras (others: empty).
std::vector<std::string> CompsRow(CDevCtlDoc& doc);

}  // namespace gridrows
}  // namespace pelmora
