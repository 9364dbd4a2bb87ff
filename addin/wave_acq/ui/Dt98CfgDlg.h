#pragma once
// The "A/D Settings" dialog: the sampling rate, clock, trigger edge, trigger timing and sampling
// time, trigger-noise suppression and, per input channel, use, name, range, unit and linear
// equation of one device or of several devices of one model; saving and loading configuration
// sets; and in its lower half a live monitor drawing every shown device's checked channels.
// Controls keep their template ids as object names ("id5002"); the checks and commands are
// methods that a test calls without clicking.

#include <QDialog>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/wave_acq/AcqSettings.h"
#include "addin/wave_acq/Dt98Dev.h"
#include "addin/wave_acq/ui/MonitorGraph.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quillon {

class CtmCbListCtrl;

class CDt98CfgDlg : public QDialog {
 public:
  struct DeviceEntry {
    Dt98DevEx* device = nullptr;
    ChannelMap channels;         // working copy
    std::set<int> checked;       // checked channel numbers
    int channelCount = 0;        // input channels of the board
  };

  static constexpr int kMinActiveCount = 1;
  static constexpr int kMaxActiveCount = 999;

  // One device (its own configuration): every channel of its map checked.
  CDt98CfgDlg(Dt98DevEx* device, const std::string& settingsPath, QWidget* parent = nullptr);
  // Several devices by name; those named in `use` start with their channels checked.
  CDt98CfgDlg(const std::map<std::string, Dt98DevEx*>& devices, const std::map<std::string, int>& use,
              const std::string& settingsPath, QWidget* parent = nullptr);
  ~CDt98CfgDlg() override;

  // The range list and per-channel-range flag of a model.
  void SetModel(const std::string& model);

  // Checks; each failure shows its message and answers false.
  bool CheckSamplingRate();
  bool CheckSamplingTime();
  bool CheckTriggerNoise();
  // Rebuilds the checked sets from the list; the number of checked rows.
  int RebuildChecked();
  void UpdateMaxRate();
  // OK's steps: false keeps the dialog open.
  bool Apply();
  // Save...: the checks, then the file; a failed check asks for no file.
  void SaveCommand();
  bool SaveTo(const std::string& path);
  bool LoadFrom(const std::string& path);
  void ToggleMonitor();
  // A filled buffer of a monitored device is waiting (the monitor's posted notification).
  void OnMonitorBuffer(Dt98DevEx* device);
  void OnCellEdited(int row, int column, const std::string& text);
  // Opens the linear-equation dialog of a row (column 4); `run` false only prepares it (tests).
  void EditLinearEquation(int row);
  // One reading of a channel in volts at the gain of its range (0 V without the device).
  double Measure(const std::string& deviceName, int channelIndex);
  void FillList();

  std::map<std::string, DeviceEntry>& Devices() { return devices_; }
  SettingsRecord& Working() { return work_; }
  PeriodSettings& Period() { return period_; }
  int TriggerType() const { return trigType_; }
  bool MonitorRunning() const { return running_; }
  bool Expanded() const { return expanded_; }
  const std::map<Dt98DevEx*, std::unique_ptr<MonitorGraph>>& Graphs() const { return graphs_; }
  int Refreshes() const { return refreshes_; }
  CtmCbListCtrl* List() const { return list_; }
  const std::vector<std::string>& Ranges() const { return ranges_; }
  static std::string LinearEquationText(const ChannelRecord& record);
  // Tiles of k graphs in an area (Part of the monitor layout).
  static std::vector<QRect> TileRects(const QRect& area, int k);

  void accept() override;
  void done(int result) override;

 private:
  // Save's checks (rate, time, trigger count) on the values shown.
  bool CheckForSave();
  // Writes the configuration set with the trigger-count and period keys.
  bool WriteSet(const std::string& path);

  class Dt98Mon : public DtAcqMon {
   public:
    explicit Dt98Mon(CDt98CfgDlg* dialog) : dialog_(dialog) {}
    void OnBufferDone(Dt98Dev* device) override;

   private:
    CDt98CfgDlg* dialog_;
  };

  void Build();
  void Init();
  void ShowSettings();
  void EnablePeriodEdits();
  void ShowTriggerNoise(int enable, int count);
  bool ReadReal(QLineEdit* edit, float& value);
  bool ReadWhole(QLineEdit* edit, std::uint32_t& value);
  void Message(const std::string& text);
  void SetExpanded(bool expanded);
  void StopMonitor();
  // Row r >= 1: its device entry and channel index.
  bool RowChannel(int row, DeviceEntry*& entry, int& index, std::string& name);
  void StartMonitor();

  std::map<std::string, DeviceEntry> devices_;
  SettingsRecord work_;
  std::uint32_t enteredRate_ = 0;
  int trigType_ = 5;
  PeriodSettings period_;
  std::map<int, std::string> trigTexts_;
  std::vector<std::string> ranges_;
  bool perChannelRange_ = true;
  ChannelRecord collective_ = NewChannelRecord(0);
  std::string settingsPath_;
  std::string iniPath_;
  std::uint32_t monMaxSamples_ = 100000;
  bool running_ = false;
  std::map<Dt98DevEx*, std::unique_ptr<MonitorGraph>> graphs_;
  int monitored_ = 0;
  std::map<Dt98DevEx*, platform::daq::HBUF> pending_;
  std::map<Dt98DevEx*, ChannelMap> monitorMaps_;
  bool busy_ = false;
  int refreshes_ = 0;
  Dt98Mon mon_{this};
  QRect full_;
  QString textA_;
  QString textB_;
  bool expanded_ = true;

  QLineEdit* rate_ = nullptr;
  QLineEdit* maxRate_ = nullptr;
  QCheckBox* extClock_ = nullptr;
  QRadioButton* rising_ = nullptr;
  QRadioButton* falling_ = nullptr;
  QComboBox* trigger_ = nullptr;
  QRadioButton* byTime_ = nullptr;
  QRadioButton* byFrames_ = nullptr;
  QLineEdit* periodTime_ = nullptr;
  QLineEdit* periodFrames_ = nullptr;
  QCheckBox* noise_ = nullptr;
  QLabel* noiseLabel_ = nullptr;
  QLineEdit* activeCount_ = nullptr;
  QSpinBox* upDown_ = nullptr;
  CtmCbListCtrl* list_ = nullptr;
  QPushButton* monitorButton_ = nullptr;
  QLabel* shrinkMark_ = nullptr;
  QLabel* stopText_ = nullptr;
  QFrame* monitorArea_ = nullptr;
};

// Runs the dialog for one device (the device's RunConfigDialog) and for several devices (the
// manager's Configure); installed by InstallDialogs.
void InstallDialogs();

}  // namespace quillon
