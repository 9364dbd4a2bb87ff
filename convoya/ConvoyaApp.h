#pragma once
// CConvoyaApp: the batch converter's application. Its start makes sure one instance runs per
// user (a second start brings the running window to the front and ends, changing nothing else),
// binds the batch conversion library from the program's folder (string 106 and the path when it
// cannot), scans the folder of every command-line argument into the queue (an argument that is
// a file stands for its folder), and runs the main window modally until it closes.

#include <QApplication>

#include <string>
#include <vector>

namespace convoya {

class CConvoyaApp : public QApplication {
  Q_OBJECT
 public:
  CConvoyaApp(int& argc, char** argv);

  // The whole start, the main window's run and the end; the program's exit code.
  int InitInstance(const std::vector<std::string>& arguments);

  // The name the per-user lock and program link are known by: the program's base name.
  static std::string InstanceName();
};

// The usage line of --help.
const char* UsageText();

}  // namespace convoya
