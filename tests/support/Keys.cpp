#include "Keys.h"

#include "display/frmVNK.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace kwtest {

namespace {
int gSettling = 0;

// Lets the event loop take what the window system has sent so far; a student's script must not
// act meanwhile.
void Settle() {
  ++gSettling;
  QApplication::processEvents();
  --gSettling;
}

// The window a window manager puts in front when the one that had the keyboard goes: the modal
// dialog, else the problem form while it is up, else a main window that is shown and takes the
// focus (the test runner, which never does, is passed over as a window manager passes it over).
QWidget* WindowInFront() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (display::FrmVNKLoaded() && display::frmVNK().isVisible()) return &display::frmVNK();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isWindow() && !(w->windowFlags() & (Qt::Popup & ~Qt::Window)) &&
        !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
      return w;
  return nullptr;
}
}  // namespace

bool Settling() { return gSettling > 0; }

QWindow* KeyWindow() {
  // The window system's word on which window is active arrives as an event of its own.
  Settle();
  QWidget* front = WindowInFront();
  QWindow* focused = QGuiApplication::focusWindow();
  if (focused && focused->isVisible() && (!front || front->windowHandle() == focused)) return focused;
  // The offscreen platform has no window manager to hand the focus on.
  if (!front) return nullptr;
  front->activateWindow();
  Settle();
  return front->windowHandle();
}

namespace {
QString TextOf(Qt::Key key, Qt::KeyboardModifiers mods) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    const char c = static_cast<char>((mods & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a');
    return QString(QChar::fromLatin1(c));
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space) return QString(QChar(key));
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return QStringLiteral("\r");
  if (key == Qt::Key_Tab) return QStringLiteral("\t");
  return {};
}
}  // namespace

void PressKey(Qt::Key key, Qt::KeyboardModifiers mods) {
  QWindow* w = KeyWindow();
  if (!w) return;
  const QString text = TextOf(key, mods);
  qt_handleKeyEvent(w, QEvent::KeyPress, key, mods, text);
  // The press may have closed the window it went to; the release goes where the focus is now.
  if (QWindow* now = KeyWindow()) qt_handleKeyEvent(now, QEvent::KeyRelease, key, mods, text);
}

void TypeKeys(const QString& text) {
  for (const QChar c : text) {
    const QChar up = c.toUpper();
    PressKey(static_cast<Qt::Key>(up.unicode()), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

void HoldKey(Qt::Key key, int repeats) {
  const QString text = TextOf(key, Qt::NoModifier);
  if (QWindow* w = KeyWindow()) qt_handleKeyEvent(w, QEvent::KeyPress, key, Qt::NoModifier, text);
  Settle();
  for (int i = 0; i < repeats; ++i) {
    // The window system repeats a held key as pairs of a release and a press, both marked so.
    if (QWindow* w = KeyWindow()) qt_handleKeyEvent(w, QEvent::KeyRelease, key, Qt::NoModifier, text, true);
    if (QWindow* w = KeyWindow()) qt_handleKeyEvent(w, QEvent::KeyPress, key, Qt::NoModifier, text, true);
    Settle();
  }
  if (QWindow* w = KeyWindow()) qt_handleKeyEvent(w, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

bool TabTo(QWidget* target) {
  for (int i = 0; i < 100 && QApplication::focusWidget() != target; ++i) PressKey(Qt::Key_Tab);
  return QApplication::focusWidget() == target;
}

bool ArrowTo(QAbstractButton* target) {
  const auto inGroup = [target] {
    auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return b && b->parentWidget() == target->parentWidget() && b->isCheckable();
  };
  for (int i = 0; i < 100 && !inGroup(); ++i) PressKey(Qt::Key_Tab);
  if (!inGroup()) return false;
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
    QWidget* before = nullptr;
    for (int i = 0; i < 200 && QApplication::focusWidget() != target && QApplication::focusWidget() != before; ++i) {
      before = QApplication::focusWidget();
      PressKey(key);
    }
    if (QApplication::focusWidget() == target) return true;
  }
  return false;
}

DoubleClickInterval::DoubleClickInterval(int ms) : before_(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
  QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
}

DoubleClickInterval::~DoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(before_); }

}  // namespace kwtest
