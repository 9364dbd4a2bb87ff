// lensctl: a small lens-control program. Pelmora starts it from LENSCTL_CMDLINE (section [ZELO]
// of Pelmora.ini) when LensControl is clicked in the camera list. It connects to Pelmora's
// "LENS CONTROL" link, says INIT and shows every text the link sends back: "OK", the camera's
// serial-port replies, "ERROR" when a word could not be sent, and "EXIT" when the cameras
// close, which ends it. The words typed into its box go out as one AUX command, each word out
// of the serial port of the JD camera selected in Pelmora's camera list.
//
//   lensctl [--aux "WORD ..."] [--report FILE] [--caption TEXT]
//     --aux      sends that AUX command once the link has answered INIT
//     --report   appends "started" and then every text the link sends to FILE, one a line
//     --caption  the link's caption (default "LENS CONTROL")
#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <string>

#include "pelmora/lensctl/LensLinkClient.h"

namespace {

void Report(const QString& path, const QString& line) {
  if (path.isEmpty()) return;
  if (FILE* f = std::fopen(path.toLocal8Bit().constData(), "a")) {
    std::fprintf(f, "%s\n", line.toLocal8Bit().constData());
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lensctl"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A lens-control program for Pelmora's lens-control link."));
  parser.addHelpOption();
  const QCommandLineOption auxOption(QStringLiteral("aux"), QStringLiteral("AUX words to send after INIT."),
                                     QStringLiteral("words"));
  const QCommandLineOption reportOption(QStringLiteral("report"), QStringLiteral("File the link's texts go to."),
                                        QStringLiteral("file"));
  const QCommandLineOption captionOption(QStringLiteral("caption"), QStringLiteral("The link's caption."),
                                         QStringLiteral("text"), QStringLiteral("LENS CONTROL"));
  parser.addOptions({auxOption, reportOption, captionOption});
  parser.process(app);
  const QString report = parser.value(reportOption);
  QString aux = parser.value(auxOption).simplified();
  Report(report, QStringLiteral("started"));

  QWidget window;
  window.setWindowTitle(QStringLiteral("Lens control"));
  auto* layout = new QVBoxLayout(&window);
  auto* state = new QLabel(QStringLiteral("Connecting to Pelmora's lens-control link..."), &window);
  auto* log = new QListWidget(&window);
  auto* words = new QLineEdit(&window);
  words->setPlaceholderText(QStringLiteral("Words for the camera's serial port, e.g. F1 Z2"));
  auto* send = new QPushButton(QStringLiteral("Send AUX"), &window);
  send->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(state), static_cast<QWidget*>(log), static_cast<QWidget*>(words),
                     static_cast<QWidget*>(send)})
    layout->addWidget(w);
  window.resize(420, 320);

  LensLinkClient link(parser.value(captionOption).toStdString());
  auto post = [&](const QString& text) {
    link.Post(text.toStdString());
    log->addItem(QStringLiteral("> ") + text);
  };
  QObject::connect(&link, &LensLinkClient::connected, [&] {
    state->setText(QStringLiteral("Connected."));
    send->setEnabled(true);
    post(QStringLiteral("INIT"));
  });
  QObject::connect(&link, &LensLinkClient::unreachable, [&] {
    Report(report, QStringLiteral("no link"));
    std::fprintf(stderr, "lensctl: Pelmora's lens-control link cannot be reached\n");
    QApplication::exit(2);
  });
  QObject::connect(&link, &LensLinkClient::received, [&](const QString& text) {
    Report(report, text);
    log->addItem(text);
    if (text == QStringLiteral("EXIT")) QApplication::exit(0);
    if (text == QStringLiteral("OK") && !aux.isEmpty()) {
      post(QStringLiteral("AUX ") + aux);
      aux.clear();
    }
  });
  QObject::connect(&link, &LensLinkClient::closed, [&] {
    state->setText(QStringLiteral("Pelmora closed the link."));
    QApplication::exit(0);
  });
  auto sendTyped = [&] {
    const QString typed = words->text().simplified();
    if (typed.isEmpty()) return;
    post(QStringLiteral("AUX ") + typed);
    words->clear();
  };
  QObject::connect(send, &QPushButton::clicked, sendTyped);
  QObject::connect(words, &QLineEdit::returnPressed, sendTyped);

  window.show();
  link.Start();
  return QApplication::exec();
}
