#pragma once
// The WK-1 document as the new-function dialog's camera document, and the program's command
// 33197 that opens the dialog for the active WK-1 window.

#include "pelmora/wkdlg/WkCameraDocument.h"

class QWidget;

namespace pelmora {

class CWK1Doc;
class CApplicationCommands;

// Runs the new-function dialog modally over a camera document.
int RunWkNewFuncDialog(WkCameraDocument& camera, QWidget* parent);

class Wk1NewFuncDocument : public WkCameraDocument {
 public:
  explicit Wk1NewFuncDocument(CWK1Doc& doc) : doc_(doc) {}

  std::string GetIfszText() override;
  void* GetCameraController() override;
  int GetCameraNumber() override;
  bool IsRecordingMemoryEmpty() override;
  std::vector<std::string> GetRecMethodList() override;
  std::vector<std::string> GetDresList() override;
  int GetRecBlockCount() override;
  long GetBlockListCount() override;
  bool ReadParam(int id, std::string& text) override;
  bool InquireParam(int id, const std::string& argument, std::string& text) override;
  int WriteParam(int id, const std::string& text) override;
  int SendParam(int id, const std::string& text) override;
  bool ReadEthConfig(EthConfig& config) override;
  int WriteEthConfig(const EthConfig& config) override;

 private:
  CWK1Doc& doc_;
};

// Fills the command table's WK hooks: offered for a WK-1 document, run modally over it.
void BindWkNewFuncCommand(CApplicationCommands& commands);
// The program's registration: the custom dialogs and, once the main frame exists, the command.
void RegisterWkNewFuncDialog();

}  // namespace pelmora
