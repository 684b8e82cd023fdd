#include "AtspiReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

namespace kwtest {

bool AtspiReader::Start() {
  process_.setProgram("/usr/bin/python3");
  process_.setArguments({KW_ATSPI_READER, QCoreApplication::applicationName()});
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start();
  const QJsonObject hello = Next(40000);
  return hello.value("ready").toBool();
}

QJsonObject AtspiReader::Ask(const char* what, int ms) {
  process_.write(QByteArray(what) + "\n");
  return Next(ms);
}

AtspiReader::~AtspiReader() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.write("quit\n");
  if (!process_.waitForFinished(5000)) process_.kill();
  process_.waitForFinished(5000);
}

// The next line the reader says; the program keeps answering the reader meanwhile.
QJsonObject AtspiReader::Next(int ms) {
  // Not QTest::qWaitFor, which sleeps between its looks: every question the reader asks the
  // program in the meantime would wait for that sleep.
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
  QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
  deadline.start(ms);
  while (!process_.canReadLine() && process_.state() != QProcess::NotRunning && deadline.isActive()) loop.exec();
  if (!process_.canReadLine()) return {};
  return QJsonDocument::fromJson(process_.readLine()).object();
}

}  // namespace kwtest
