#pragma once
// CCifToJdPkvd: the import server's object. It remembers the chosen scene between calls and
// reads the cartridge afresh for each dialog and conversion.

#include <memory>
#include <string>

#include "cif2pkvd/cartridge/reader/SceneReader.h"
#include "cif2pkvd/server/ICifToJdPkvd.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"

namespace cif2pkvd {

class CCifToJdPkvd final
    : public platform::com::DispatchObject<CCifToJdPkvd, ICifToJdPkvd, platform::com::ISupportErrorInfo> {
 public:
  CCifToJdPkvd();
  ~CCifToJdPkvd() override;
  static const platform::com::DispatchTable<CCifToJdPkvd>& members();

  platform::com::HRESULT SceneSelectDlg(const std::string& bstrFname, const std::string& bstrCaption,
                                        const std::string& bstrMsg, int32_t* pbVal) override;
  platform::com::HRESULT GetCutRange(int32_t* lSelectIndex, int32_t* lpStart, int32_t* lpEnd) override;
  platform::com::HRESULT Cif2JdPkvdConv(const std::string& bstrCifFname, const std::string& bstrPkvdFname,
                                        int32_t* pbVal) override;
  platform::com::HRESULT InterfaceSupportsErrorInfo(const platform::com::IID& iid) override;

  platform::com::HRESULT InitConv(const std::string& path);
  bool ShowSceneDialog(const std::string& caption, const std::string& message);
  platform::com::HRESULT ReportError(const std::string& text);

 private:
  int32_t m_sceneIndex = 0;
  std::unique_ptr<SceneReader> m_reader;
};

}  // namespace cif2pkvd
