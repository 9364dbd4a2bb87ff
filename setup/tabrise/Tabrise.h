#pragma once
// Tabrise.so: the project-store version-up and service control for a setup program.
//   is_convert     1 nothing to convert, 0 needs converting, -1 read-only or newer (shown)
//   db_convert     0 converted, 1 nothing to convert, -1 check failed, -2 not enough space,
//                  -3 a project failed, -4 the version could not be written (each shown)
//   is_srv_running 1 running, 0 in another state, -1 failure
//   stop_srv       0 stopped within the polling time, -1 failure or not stopped in time
// `owner` is the window messages belong to (a QWidget*), or null. Service names are checked
// (letters, digits and ":_.@-", not beginning with '-') before they reach systemctl.

#include <stdint.h>

#ifdef __cplusplus
#include <string>
extern "C" {
#endif

int32_t is_convert(void* owner, const char* store);
int32_t db_convert(void* owner, const char* store);
int32_t is_srv_running(const char* name);
int32_t stop_srv(const char* name);

#ifdef __cplusplus
}

namespace tabrise {
// The template job file beside the library ("job"), or empty.
std::string FindTemplateJob();
// db_convert with the template job given.
int32_t DbConvert(void* owner, const std::string& store, const std::string& templateJob);
}  // namespace tabrise
#endif
