#pragma once
// The two lowest document bases, which carry the coordinate measurement of every document:
// CReticleDoc keeps the origin and a simple measurement log (one CSV line per click);
// CReticleCustomDoc replaces the log by point-tracking data (a point list dialog showing the
// points of the current frame, the points of all frames, their coordinates file) and the
// colours of the reticle and the point marks.

#include <cstdint>
#include <fstream>
#include <list>
#include <memory>
#include <string>

#include "common/FramePos.h"
#include "pelmora/docview/Document.h"
#include "pelmora/pointdata/TotalFrameData.h"

namespace pelmora {

class CPointListDlg;
class CReticleView;

using COLORREF = std::uint32_t;

class CReticleDoc : public CDocument {
 public:
  CReticleDoc();
  ~CReticleDoc() override;

  bool OnNewDocument() override;

  virtual void GetCurrentPos(FramePos* out) const = 0;
  virtual int GetFrameRate() const = 0;
  virtual void GetItemName(std::string* out) const = 0;
  virtual bool IsMeasuring() const { return log_ != nullptr; }
  virtual double SetOriginX(double x) { x0_ = x; return x0_; }
  virtual double SetOriginY(double y) { y0_ = y; return y0_; }
  virtual double GetOriginX() const { return x0_; }
  virtual double GetOriginY() const { return y0_; }
  virtual void SetReferencePoint(const double pair[2]) {}
  virtual bool GetReferencePoint(double pair[2]) const { return false; }
  virtual void FormatFrameTime(const FramePos* pos, int rate, std::string* out) const = 0;
  virtual bool OpenMeasurementFile(const char* path);
  virtual bool CloseMeasurement();
  virtual bool WriteMeasurementLine(const char* text);
  virtual bool AddPoint(double x, double y, COLORREF colour);
  virtual bool AddPixelPoint(int x, int y) { return AddPoint(x, y, 0); }
  virtual bool ShowCursorPoint(double x, double y) = 0;
  virtual bool SelectMeasurementFile();
  virtual int EndMeasurement(bool allowCancel) { return CloseMeasurement() ? 1 : 0; }

  // The folder file dialogs of the measurement start in (the application's current folder).
  static std::string InitialFolder();

 private:
  std::unique_ptr<std::ofstream> log_;
  double x0_ = 0.0;
  double y0_ = 0.0;
};

class CReticleCustomDoc : public CReticleDoc {
 public:
  CReticleCustomDoc();
  ~CReticleCustomDoc() override;

  bool OnNewDocument() override;

  bool IsMeasuring() const override { return measuring_; }
  void SetReferencePoint(const double pair[2]) override;
  bool GetReferencePoint(double pair[2]) const override;
  bool OpenMeasurementFile(const char* path) override;
  bool CloseMeasurement() override;
  bool AddPoint(double x, double y, COLORREF colour) override;
  bool ShowCursorPoint(double x, double y) override;
  bool SelectMeasurementFile() override;
  int EndMeasurement(bool allowCancel) override;

  virtual bool GetImageSize(int* w, int* h) const = 0;
  virtual int GetFrameDisplayMode() const = 0;
  virtual void GetRecordDateTime(std::string* out) const = 0;
  virtual bool AppendFramePoints(CFrameData* frame);
  virtual bool RefreshPointList();
  virtual bool GetFramePoints(int* selected, std::list<CPointData>* out) const;
  virtual void ApplyReferenceAsOrigin();
  virtual void GetEffectiveReference(double pair[2]) const;
  virtual void SetOrigin(const double pair[2]);
  virtual bool StartMeasurement(const FramePos* pos);
  virtual bool SavePointData();
  virtual void GetPointImageSize(int* w, int* h) const { GetImageSize(w, h); }
  virtual bool QuerySavePointData(bool allowCancel);
  virtual bool CommitAndSave();

  void ShowPointList();
  void HidePointList();
  bool IsPointListHidden() const { return measuring_ && pointListVisible_ == 0; }
  // The point list is the document's measurement window: shown while its frame is active.
  void ShowMeasureWindow() { ShowPointList(); }
  void HideMeasureWindow() { HidePointList(); }
  bool HasMeasureWindow() const { return IsPointListHidden(); }
  // 1 when the measurement started at the position.
  int StartMeasurementAt(const FramePos& pos) { return StartMeasurement(&pos) ? 1 : 0; }
  // The custom reticle is on while its point data is being measured.
  bool IsCustomReticleOn() const { return IsMeasuring(); }
  void RedrawReticleView(bool erase);
  void ClearViewMeasuring();
  void SetAxisColor(const COLORREF* colour);
  bool SavePointDataAs();
  int GetPointSelectType() const;
  void SetPointSelectType(int type);
  int GetSaveRgb() const;
  void SetSaveRgb(int save);
  bool CommitCurrentFrame();
  bool BuildFrameData(const FramePos& pos, CFrameData& frame) const;

  // Asks for a coordinates file; true with the chosen path.
  virtual bool SelectPointFile(std::string* path, bool open);

  CPointListDlg* PointList() const { return pointList_.get(); }
  CTotalFrameData* PointData() const { return pointData_.get(); }
  CReticleView* FirstReticleView() const;
  COLORREF SelectedColour() const { return selectedColour_; }
  COLORREF OtherColour() const { return otherColour_; }
  COLORREF AxisColour() const { return axisColour_; }
  void SetPointColours(COLORREF selected, COLORREF other) {
    selectedColour_ = selected;
    otherColour_ = other;
  }

 private:
  void CreatePointData();
  void PlacePointListDlg();

  std::unique_ptr<CPointListDlg> pointList_;
  std::unique_ptr<CTotalFrameData> pointData_;
  COLORREF selectedColour_ = 255;
  COLORREF otherColour_ = 65280;
  COLORREF axisColour_ = 16777215;
  bool measuring_ = false;
  double originPair_[2] = {0.0, 0.0};
  double reference_[2] = {-1.0, -1.0};
  int pointListVisible_ = 0;
};

}  // namespace pelmora
