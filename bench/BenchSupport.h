#pragma once
// What the benchmarks share: a scratch data folder, and a wait for a widget's paint.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kwbench {

// A fresh data folder for one benchmark, named after its prefix, removed afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    if (const char* made = ::mkdtemp(tmpl.data())) path_ = made;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Notes the first paint of a widget from its making on; Wait runs the event loop until then.
class PaintSeen : public QObject {
 public:
  explicit PaintSeen(QWidget* w) : w_(w) { w->installEventFilter(this); }
  ~PaintSeen() override { w_->removeEventFilter(this); }
  PaintSeen(const PaintSeen&) = delete;
  PaintSeen& operator=(const PaintSeen&) = delete;
  // False when no paint came within timeoutMs.
  bool Wait(int timeoutMs = 10000) const {
    QElapsedTimer t;
    t.start();
    while (!seen_ && t.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return seen_;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == w_ && e->type() == QEvent::Paint) seen_ = true;
    return false;
  }

 private:
  QWidget* w_;
  bool seen_ = false;
};

}  // namespace kwbench
