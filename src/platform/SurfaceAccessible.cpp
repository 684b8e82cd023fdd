// What a picture box is to assistive technology: its name, role and text from the canvas's
// speakable transcript, and the press of a choice.
#include "platform/SurfaceAccessible.h"

#include "platform/MathSpeech.h"
#include "platform/Surface.h"
#include "platform/Text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <mutex>

namespace platform {

namespace {
std::string Joined(const std::vector<std::string>& lines, const char* between) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : between) + l;
  return out;
}

// A text box's lines under its heading, a line each.
QString HeadedText(const std::string& heading, const std::vector<std::string>& lines) {
  std::vector<std::string> all;
  if (!heading.empty()) all.push_back(heading);
  all.insert(all.end(), lines.begin(), lines.end());
  return Decode1252(Joined(all, "\n"));
}

}  // namespace

void Surface::SetPresentation(Presentation p, std::string label) {
  presentation_ = p;
  label_ = std::move(label);
}

QString Surface::SpokenText() const {
  if (presentation_ == Presentation::Text) return HeadedText(heading_, SpokenLines());
  return Decode1252(Joined(SpokenLines(), " "));
}

QString Surface::SpokenName() const {
  if (!news_.isEmpty()) return news_;
  const std::vector<std::string> lines = SpokenLines();
  switch (presentation_) {
    case Presentation::Text: return HeadedText(heading_, lines);
    case Presentation::Choice: return QString::fromStdString(label_) + ": " + Decode1252(Joined(lines, " "));
    case Presentation::Figure: {
      std::string name = figure_.empty() ? "figure" : SpokenMath(figure_);
      if (!lines.empty()) name += ", marked " + Joined(lines, ", ");
      return Decode1252(name);
    }
    case Presentation::Picture:
    default:
      if (!accessibleName().isEmpty()) return accessibleName();
      return Decode1252(Joined(lines, " "));
  }
}

void Surface::AnnounceSpeech() {
  news_.clear();
  const QString now = SpokenName();
  if (now == announced_) return;
  const QString before = announced_;
  announced_ = now;
  if (!QAccessible::isActive() || !isVisible()) return;
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  if (presentation_ == Presentation::Text) {
    // Read as live text: what the box shows now replaces what it showed.
    QAccessibleTextUpdateEvent text(this, 0, before, now);
    QAccessible::updateAccessibility(&text);
  }
}

void Surface::AnnounceText(const QString& text) {
  if (text.isEmpty()) return;
  // A reader speaks a new name of the object it reads; the next drawing's announcement differs.
  news_ = text;
  announced_ = text;
  if (!QAccessible::isActive() || !isVisible()) return;
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
}

namespace {

// A picture box as a screen reader meets it.
class SurfaceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit SurfaceAccessible(Surface* s) : QAccessibleWidget(s, RoleOf(*s)) {}

  static QAccessible::Role RoleOf(const Surface& s) {
    switch (s.GetPresentation()) {
      case Surface::Presentation::Text: return QAccessible::StaticText;
      case Surface::Presentation::Choice: return QAccessible::Button;
      case Surface::Presentation::Figure: return QAccessible::Graphic;
      case Surface::Presentation::Picture:
      default: return s.Speech().empty() ? QAccessible::Graphic : QAccessible::StaticText;
    }
  }

  Surface* box() const { return static_cast<Surface*>(widget()); }

  QAccessible::Role role() const override { return RoleOf(*box()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return box()->SpokenName();
    return QAccessibleWidget::text(t);
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface && role() == QAccessible::StaticText)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // A choice is pressed as a click presses it.
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (box()->GetPresentation() == Surface::Presentation::Choice) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& action) override {
    if (action == pressAction() && box()->GetPresentation() == Surface::Presentation::Choice) {
      if (box()->isVisible() && box()->isEnabled() && box()->onClick) box()->onClick();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

  // The text interface: the spoken text, read only, with no caret and no selection.
  QString Whole() const { return box()->SpokenText(); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString w = Whole();
    if (end < 0 || end > w.size()) end = static_cast<int>(w.size());
    start = std::clamp(start, 0, end);
    return w.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Whole().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
};

QAccessibleInterface* SurfaceFactory(const QString&, QObject* object) {
  if (auto* s = dynamic_cast<Surface*>(object)) return new SurfaceAccessible(s);
  return nullptr;
}

}  // namespace

void RenewSurfaceAccessible(Surface& box) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
  if (iface && dynamic_cast<SurfaceAccessible*>(iface) == nullptr)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void InstallSurfaceAccessibility() {
  static std::once_flag once;
  std::call_once(once, [] { QAccessible::installFactory(SurfaceFactory); });
}

}  // namespace platform
