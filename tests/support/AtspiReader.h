#pragma once
// The screen reader's side of the accessibility tests: support/atspi_reader.py in a process of its
// own, reading the program over the accessibility bus as a screen reader does, spoken to a line at
// a time (its header lists what it answers).
#include <QJsonObject>
#include <QProcess>

namespace kwtest {

class AtspiReader {
 public:
  AtspiReader() = default;
  AtspiReader(const AtspiReader&) = delete;
  AtspiReader& operator=(const AtspiReader&) = delete;
  ~AtspiReader();
  // Starts it on this program; whether it found the program on the bus.
  bool Start();
  // Its answer to what, the program answering its questions meanwhile; empty when none came in time.
  QJsonObject Ask(const char* what, int ms = 20000);

 private:
  QJsonObject Next(int ms);
  QProcess process_;
};

}  // namespace kwtest
