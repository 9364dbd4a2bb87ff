// The application's superimposed image: the program's superimpose picture does the work.

#include "pelmora/appimages/SuperimposeImage.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

platform::gdi::Bitmap* CQuorvelApp::GetSuperimposeBitmap(bool grey) {
  CSuperimposeImage* image = TheSuperimposeImage();
  return image ? image->GetSuperimposeBitmap(grey) : nullptr;
}

platform::gdi::Bitmap* CQuorvelApp::GetImageBitmap() const {
  CSuperimposeImage* image = TheSuperimposeImage();
  return image ? image->GetImageBitmap() : nullptr;
}

void CQuorvelApp::SetColourBitmap(std::unique_ptr<platform::gdi::Bitmap> bitmap) {
  if (CSuperimposeImage* image = TheSuperimposeImage()) image->SetColourBitmap(std::move(bitmap));
}

void CQuorvelApp::SetGreyBitmap(std::unique_ptr<platform::gdi::Bitmap> bitmap) {
  if (CSuperimposeImage* image = TheSuperimposeImage()) image->SetGreyBitmap(std::move(bitmap));
}

void CQuorvelApp::GetSuperimposeTargetSize(int& width, int& height) const {
  if (CSuperimposeImage* image = TheSuperimposeImage()) image->GetSuperimposeTargetSize(width, height);
}

}  // namespace pelmora
