#include "platform/AccessibleNews.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace platform {

namespace {

class NewsAccessible : public QAccessibleInterface {
 public:
  NewsAccessible(QWidget* owner, QString text) : owner_(owner), text_(std::move(text)) {}
  bool isValid() const override { return !owner_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  // The part of the widget in sight.
  QRect rect() const override {
    if (!owner_ || !owner_->isVisible()) return {};
    const QRect shown = owner_->visibleRegion().boundingRect();
    return {owner_->mapToGlobal(shown.topLeft()), shown.size()};
  }
  QAccessible::Role role() const override { return kReadText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.focusable = true;
    if (!owner_ || !owner_->isVisible())
      s.invisible = true;
    else
      s.focused = owner_->hasFocus();
    return s;
  }

 private:
  QPointer<QWidget> owner_;
  QString text_;
};

}  // namespace

unsigned TellNews(QWidget* w, const QString& text) {
  if (text.isEmpty() || !w->isVisible() || !w->hasFocus()) return 0;
  // A new object each time: a reader passes over a focus on the object it is reading already.
  auto* news = new NewsAccessible(w, text);
  const unsigned id = QAccessible::registerAccessibleInterface(news);
  if (!QAccessible::isActive()) return id;
  QAccessibleEvent created(news, QAccessible::ObjectCreated);
  QAccessible::updateAccessibility(&created);
  QAccessibleEvent focus(news, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
  return id;
}

void DropNews(unsigned& id, bool tell) {
  QAccessibleInterface* news = id != 0 ? QAccessible::accessibleInterface(id) : nullptr;
  id = 0;
  if (news == nullptr) return;
  const QAccessible::Id gone = QAccessible::uniqueId(news);
  if (tell && QAccessible::isActive()) {
    QAccessibleEvent event(news, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
  }
  QAccessible::deleteAccessibleInterface(gone);
}

}  // namespace platform
