#include "common/ui/UiHooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "common/RangeCheckValues.h"

namespace pelmora {
namespace {

UiHooks& Hooks() {
  static UiHooks hooks;
  return hooks;
}

struct Text {
  int id;
  const char* english;
};

// The English texts of the string ids the controls show.
constexpr Text kTexts[] = {
    {52, "Frame Rate"},
    {75, "file '%s' already exists.\n Overwrite?."},
    {202, "Please wait for a while until the INIT of the camera ends. "},
    {275, "The lack of free space"},
    {303, "Unexpected error"},
    {321, "Frames that can be downloaded"},
    {322, "No Media"},
    {516, "CAMERA"},
    {531, "Warning"},
    {532, "The setup folder does not exist.\n%s"},
    {542, "Collective"},
    {556, "Rec. Top[sec]"},
    {558, "Rec. Bottom[sec]"},
    {573, "Seg"},
    {591, "Save Start[sec]"},
    {592, "Save End[sec]"},
    {601, "New Folder"},
    {602, "Please specify the folder of a preservation place."},
    {630, "Status"},
    {651, "Name"},
    {652, "Pkvd Top[sec]"},
    {653, "Pkvd Bottom[sec]"},
    {654, "Conv. Start[sec]"},
    {655, "Conv. End[sec]"},
    {657, "File name"},
    {658, "Save in"},
    {678, "Block"},
    {686, "There is different block from the inputted range( %s To %s )."},
    {839, "Save. Start[F]"},
    {840, "Save. End[F]"},
    {856, "Rec. Top[F]"},
    {857, "Rec. Bottom[F]"},
    {958, "The file extension is not specified.\n\nInput the file extension."},
    {4044, "It is not possible to input it excluding the alphanumeric character. "},
    {4046, "The password is different. \nPlease input a correct password. "},
    {4284, "Save as type"},
    {4292, "0"},
    {4293, "MS Sans Serif"},
};

}  // namespace

void SetUiHooks(UiHooks hooks) { Hooks() = std::move(hooks); }

const UiHooks& GetUiHooks() { return Hooks(); }

ScopedUiHooks::ScopedUiHooks(UiHooks hooks) : previous_(Hooks()) { Hooks() = std::move(hooks); }

ScopedUiHooks::~ScopedUiHooks() { Hooks() = std::move(previous_); }

void ApplyDialogTexts(QWidget& window, int templateId) {
  const auto& text = Hooks().dialogText;
  if (!text || templateId <= 0) return;
  if (const std::string caption = text(templateId, 0); !caption.empty())
    window.setWindowTitle(QString::fromStdString(caption));
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const QString name = w->objectName();
    if (!name.startsWith(QLatin1String("id"))) continue;
    bool number = false;
    const int id = name.mid(2).toInt(&number);
    if (!number || id <= 0) continue;
    const std::string own = text(templateId, id);
    if (own.empty()) continue;
    const QString shown = QString::fromStdString(own);
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(shown);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(shown);
  }
}

std::string UiText(int id) {
  if (const auto& load = Hooks().loadString) {
    std::string text = load(id);
    if (!text.empty()) return text;
  }
  for (const Text& t : kTexts)
    if (t.id == id) return t.english;
  return {};
}

std::string UiFormat(int id, ...) {
  const std::string format = UiText(id);
  va_list args;
  va_start(args, id);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format.c_str(), copy);
  va_end(copy);
  std::string out;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format.c_str(), args);
    out.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  return out;
}

void UiBeep(unsigned type) {
  if (const auto& beep = Hooks().beep) {
    beep(type);
    return;
  }
  QApplication::beep();
}

void UiMainFrameCommand(int commandId) {
  if (const auto& command = Hooks().mainFrameCommand) command(commandId);
}

std::string UiOptionsFilePath() {
  const auto& path = Hooks().optionsFilePath;
  return path ? path() : std::string();
}

bool UiTimesInSeconds() {
  const auto& seconds = Hooks().timesInSeconds;
  return seconds && seconds();
}

std::string UiFormatSeconds(double seconds) {
  if (const auto& format = Hooks().formatSeconds) return format(seconds);
  return FormatTimeOrDash(seconds);
}

int UiRunModal(QDialog& dialog) {
  if (const auto& run = Hooks().runModal) return run(dialog);
  return dialog.exec();
}

BeepRecorder::BeepRecorder() : previous_(Hooks().beep) {
  Hooks().beep = [this](unsigned type) { beeps_.push_back(type); };
}

BeepRecorder::~BeepRecorder() { Hooks().beep = std::move(previous_); }

}  // namespace pelmora
