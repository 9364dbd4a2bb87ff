#pragma once
// Parameter ids of the V5 server that the setting texts, their writers and the choice lists
// read and write (the tt names in the comments).

namespace pelmora::v5set {

// general values
inline constexpr int kDeviceId = 1016;        // G_DEVID
inline constexpr int kDeviceType = 1017;      // G_DEVTYP
inline constexpr int kSerialNumber = 1018;    // G_CPUBSN
inline constexpr int kShutterList = 1027;     // G_SHUTLST
inline constexpr int kDeviceVersion = 1032;   // G_DEVVER
inline constexpr int kEthernet = 1048;        // G_ETHCFG
inline constexpr int kBattery = 1051;         // G_BATCSTS
inline constexpr int kShutterInfo = 1064;     // G_SHUTINFO
inline constexpr int kLowLight = 1065;        // G_LOWLIGHT
inline constexpr int kHardwareRevision = 1092;  // G_HWREV
inline constexpr int kSystemTime = 1003;      // G_STIME
inline constexpr int kSegmentList = 1563;     // L_SEGLST

// recording side
inline constexpr int kFrameSizeCode = 2002;   // R_CFSZ
inline constexpr int kRecScene = 2004;        // R_SCENE
inline constexpr int kRecTriggerSelect = 2005;  // R_TSEL
inline constexpr int kRecTriggerValue = 2006;   // R_TRG_VAL
inline constexpr int kRecMessage = 2014;      // R_RMSG
inline constexpr int kRecGain = 2020;         // R_GAIN
inline constexpr int kRecWhiteBalance = 2021;  // R_WB
inline constexpr int kRecEnhance = 2022;      // R_ENH
inline constexpr int kRecGamma = 2023;        // R_GAM
inline constexpr int kRecChroma = 2024;       // R_CHROMA
inline constexpr int kRecKnee = 2025;         // R_KNEE
inline constexpr int kRecShutter = 2026;      // R_SHUTTER
inline constexpr int kRecCustomShutter = 2033;  // R_SH_CUSTOM
inline constexpr int kRecEstMode = 2036;      // R_ESTMODE
inline constexpr int kRecAutoExposure = 2052;  // R_AUTOEXP
inline constexpr int kRecDynamicRange = 2053;  // R_DRES
inline constexpr int kRecCustomFrame = 2054;  // R_IFSZC
inline constexpr int kRecLowLight = 2067;     // R_LOWLIGHT
inline constexpr int kRecRateText = 2502;     // recording rate text of the current segment
inline constexpr int kRecSizeText = 2503;     // frame size text of the current segment
inline constexpr int kShutterListStart = 2509;  // first index of the shutter list
inline constexpr int kShutterListFirst = 2510;  // the first shutter entry is offered
inline constexpr int kRecFrameCount = 2512;
inline constexpr int kCustomFrameInUse = 2514;  // "TRUE" while a custom frame size is used
inline constexpr int kFrameSizeTable = 4003;  // R_IFSZ

// playback side (the recording in memory)
inline constexpr int kPlayScene = 3004;       // P_SCENE
inline constexpr int kPlayTriggerSelect = 3005;  // P_TSEL
inline constexpr int kPlayMessage = 3014;     // P_RMSG
inline constexpr int kPlayGain = 3020;        // P_GAIN
inline constexpr int kPlayWhiteBalance = 3021;  // P_WB
inline constexpr int kPlayEnhance = 3022;     // P_ENH
inline constexpr int kPlayGamma = 3023;       // P_GAM
inline constexpr int kPlayChroma = 3024;      // P_CHROMA
inline constexpr int kPlayKnee = 3025;        // P_KNEE
inline constexpr int kPlayShutter = 3026;     // P_SHUTTER
inline constexpr int kPlayCustomShutter = 3033;  // P_SH_CUSTOM
inline constexpr int kPlayEstMode = 3036;     // P_ESTMODE
inline constexpr int kPlayRecTime = 3046;     // P_RTIME2
inline constexpr int kPlayAutoExposure = 3052;  // P_AUTOEXP
inline constexpr int kPlayRateText = 3502;    // recording rate of the recording in memory
inline constexpr int kPlaySizeText = 3503;    // frame size of the recording in memory

// The unit of a custom shutter counted in nanoseconds.
inline constexpr int kNanosecondUnit = 1000000000;

// String table entries of the setting texts.
inline constexpr int kStringMicroseconds = 69;          // "%ldus"
inline constexpr int kStringPosi = 171;
inline constexpr int kStringNega = 172;
inline constexpr int kStringSyncInt = 198;
inline constexpr int kStringSyncExt = 199;
inline constexpr int kStringSyncIrig = 200;
inline constexpr int kStringCharNone = 233;
inline constexpr int kStringCharFrame = 234;
inline constexpr int kStringCharAll = 235;
inline constexpr int kStringFrameFrame = 236;
inline constexpr int kStringFrameTime = 237;
inline constexpr int kStringFrameAbsTime = 238;
inline constexpr int kStringFrameMemory = 239;
inline constexpr int kStringColourWhite = 245;
inline constexpr int kStringColourBlack = 246;
inline constexpr int kStringExposureT3 = 892;
inline constexpr int kStringExposureT4 = 893;
inline constexpr int kStringExposureNative = 899;
inline constexpr int kStringTenthMicroseconds = 1933;  // "%0.1fus"
inline constexpr int kStringAestSync = 1935;
inline constexpr int kStringEstSync = 4096;
inline constexpr int kStringInternalSync = 4150;

}  // namespace pelmora::v5set
