#pragma once
// The view and playback sections of the options file: ZOOM, SLIDER, PROGRAM and WAVE_VIEW.

#include <string>

#include "pelmora/settings/ColorText.h"

namespace pelmora {

// Section ZOOM.
struct ZoomSettings {
  int rectModeX = 8;                  // RECTMODE_X
  int rectModeY = 8;                  // RECTMODE_Y
  int interval = 200;                 // INTERVAL
};

// Section SLIDER.
struct SliderSettings {
  int update = 1;                     // UPDATE
};

// Section PROGRAM (JD_GUI_COMPATI is kept in AppOptions::jdGuiCompat*).
struct ProgramSettings {
  ColorRef ptcsColorSel = 0x0000FF;   // PTCS_COLOR_SEL
  ColorRef ptcsColorOther = 0x00FF00; // PTCS_COLOR_OTHER
  ColorRef axisColor = 0xFFFFFF;      // AXIS_COLOR
  int pointSelType = 0;               // POINT_SEL_TYPE
  int pointSaveRgb = 0;               // POINT_SAVE_RGB
  std::string playRate = "15";        // PLAY_RATE
  std::string stepPlayRate = "120";   // STEP_PLAY_RATE
  int softMjDe = 0;                   // SOFT_MJ_DE (not written)
  int dspEvtMk = 0;                   // DSP_EVTMK
  int cnvedFopen = 1;                 // CNVED_FOPEN
  int regChkWarnEnb = 1;              // REGCHK_WARNENB (not written)
  int saveLiveImg = 0;                // SAVE_LIVEIMG (not written)
  int cwbW = 0;                       // CWB_W (not written)
  int cwbH = 0;                       // CWB_H (not written)
  int fcDispType = 1;                 // FC_DISPTYPE
  int dlDispType = 0;                 // DL_DISPTYPE
  ColorRef listItem0Color = 0xFFFF00; // LIST_ITEM0_COLOR (not written)
  ColorRef listNoSelColor = 0xC0C0C0; // LIST_NOSEL_COLOR (not written)
  int chgSegDelay = 500;              // CHGSEG_DELAY of PROGRAM, apart from ZELO's (not written)
  int chgSegRetry = 5;                // CHGSEG_RETRY (not written)
  int pkvdT0Set = 1;                  // PKVD_T0SET (not written)
  int fitOnOff = 0;                   // FIT_ON_OFF
  int loopMode = 0;                   // LOOPMODE
  int localizationUs = 0;             // LocalizationUS: 1 English, 2 Japanese (not written)
  bool wk1FuncEnable = false;         // WK1_FUNC_ENABLE (not written)
  int autoLivePrate = 0;              // AUTO_LIVE_PRATE (not written)
  int autoLivePrateCoeff = 50;        // AUTO_LIVE_PRATE_COEFF, above 0 (not written)
  int autoLivePrateCount = 10;        // AUTO_LIVE_PRATE_COUNT (not written)
  int appLivePolingTimer = 1;         // APP_LIVE_POLINGTIMER, above 0 (not written)
};

// Section WAVE_VIEW.
struct WaveViewSettings {
  int gcsType = 2;                    // GCS_TYPE
  std::string sgcNamYAxis;            // SGC_NAMYAXIS
  int sgcTypMinMax = 0;               // SGC_TYPMINMAX
  double sgcYMin = 0.0;               // SGC_YMIN
  double sgcYMax = 0.0;               // SGC_YMAX
  int lgndDisp = 1;                   // LGND_DISP
  int dispNsec = 0;                   // DISP_NSEC
};

}  // namespace pelmora
