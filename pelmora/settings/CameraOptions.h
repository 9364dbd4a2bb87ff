#pragma once
// The camera-control sections of the options file: ZELO, DEBUG, CAMCTRL, CLIENT_DLL,
// TUMBLEVOX, ATTENTION, CAMCFG, ZADEZA0 and LKB.

#include <cstdint>
#include <string>

namespace pelmora {

// Section ZELO.
struct ZeloSettings {
  std::string lowLightJd = "100pps";  // LOWLIGHT_JD, always holds "pps"
  int livePolingRateJd = 133;         // LIVEPOLINGRATE_JD
  int livePolingRateQv = 10;          // LIVEPOLINGRATE_QV
  int liveOffDelay = 4000;            // LIVEOFFDELAY (not written)
  int liveOnDelay = 4000;             // LIVEONDELAY (not written)
  int saveLiveStopDelay = 10;         // SAVE_LIVESTOP_DELAY (not written)
  int kelvLiveEventCount = 2;         // KELV_LIVE_EVENT_COUNT, 0 reads as 1
  int jdIrigUse = 0;                  // JD_IRIGUSE
  int lensCtlTimeout = 2000;          // LENSCTLTIMEOUT
  int lensCtlRetryCount = 0;          // LENSCTLRETRYCOUNT
  // LENSCTL_CMDLINE: the lens-control program and its arguments, split at blanks (quotes keep
  // a blank in a word) and started without a shell; empty: no lens-control program (not
  // written).
  std::string lensCtlCmdLine;
  int timeTrigTimeout = 1;            // TIMETRIG_TIMEOUT
  int timeTrig = 1;                   // TIMETRIG
  int viewDelay = 1;                  // VIEW_DELAY
  int syncDelay = 1;                  // SYNC_DELAY
  int sinkRetry = 5;                  // SINKRETRY
  int logSaveDays = 10;               // LOG_SAVE_DAYS: days of activity-log folders to keep
  // R_CAMSEL_ENB is kept inverted: true when the file holds 0.
  bool rCamSelDisabled = false;
  int chgSegDelay = 500;              // CHGSEG_DELAY
  std::string dloadRangeBeg;          // DLOADRANGE_BEG
  std::string dloadRangeEnd;          // DLOADRANGE_END
  int invalidDloadRangeBeg = 1;       // INVALID_DLOADRANGEBEG
  int invalidDloadRangeEnd = 1;       // INVALID_DLOADRANGEEND
  std::string autoDloadRangeBeg;      // AUTO_DLOADRANGE_BEG
  std::string autoDloadRangeEnd;      // AUTO_DLOADRANGE_END
  int autoDload = 0;                  // AUTODLOAD
  int dloadedOpen = 1;                // DLOADED_OPEN
  int qvSyncTime = 1;                 // QV_SYNC_TIME
  int qvSyncSignal = 1;               // QV_SYNC_SIGNAL
  int jdSyncSignal = 1;               // JD_SYNC_SIGNAL
  int qvSyncTimeEstView = 1;          // QV_SYNC_TIME_EST_VIEW
  int qvWFrame = 1;                   // QV_WFRAME
  int qvWFrmSel = 1;                  // QV_WFRM_SEL
  std::string pkvdCorrespondVer = "3.2.0.2";    // PKVD_CORRESPOND_VER (not written)
  std::string zeloV5CorrespondVer = "1.0.1.1";  // ZELOV5_CORRESPOND_VER (not written)
  int spiLiveZoomEnable = 1;          // SPI_LIVE_ZOOM_ENABLE
  std::uint32_t spiLiveZoomBkColor = 0x80FFFF;  // SPI_LIVE_ZOOM_BK_COLOR
  std::uint32_t spiLiveZoomTxtColor = 0;        // SPI_LIVE_ZOOM_TXT_COLOR
  int customRateMax = 200000;         // CUSTOM_RATE_MAX
  int customRateMin = 50;             // CUSTOM_RATE_MIN
  int customRateP1V1Max = 142045;     // CUSTOM_RATE_P1V1_MAX
  int customRateP1V1Min = 50;         // CUSTOM_RATE_P1V1_MIN
  int chgIrigBoxMaster = 0;           // CHG_IRIGBOX_MASTER
  int videoOut = 0;                   // VIDEO_OUT
  int liveTimeDisp = 0;               // LIVE_TIME_DISP
  int irigLockEvent2 = 0;             // IRIG_LOCK_EVENT2 (0 while the JD-compatible UI is on)
  int cmodeImageWaitTime = 15000;     // CMODE_IMAGE_WAIT_TIME, above 0 (not written)
  int qv5LiveThrowFrame = 0;          // QV5_LIVE_THROW_FRAME (not written)
  int qv5LiveThrowTime = 1500;        // QV5_LIVE_THROW_TIME (not written)
  int autoSeq = 0;                    // AUTOSEQ
  int allRange = 0;                   // ALLRANGE
  std::int64_t autoSeqCount = 1;      // AUTOSEQCOUNT, 1..4294967295
  int autoSeqDelay = 1000;            // AUTOSEQDELAY
  int dloadMargin = 100;              // DLOADMARGIN (not written)
  int fileSystemMrgn = 100;           // FILESYSTEM_MRGN (not written)
  int operationMenuNotWarn = 0;       // OPERATION_MENU_NOT_WARN, 0 or 1
  bool mixPriority = true;            // MIX_PRIORITY: on "B1S4", off "P1V1"
  int postTrigFrameLimit = 65536;     // POST_TRIG_FRAME_LIMIT, above 0 (not written)
  int cmdEndTimeout = 30000;          // CMDEND_TIME_OUT, ms (not written)
  int inqAllQvTimeout = 60000;        // INQALL_QV_TIME_OUT, ms (not written)
  int inqAllJdTimeout = 600000;       // INQALL_JD_TIME_OUT, ms (not written)
  int diskCheckTime = 1000;           // DISK_CHECK_TIME (not written)
  int connectLstopCount = 10;         // CONNECT_LSTOP_COUNT (not written)
};

// Section DEBUG.
struct DebugSettings {
  int autoSeqAutoTrig = 0;            // AUTOSEQ_AUTO_TRIG
  int debug = 0;                      // DEBUG
  int spiEventDebug = 0;              // SPI_EVENT_DEBUG
  int checkSpeed = 0;                 // CHECK_SPEED
  int hideRingPixNum1 = 5;            // HIDE_RING_PIX_NUM_1
  int hideRingPixNum2 = 3;            // HIDE_RING_PIX_NUM_2
  int hideRingPixNum4 = 2;            // HIDE_RING_PIX_NUM_4
  int enableIISensor = 0;             // ENABLE_II_SENSOR
  int debugLiveSpeed = 0;             // DEBUG_LIVE_SPEED
  int initLiveRedraw = 0;             // INIT_LIVE_REDRAW
  int pkvdInterpolateQvCompati = 0;   // PKVD_INTERPOLATE_QV_COMPATI (never read, written)
};

// Section CAMCTRL (read only): the camera control panel's geometry.
struct CamCtrlSettings {
  int baseCtrlX = 0;                  // BASE_CTRL_X
  int baseCtrlY = 430;                // BASE_CTRL_Y
  int basicHeight = 605;              // CAMCTRL_BASIC_HEIGHT
  int expertHeight = 580;             // CAMCTRL_EXPERT_HEIGHT
};

// Section CLIENT_DLL (read only): the camera client library's retry policy.
struct ClientDllSettings {
  std::string path;                   // PATH
  int timer = 2000;                   // TIMER
  int errRetry = 5;                   // ERR_RETRY
  int errWaitMs = 1000;               // ERR_WAIT (seconds in the file)
  int saveEndWaitMs = 1000;           // SAVEEND_WAIT (seconds in the file)
  int networkErrRetry = 5;            // NETWORK_ERR_RETRY
  int networkErrWaitMs = 2000;        // NETWORK_ERR_WAIT (seconds in the file)
};

// Most ERR_CODE%d keys read from CLIENT_DLL; a larger ERR_CHECK_CNT reads this many.
inline constexpr int kMaxClientErrorCodes = 1024;

// Section TUMBLEVOX: the special camera.
struct TumbleVoxSettings {
  std::string saveFolder;             // SAVEFOLDER (empty: ROOT_FOLDER)
  int convType = 3;                   // CONVTYPE
  int quality = 7500;                 // QUALITY
  int enable = 0;                     // TUMBLEVOX_ENABLE (not written)
};

// Section ATTENTION: time-outs of attention dialogs in milliseconds.
struct AttentionSettings {
  int updtDrvTimeout = 60000;         // UPDTDRV_TIME_OUT
  int syncModeTimeout = 40000;        // SYNCMODE_TIME_OUT (not written)
  int lowLightTimeout = 20000;        // LOWLIGHT_TIME_OUT (not written)
  int defaultTimeout = 15000;         // DEFAULT_TIME_OUT (not written)
};

// A window rectangle.
struct RectI {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const RectI&) const = default;
};

// Section ZADEZA0: the recording-status window.
struct StatusWindowSettings {
  std::string fileName = "RecStatusStr.ini";  // CSTS_DISP_FILE (not written)
  int enable = 0;                             // CSTS_DISP_ENABLE, 0 or 1
};

// Section LKB (read only): the measurement program.
struct LkbSettings {
  std::string exePath;                // LKB_EXE_PATH
  std::string title;                  // LKB_TITLE
};

}  // namespace pelmora
