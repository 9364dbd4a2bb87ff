#pragma once
// The property texts of the camera families: each class adds lines after named anchor lines,
// changes the value of some base lines or removes lines.
//
//   CPkvdPropetyBase
//     CPkvdPropetyJd       AE cycle, hexadecimal serial number
//     CPkvdPropetyQv       trigger and EST filters, polarity, DRES, camera time, black balance...
//       CPkvdPropetyQv5    camera head port, type and number (at the front)
//       CPkvdPropetyQv8    frame straddling, variable frame rate
//         CPkvdPropetyWK   sensor gain and nanosecond block, recording and trigger times
//     CPkvdPropetyTX893    auto exposure, recorded frames, trigger position in percent
//     CPkvdPropetyV4       MAC address; no CID, sensor temperature, serial, blocks, EST, timing

#include "pelmora/pkvdinfo/PkvdPropetyBase.h"

namespace pelmora {

class CPkvdPropetyJd : public CPkvdPropetyBase {
 public:
  explicit CPkvdPropetyJd(PkvdInfoDocument& document);
  void BuildPropertyList() override;
  void ReadProperties() override;
  void ReadCameraSN() override;
  virtual void ReadAeCycle();

 protected:
  CPropetyItem AeCycle;
};

class CPkvdPropetyQv : public CPkvdPropetyBase {
 public:
  explicit CPkvdPropetyQv(PkvdInfoDocument& document);
  void BuildPropertyList() override;
  void ReadProperties() override;
  void ReadPixelBitDepth() override;
  void ReadVideoFormat() override;
  virtual void ReadTriggerFilter();
  virtual void ReadEstFilter();
  virtual void ReadExposurePolarity();
  virtual void ReadDresMode();
  virtual void ReadCameraTime();
  virtual void ReadExposurePhase();
  virtual void ReadBlackBalance();
  virtual void ReadBlackBalanceState();
  virtual void ReadTimeStamp();
  virtual void ReadCameraSync();

 protected:
  // The QV lines in their order, each read once.
  void ReadQvLines();

  CPropetyItem TriggerFilter, EstFilter, ExposurePolarity, DresMode, CameraTime, ExposurePhase, BlackBalance,
      BlackBalanceState, TimeStamp, CameraSync;
};

class CPkvdPropetyQv5 : public CPkvdPropetyQv {
 public:
  explicit CPkvdPropetyQv5(PkvdInfoDocument& document);
  void BuildPropertyList() override;
  void ReadProperties() override;
  virtual void ReadCameraHeadDrpPort();
  virtual void ReadCameraHeadType();
  virtual void ReadCameraHeadNo();

 protected:
  CPropetyItem CameraHeadDrpPort, CameraHeadType, CameraHeadNo;
};

class CPkvdPropetyQv8 : public CPkvdPropetyQv {
 public:
  explicit CPkvdPropetyQv8(PkvdInfoDocument& document);
  void BuildPropertyList() override;
  void ReadProperties() override;
  virtual void ReadFrameStraddling();
  virtual void ReadVariableFrameRate();

 protected:
  CPropetyItem FrameStraddling, VariableFrameRate;
};

// WK times carry nanoseconds: absolute layout 4, relative layouts 7 and 8.
class CPkvdPropetyWK : public CPkvdPropetyQv8 {
 public:
  explicit CPkvdPropetyWK(PkvdInfoDocument& document);
  void BuildPropertyList() override;
  void ReadProperties() override;
  void ReadEventAbsTimeList() override;
  virtual void ReadSensorGain();
  virtual void ReadBlockInfoNs();

 protected:
  void UseNanosecondLayouts();

  CPropetyItem SensorGain, BlockInfoNs, RecTimeNs, TriggerTimeListNs;
};

class CPkvdPropetyTX893 : public CPkvdPropetyBase {
 public:
  explicit CPkvdPropetyTX893(PkvdInfoDocument& document);
  void BuildPropertyList() override;
  void ReadProperties() override;
  void ReadTriggerSelect() override;
  virtual void ReadAutoExposure();
  virtual void ReadRecFrames();

 protected:
  CPropetyItem AutoExposure, RecFrames;
};

class CPkvdPropetyV4 : public CPkvdPropetyBase {
 public:
  explicit CPkvdPropetyV4(PkvdInfoDocument& document);
  void BuildPropertyList() override;
  void ReadProperties() override;
  virtual void ReadMacAddress();
  virtual void ReadBlockInfoNs();

 protected:
  CPropetyItem MacAddress, BlockInfoNs;
};

}  // namespace pelmora
