#pragma once
// CGVCfgDlg (template 434, "Graph Display Settings"): edits the graph configuration of a
// waveform data set: which channels are drawn and on which Y axis, the Y axes (name, scale),
// each drawn channel's colour, line style and linear equation, and the frame (title, subtitle,
// background colours, grid lines). "Apply" hands the edited configuration to the caller at
// once; after the modal run the caller reads the modified and applied flags: on OK with
// modified it applies BuildConfig's result, on Cancel with applied it restores the
// configuration it had before.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QStringList>

#include "addin/common/WvadGraph.h"
#include "common/ui/BaseDialog.h"
#include "common/ui/ColorRef.h"
#include "pelmora/wave/GraphConfig.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelmora {

class CGVChList;
class CToolTipListCtrl;
class ColorSelBtn;

// The application's settings the dialog starts new axes from and keeps up to date (section
// WAVE_VIEW and FRAME_DISP of the options file).
struct GraphSettingsDefaults {
  std::string yAxisName;  // SGC_NAMYAXIS; empty: "Voltage[V]"
  int scaleType = 0;      // SGC_TYPMINMAX
  double yMin = 0.0;      // SGC_YMIN
  double yMax = 0.0;      // SGC_YMAX
  bool xInSeconds = true; // FRAME_DISP is 1
};

class CGVCfgDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 434;
  static constexpr std::size_t kMaxYAxes = 6;
  static constexpr std::size_t kMaxNameBytes = 16;
  static constexpr std::size_t kMaxTitleBytes = 64;
  static constexpr unsigned kColorNotify = 0x0400 + 600;  // WM_USER+600

  using ApplyHandler = std::function<void(const GraphConfig&)>;

  // `defaults` may be null (built-in defaults, nothing kept); `apply` receives Apply's result.
  CGVCfgDlg(std::vector<addin::WaveBlockRef> blocks, const GraphConfig& config, QWidget* parent,
            GraphSettingsDefaults* defaults = nullptr, ApplyHandler apply = {});
  ~CGVCfgDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnApply();

  // The buttons.
  void OnShowChannel();   // "=>"
  void OnHideChannel();   // "<="
  void OnJoinAll();
  void OnSeparateAll();
  void OnAddYAxis();
  void OnDeleteYAxis();
  void OnChangeScale();
  // Axis names: only axis nodes can be renamed; the end of an edit is refused (false) for an
  // empty name or one longer than 16 bytes.
  bool BeginAxisRename();
  bool EndAxisRename(const std::string& name, bool cancelled);
  // Notifications of the controls.
  void OnColorNotify(int controlId);
  void OnGridCheck();
  bool OnNumberEdited(int controlId);
  bool OnTitleEdited(int controlId);
  void OnChannelDblClk(int row, int column);
  void OnGetChoices(int column, QStringList* choices);
  void OnChannelCellEdited(int controlId, int row, int column, const QString& text);
  // Makes the axis current (as selecting its node or one of its channels' nodes).
  void SelectAxis(addin::GraphYAxis* axis);

  // Before OK and Apply: an axis, a channel on every axis, title and subtitle of at most 64 bytes.
  bool CheckSettings();
  void BuildConfig(GraphConfig& config) const;

  bool IsModified() const { return modified_; }
  bool IsApplied() const { return applied_; }
  bool IsEditing() const { return editing_; }
  const std::vector<std::unique_ptr<addin::GraphYAxis>>& Axes() const { return axes_; }
  const std::vector<std::unique_ptr<addin::GraphChannel>>& Hidden() const { return hidden_; }
  addin::GraphYAxis* CurrentAxis() const { return current_; }
  const GscSettings& BaseRecord() const { return gsc_; }
  const QStringList& Choices() const { return choices_; }

  // Picks a colour starting from the given one; false when the user cancelled. Unset: the
  // colour dialog.
  std::function<bool(COLORREF& color)> chooseColor;

  CToolTipListCtrl* hiddenList = nullptr;  // 1711
  QTreeWidget* axisTree = nullptr;         // 1716
  CGVChList* channelList = nullptr;        // 1717
  QLineEdit* scaleEdit = nullptr;          // 1727
  QLineEdit* titleEdit = nullptr;          // 1729
  QLineEdit* subtitleEdit = nullptr;       // 1730
  ColorSelBtn* insideColor = nullptr;      // 1734
  ColorSelBtn* outsideColor = nullptr;     // 1735
  ColorSelBtn* gridColor = nullptr;        // 1733
  QCheckBox* gridX = nullptr;              // 1736
  QCheckBox* gridY = nullptr;              // 1738
  QLineEdit* xFrequency = nullptr;         // 1739
  QLineEdit* yFrequency = nullptr;         // 1740
  QLabel* xUnit = nullptr;                 // 1756
  QPushButton* applyButton = nullptr;      // 1726

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFromConfig(const GraphConfig& config);
  void FillLists();
  void FillHiddenList();
  void FillChannelList();
  QTreeWidgetItem* AddAxisNode(addin::GraphYAxis* axis);
  void RefillAxisNode(QTreeWidgetItem* node);
  QTreeWidgetItem* NodeOfAxis(const addin::GraphYAxis* axis) const;
  std::string ChannelText(const addin::GraphChannel& channel) const;
  std::string ChannelUnit(const addin::GraphChannel& channel) const;
  std::unique_ptr<addin::GraphYAxis> NewAxisLike(const addin::GraphYAxis* model, const std::string& name) const;
  std::string DefaultAxisName() const;
  void SetModified(bool modified);
  void WriteControls();
  int FirstRate() const;
  double ParsedNumber(const QLineEdit* edit) const;
  std::string ScaleText(const addin::GraphYAxis& axis) const;
  void Warn(const std::string& text);

  std::vector<addin::WaveBlockRef> blocks_;
  GscSettings gsc_;
  std::vector<std::unique_ptr<addin::GraphYAxis>> axes_;
  std::vector<std::unique_ptr<addin::GraphChannel>> hidden_;
  addin::GraphYAxis* current_ = nullptr;
  GraphSettingsDefaults ownDefaults_;
  GraphSettingsDefaults* defaults_;
  ApplyHandler apply_;
  QStringList choices_;
  bool editing_ = false;
  bool modified_ = false;
  bool applied_ = false;
  bool filling_ = false;
};

}  // namespace pelmora
