// What a picture box is to assistive technology: its name, role and text from the canvas's
// speakable transcript, and the press of a choice.
#include "platform/AccessibleNews.h"
#include "platform/AccessibleUpdates.h"
#include "platform/MathSpeech.h"
#include "platform/Surface.h"
#include "platform/Text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <mutex>
#include <utility>

namespace platform {

namespace {
std::string Joined(const std::vector<std::string>& lines, const char* between) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : between) + l;
  return out;
}

// A figure's labels, one after another: a row that ends in a pause already takes no second.
std::string Listed(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines)
    out += (out.empty() ? "" : out.back() == kRowSeparator ? " " : std::string(1, kRowSeparator) + " ") + l;
  return out;
}

// A line as news compares it: the pause that the row drawn under it ended it with is no news.
QString Unpaused(QString line) {
  if (line.endsWith(QChar(kRowSeparator))) line.chop(1);
  return line;
}

// A text box's lines under its heading, a line each.
QString HeadedText(const std::string& heading, const std::vector<std::string>& lines) {
  std::vector<std::string> all;
  if (!heading.empty()) all.push_back(heading);
  all.insert(all.end(), lines.begin(), lines.end());
  return Decode1252(Joined(all, "\n"));
}

// What is new in now since before: where lines of before under its heading still stand in now, in
// their order, the lines of now that are not among them (more drawn on the page, or a line drawn
// in place of one); else all of now (a page in place of the last). headingLines: how many lines a
// heading takes at the start of both.
QString Added(const QString& before, const QString& now, qsizetype headingLines) {
  QStringList was = before.split('\n');
  const QStringList is = now.split('\n');
  for (QString& line : was) line = Unpaused(line);
  QStringList added;
  qsizetype kept = 0, next = 0;
  for (const QString& line : is) {
    const qsizetype at = was.indexOf(Unpaused(line), next);
    if (at < 0) {
      added.push_back(line);
    } else {
      ++kept;
      next = at + 1;
    }
  }
  return before.isEmpty() || kept <= headingLines ? now : added.join('\n');
}

}  // namespace

void Surface::SetPresentation(Presentation p, std::string label) {
  presentation_ = p;
  label_ = std::move(label);
}

QString Surface::SpokenText() const {
  if (presentation_ == Presentation::Text) return SpokenName();
  return Decode1252(Joined(Transcript().SpokenLines(), " "));
}

QString Surface::SpokenName() const {
  const std::vector<std::string> lines = Transcript().SpokenLines();
  switch (presentation_) {
    case Presentation::Text: {
      const QString text = HeadedText(heading_, lines);
      return after_.isEmpty() ? text : text + (text.isEmpty() ? "" : "\n") + after_;
    }
    case Presentation::Choice: return QString::fromStdString(label_) + ": " + Decode1252(Joined(lines, " "));
    case Presentation::Figure: {
      std::string name = figure_.empty() ? "figure" : SpokenMath(figure_);
      if (!lines.empty() && !marksSaid_) name += ", marked " + Listed(lines);
      // Where its parts stand, each a sentence of its own.
      for (const std::string& place : Transcript().Places()) name += ". " + SpokenMath(place);
      return Decode1252(name + (Transcript().Places().empty() ? "" : "."));
    }
    case Presentation::Picture:
    default:
      if (!accessibleName().isEmpty()) return accessibleName();
      return Decode1252(Joined(lines, " "));
  }
}

QString Surface::AnnounceSpeech(bool tell) {
  const QString now = SpokenName();
  if (now == announced_) return {};
  // What the box said before is stale news.
  DropNews(true);
  const QString before = announced_;
  announced_ = now;
  const qsizetype headingLines =
      presentation_ == Presentation::Text && !heading_.empty() ? Decode1252(heading_).split('\n').size() : 0;
  const QString added = Added(before, now, headingLines);
  if (!tell || !QAccessible::isActive() || !isVisible()) return added;
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  if (presentation_ == Presentation::Text) {
    // Read as live text: what the box shows now replaces what it showed.
    QAccessibleTextUpdateEvent text(this, 0, before, now);
    QAccessible::updateAccessibility(&text);
  }
  return added;
}

void Surface::AnnounceText(const QString& text) {
  DropNews(true);
  newsId_ = TellNews(this, text, true);
}

void Surface::DropNews(bool tell) { platform::DropNews(newsId_, tell); }

namespace {

// A picture box as a screen reader meets it.
class SurfaceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit SurfaceAccessible(Surface* s) : QAccessibleWidget(s, RoleOf(*s)) {}

  static QAccessible::Role RoleOf(const Surface& s) {
    switch (s.GetPresentation()) {
      case Surface::Presentation::Text: return kReadText;
      case Surface::Presentation::Choice: return QAccessible::Button;
      case Surface::Presentation::Figure: return QAccessible::Graphic;
      case Surface::Presentation::Picture:
      default:
        return s.Transcript().Speech().empty() && s.Transcript().PictureWords().empty() ? QAccessible::Graphic
                                                                                        : kReadText;
    }
  }

  Surface* box() const { return static_cast<Surface*>(widget()); }

  QAccessible::Role role() const override { return RoleOf(*box()); }

  // The box's child widgets, then the part AnnounceText made, if any.
  QAccessibleInterface* News() const {
    return box()->NewsId() != 0 ? QAccessible::accessibleInterface(box()->NewsId()) : nullptr;
  }
  int childCount() const override { return QAccessibleWidget::childCount() + (News() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index == widgets) return News();
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child != nullptr && child == News()) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }
  QAccessibleInterface* focusChild() const override {
    if (QAccessibleInterface* news = News(); news && box()->hasFocus()) return news;
    return QAccessibleWidget::focusChild();
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return box()->SpokenName();
    return QAccessibleWidget::text(t);
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface && role() == kReadText) return static_cast<QAccessibleTextInterface*>(this);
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
  // One run of no attributes over the whole text: a reader reads a line as far as the runs reach.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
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
  std::call_once(once, [] {
    QAccessible::installFactory(SurfaceFactory);
    InstallAccessibleUpdates();
  });
}

}  // namespace platform
