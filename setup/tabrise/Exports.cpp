// The four exports of Tabrise.so.
#include <dlfcn.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/dynlib/dynlib.h"
#include "platform/services/services.h"
#include "setup/tabrise/ConvertProgressDlg.h"
#include "setup/tabrise/Tabrise.h"

TORMAVEX_LIBRARY_VERSION("1.0.0.0")

namespace tabrise {

std::string FindTemplateJob() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&is_convert), &info) == 0 || !info.dli_fname ||
      info.dli_fname[0] != '/')
    return {};
  return platform::dynlib::folderOf(info.dli_fname) + "/job";
}

int32_t DbConvert(void* owner, const std::string& store, const std::string& templateJob) {
  // The progress window exists when the calling process runs a Qt application.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    CConvertProgressDlg dlg(static_cast<QWidget*>(owner));
    dlg.setModal(false);
    dlg.show();
    dlg.raise();
    dlg.activateWindow();
    ConversionRun run(store, templateJob, dlg);
    const int32_t result = run.RunConversion();
    dlg.hide();
    return result;
  }
  ProgressView none;
  ConversionRun run(store, templateJob, none);
  return run.RunConversion();
}

}  // namespace tabrise

extern "C" {

int32_t is_convert(void* owner, const char* store) {
  if (!store) return 1;
  return tabrise::IsConvert(owner, store);
}

int32_t db_convert(void* owner, const char* store) {
  if (!store) return -1;
  return tabrise::DbConvert(owner, store, tabrise::FindTemplateJob());
}

int32_t is_srv_running(const char* name) {
  return name ? platform::services::IsServiceRunning(name) : -1;
}

int32_t stop_srv(const char* name) { return name ? platform::services::StopService(name) : -1; }

}  // extern "C"
