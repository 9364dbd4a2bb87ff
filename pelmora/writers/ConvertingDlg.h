#pragma once
// CConvertingDlg: the progress of a conversion or a segment scan (dialog template 130,
// caption "Making a movie file"): a total and a remaining count, the remaining text formatted
// from a string resource, the time text and the cancelled flag. The logic lives here; the
// window is a ProgressFace (a Qt dialog in the program), none in tests.

#include <functional>
#include <memory>
#include <string>

#include "pelmora/writers/ConvertingHost.h"
#include "pelmora/writers/WriterTexts.h"

namespace pelmora {

class CConvertingDlg {
 public:
  using FaceFactory = std::function<std::unique_ptr<ProgressFace>()>;

  explicit CConvertingDlg(FaceFactory faceFactory = {});
  virtual ~CConvertingDlg();
  CConvertingDlg(const CConvertingDlg&) = delete;
  CConvertingDlg& operator=(const CConvertingDlg&) = delete;

  // Stores message and caption; total and remaining become total / divisor.
  void SetCounts(int total, int divisor, const std::string& caption, const std::string& message);
  // SetCounts, then makes the window (when there is a face) and initialises it.
  void CreateProgress(int total, int divisor, const std::string& caption, const std::string& message);
  // Puts the text into the time field when the window exists.
  void SetTimeText(const std::string& text);
  // Formats the remaining text with the remaining count and steps the progress bar.
  virtual void StepProgress();
  // The Cancel button: sets the cancelled flag (the loop sees it after its next frame).
  virtual void OnCancel();
  void ShowWindow(bool show);
  void SetProgressRange(int total);
  void DestroyWindow();

  bool IsCancelled() const { return m_cancelled != 0; }
  int Total() const { return m_total; }
  int Remaining() const { return m_remaining; }
  const std::string& RemainingText() const { return m_remainText; }
  const std::string& TimeText() const { return m_timeText; }
  ProgressFace* Face() const { return m_face.get(); }

  // The format resource of the remaining text (76 frames, 577 segments).
  int m_remainFormatId = kIdsRemainingFrames;

 protected:
  void OnInitDialog();
  std::string FormatRemaining(int count) const;

  int m_cancelled = 0;
  int m_total = 1;
  int m_remaining = 1;
  std::string m_remainText;
  std::string m_timeText;
  std::string m_message;
  std::string m_caption;
  FaceFactory m_faceFactory;
  std::unique_ptr<ProgressFace> m_face;
};

// "%dmin %dsec remaining" of a number of seconds.
std::string FormatRemainingTime(unsigned seconds);

}  // namespace pelmora
