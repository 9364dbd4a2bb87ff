// Pelmora, the main program. Until the shell's frame, documents and bars exist this starts an
// empty main window with the multiple-document area, so that the run command works end to end.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Pelmora");
  QMainWindow frame;
  frame.setWindowTitle("Pelmora");
  frame.setCentralWidget(new QMdiArea(&frame));
  frame.statusBar()->showMessage("Ready");
  frame.resize(1024, 768);
  frame.show();
  return app.exec();
}
