#include "cif2pkvd/server/CifToJdPkvd.h"

#include <cerrno>
#include <filesystem>

#include "cif2pkvd/convert/SceneConverter.h"
#include "cif2pkvd/convert/Texts.h"
#include "cif2pkvd/ui/SceneSelectDlg.h"
#include "ulvolib/Utility/ulvoException.h"

namespace cif2pkvd {

namespace com = platform::com;
using com::HRESULT;

namespace {
constexpr const char* kSourceFile = "CifToJdPkvdConv";
}

CCifToJdPkvd::CCifToJdPkvd() : m_reader(std::make_unique<SceneReader>()) {}
CCifToJdPkvd::~CCifToJdPkvd() = default;

const com::DispatchTable<CCifToJdPkvd>& CCifToJdPkvd::members() {
  static const com::DispatchTable<CCifToJdPkvd> table = [] {
    com::DispatchTable<CCifToJdPkvd> t;
    t.methodRet(DISPID_SceneSelectDlg, "SceneSelectDlg", &CCifToJdPkvd::SceneSelectDlg);
    t.method(DISPID_GetCutRange, "GetCutRange", &CCifToJdPkvd::GetCutRange);
    t.methodRet(DISPID_Cif2JdPkvdConv, "Cif2JdPkvdConv", &CCifToJdPkvd::Cif2JdPkvdConv);
    return t;
  }();
  return table;
}

HRESULT CCifToJdPkvd::InterfaceSupportsErrorInfo(const com::IID& iid) {
  return iid == IID_ICifToJdPkvd ? com::S_OK : com::S_FALSE;
}

HRESULT CCifToJdPkvd::ReportError(const std::string& text) {
  return com::reportError(com::DISP_E_EXCEPTION, IID_ICifToJdPkvd, kCifToJdPkvdProgId, text);
}

HRESULT CCifToJdPkvd::InitConv(const std::string& path) {
  try {
    m_reader = std::make_unique<SceneReader>();
    if (path.empty() || m_reader->Load(&path, 0) != 0) {
      m_reader = std::make_unique<SceneReader>();
      return ReportError(FormatText(115, path));
    }
    const DataMagazine& dm = *m_reader->Magazine();
    bool ok = true;
    for (int k = 0; k < 6; ++k) ok = ok && int32_t(dm.HeaderValue(k)) >= 0;
    ok = ok && int64_t(dm.HeaderValue(2)) >= int64_t(dm.HeaderValue(4)) * 512;
    if (!ok) {
      m_reader = std::make_unique<SceneReader>();
      return ReportError(FormatText(115, path));
    }
    return com::S_OK;
  } catch (...) {
    m_reader = std::make_unique<SceneReader>();
    return ReportError(std::string("CCifToJdPkvd: ") + kSourceFile + ". InitConv");
  }
}

bool CCifToJdPkvd::ShowSceneDialog(const std::string& caption, const std::string& message) {
  CSceneSelectDlg dialog(m_sceneIndex, m_reader.get(), QString::fromStdString(caption));
  if (!message.empty()) dialog.SetMessage(QString::fromStdString(message));
  if (dialog.exec() == QDialog::Rejected) return false;
  m_sceneIndex = dialog.Chosen();
  return true;
}

HRESULT CCifToJdPkvd::SceneSelectDlg(const std::string& bstrFname, const std::string& bstrCaption,
                                     const std::string& bstrMsg, int32_t* pbVal) {
  if (pbVal) *pbVal = 0;
  try {
    if (const HRESULT hr = InitConv(bstrFname); com::failed(hr)) return hr;
    const bool chosen = ShowSceneDialog(bstrCaption, bstrMsg);
    if (pbVal) *pbVal = chosen ? 1 : 0;
    return com::S_OK;
  } catch (...) {
    if (pbVal) *pbVal = 0;
    return ReportError(kSourceFile);
  }
}

HRESULT CCifToJdPkvd::GetCutRange(int32_t* lSelectIndex, int32_t* lpStart, int32_t* lpEnd) {
  try {
    const SceneInfo* info = m_reader->IsOpen() ? m_reader->GetSceneInfo(m_sceneIndex) : nullptr;
    if (!info) return ReportError(LoadText(108));
    if (lpStart) *lpStart = info->firstFrame;
    if (lpEnd) *lpEnd = info->lastFrame;
    if (lSelectIndex) *lSelectIndex = m_sceneIndex;
    return com::S_OK;
  } catch (...) {
    return ReportError(LoadText(108));
  }
}

HRESULT CCifToJdPkvd::Cif2JdPkvdConv(const std::string& bstrCifFname, const std::string& bstrPkvdFname,
                                     int32_t* pbVal) {
  if (pbVal) *pbVal = 0;
  if (const HRESULT hr = InitConv(bstrCifFname); com::failed(hr)) return hr;
  std::string error;
  int result = 0;
  // The stored index may come from another cartridge: a scene this one lacks is refused.
  const bool refused = m_sceneIndex < 0 || m_sceneIndex >= m_reader->GetSceneCount();
  if (refused) {
    error = LoadText(105);
  } else {
    try {
      CSceneConverter converter(*m_reader);
      result = converter.Convert(m_sceneIndex, bstrCifFname, bstrPkvdFname);
    } catch (const ulvo::ulvoException& e) {
      error = e.message.substr(0, 1024);
      if (e.osError) error = FormatSystemError(e.osError);
      result = 0;
    } catch (const ConvertError& e) {
      error = e.what();
      result = 0;
    } catch (...) {
      error = FormatSystemError(errno);
      result = 0;
    }
  }
  if (pbVal) *pbVal = result;
  if (result == 0) {
    // A failed or cancelled conversion leaves no file behind (a scene this cartridge lacks is
    // refused before any file is touched).
    std::vector<std::string> names;
    std::error_code ec;
    if (!refused && CountMatchingFiles(bstrPkvdFname, names) > 0) std::filesystem::remove(bstrPkvdFname, ec);
    if (!error.empty()) return ReportError(error);
  }
  return com::S_OK;
}

}  // namespace cif2pkvd
