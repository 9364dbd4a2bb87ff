// One picture of every dialog (and the Japanese gain and tone-curve dialogs) under the test
// output folder, each as it opens.
#include <gtest/gtest.h>

#include "jd_pkvd_fc/dialogs/CustomChromaDlg.h"
#include "jd_pkvd_fc/dialogs/CustomGainDlg.h"
#include "jd_pkvd_fc/dialogs/CustomGammaDlg.h"
#include "jd_pkvd_fc/dialogs/CustomLutDlg2.h"
#include "jd_pkvd_fc/dialogs/DefectFilterDlg.h"
#include "jd_pkvd_fc/dialogs/tests/DialogTesting.h"

namespace jd_pkvd_fc::dialog_test {
namespace {

// A luminance frame with a gradient and a bright square.
std::vector<uint16_t> Frame(int w, int h) {
  std::vector<uint16_t> v(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      v[static_cast<size_t>(y) * w + x] =
          static_cast<uint16_t>(x > w / 3 && x < w / 2 && y > h / 3 && y < h / 2 ? 230 : 16 + (x * 150) / w);
  return v;
}

void GainDialogPicture(const std::string& name) {
  FakeOwner owner;
  const std::vector<uint16_t> frame = Frame(320, 240);
  CCustomGainDlg d(320, 240, frame, &owner);
  d.SetRange(16, 255, 940);
  d.SetInitial(10, 120);
  d.OnInitDialog();
  SaveScreenshot(d, name);
}

void LutDialogPicture(const std::string& name) {
  FakeOwner owner;
  CCustomLutDlg2 d(3000, 200, 70, 12, &owner);
  d.OnInitDialog();
  SaveScreenshot(d, name);
}

TEST(DialogPictures, EveryDialogAsItOpens) {
  GainDialogPicture("gain-dialog");
  LutDialogPicture("custom-lut-dialog");
  {
    FakeOwner owner;
    CCustomChromaDlg d(&owner, true);
    d.SetInitial(-45, 1.25f);
    d.OnInitDialog();
    SaveScreenshot(d, "chroma-dialog");
  }
  {
    CCustomGammaDlg d;
    d.OnInitDialog();
    SaveScreenshot(d, "gamma-dialog");
  }
  {
    CCustomFiletrDlg d;
    d.OnInitDialog();
    SaveScreenshot(d, "filter-dialog");
  }
  {
    CLutSelDlg d;
    SaveScreenshot(d, "lut-selection-notice");
  }
  {
    CDefectFilterDlg d;
    d.m_defect.Resize(5, 1);
    d.m_defect.kernel[0].weights = {50, 0, 0, 0, 50};
    d.OnInitDialog();
    SaveScreenshot(d, "defect-filter-dialog");
  }
  {
    FakeOwner owner;
    std::vector<uint16_t> pattern = Frame(64, 48);
    CFPNOffsDlg d(&owner, 16, 6, 64, 48, pattern);
    d.OnInitDialog();
    SaveScreenshot(d, "black-level-dialog");
  }
  Language japanese(QLocale::Japanese);
  GainDialogPicture("gain-dialog-ja");
  LutDialogPicture("custom-lut-dialog-ja");
}

}  // namespace
}  // namespace jd_pkvd_fc::dialog_test
