#pragma once
// The property sets of the cameras driven through the V5 and V6 camera servers: the QV series
// defines the long list; the DA-8 (and QV-2) adds frame straddling and the variable frame rate,
// and the WK-1 adds its sensor gain and nanosecond lists; both insert their lines by label.

#include "pelmora/devdoc/docparams/CamPropety.h"

namespace pelmora {

class CCamPropetyQv : public CCamPropetyBase {
 public:
  explicit CCamPropetyQv(CDevCtlDoc* doc);
  void BuildPropertyList() override;
  void Update() override;
  void UpdateCustomTriggerValue() override;
  void UpdateShutterSpeed() override;
  void UpdateCustomShutterNumerator() override;
  void UpdateCustomShutterDenominator() override;
  void UpdateESTMode() override;
  void UpdateVideoFormat() override;
  void UpdateExposureTiming() override;
  void UpdateRecShutterSpeed() override;
  void UpdateRecCustomShutterNumerator() override;
  void UpdateRecCustomShutterDenominator() override;
  void UpdateRecExposureTiming() override;
  void UpdateRecPixelBitDepth() override;
  void UpdateRecESTMode() override;
  virtual void UpdateTriggerIF();
  virtual void UpdateCameraTime();
  virtual void UpdateCameraSync();
  virtual void UpdateRecCameraSync();

  CPropetyItem m_hardwareRev, m_elapsedTime, m_blockSaveInfo, m_estFilter, m_battery, m_autoView,
      m_exposurePolarity, m_triggerIf, m_customFrameSize, m_supplyVoltage, m_dres, m_cameraTime,
      m_exposurePhase, m_timeStamp, m_rgbMatrix, m_luminance, m_imageTrigger,
      m_recCustomShutterMax, m_recImageTrigger, m_recDres, m_recExposurePhase, m_recTimeStamp,
      m_recRgbMatrix, m_recLuminance, m_currentFrame, m_tms, m_osdDisplay, m_cameraSync,
      m_recCameraSync;

 protected:
  // The shutter value "%s(%s)" of a shutter text and its exposure.
  virtual std::string ShutterText(bool record);
  void UpdateQvItems();
};

class CCamPropetyQv8 : public CCamPropetyQv {
 public:
  explicit CCamPropetyQv8(CDevCtlDoc* doc);
  void BuildPropertyList() override;
  void Update() override;
  void UpdateCameraTime() override;
  void UpdateCameraSync() override;
  void UpdateRecCameraSync() override;

  CPropetyItem m_frameStraddling, m_recFrameStraddling, m_variableRate, m_recVariableRate;

 protected:
  std::string ShutterText(bool record) override;
  void UpdateQv8Items();
};

class CCamPropetyQv5 : public CCamPropetyQv {
 public:
  explicit CCamPropetyQv5(CDevCtlDoc* doc);
  void BuildPropertyList() override;
  void Update() override;

  CPropetyItem m_headPort, m_headType, m_headNo, m_recHeadPort, m_recHeadType, m_recHeadNo;
};

class CCamPropetyWK : public CCamPropetyQv8 {
 public:
  explicit CCamPropetyWK(CDevCtlDoc* doc);
  void BuildPropertyList() override;
  void Update() override;
  void UpdateEventAbsTimeList() override;
  void UpdateRecTriggerTime() override;

  CPropetyItem m_sensorGain, m_recSensorGain, m_blockInfoNs, m_triggerTimeListNs,
      m_blockSaveInfoNs;
};

}  // namespace pelmora
