#pragma once
// CLuvexFileSaveDlg: a save dialog that checks the chosen name before it closes. The name must
// be a valid base name, must not be a file the program has open, and replacing an existing file
// is asked about; a refused name keeps the dialog open.

#include "common/ui/FileDlg2.h"

#include <functional>
#include <string>

namespace pelmora {

class CLuvexFileSaveDlg : public CFileDlg2 {
  Q_OBJECT
 public:
  // True when a document of the program has the file open.
  using OpenCheck = std::function<bool(const std::string& path)>;

  CLuvexFileSaveDlg(const std::string& defaultExt, const std::string& fileName,
                    const std::string& filter, QWidget* parent = nullptr);

  // The check of the file-name-accepted hook: true accepts the name (after the user agreed to
  // replace an existing file), false keeps the dialog open. Messages go to the user.
  static bool CheckFileName(const std::string& path, const std::string& defaultExt,
                            const OpenCheck& isOpen, QWidget* parent = nullptr);

  OpenCheck isOpenInProgram;

 public slots:
  void accept() override;

 private:
  std::string defaultExt_;
};

}  // namespace pelmora
