#include "platform/AccessibleNews.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace platform {

namespace {

// A part of a widget that is no widget of its own: in sight where the widget is, gone with it.
class WidgetPart : public QAccessibleInterface {
 public:
  explicit WidgetPart(QWidget* owner) : owner_(owner) {}
  bool isValid() const override { return !owner_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!owner_ || !owner_->isVisible()) return {};
    const QRect shown = owner_->visibleRegion().boundingRect();
    return {owner_->mapToGlobal(shown.topLeft()), shown.size()};
  }
  QAccessible::Role role() const override { return kReadText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = !owner_ || !owner_->isVisible();
    return s;
  }

 protected:
  QPointer<QWidget> owner_;
};

// Where news stands when its widget's own interface does not count it among its children (a list,
// a button): a nameless part of the widget that holds it, so a reader finds the news at an index of
// its parent (one at none it takes for a dead object and passes over).
class NewsHolder : public WidgetPart {
 public:
  using WidgetPart::WidgetPart;
  void Hold(QAccessibleInterface* news) { news_ = news; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? news_ : nullptr; }
  int childCount() const override { return news_ ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override { return child && child == news_ ? 0 : -1; }
  QString text(QAccessible::Text) const override { return {}; }

 private:
  QAccessibleInterface* news_ = nullptr;
};

class NewsAccessible : public WidgetPart {
 public:
  NewsAccessible(QWidget* owner, QString text, NewsHolder* holder)
      : WidgetPart(owner), text_(std::move(text)), holder_(holder) {
    if (holder_) {
      holder_->Hold(this);
      QAccessible::registerAccessibleInterface(holder_);
    }
  }
  // Ended together with the news, by DropNews (the accessibility cache deletes each on its own).
  NewsHolder* Holder() const { return holder_; }
  QAccessibleInterface* parent() const override { return holder_ ? holder_ : WidgetPart::parent(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
  QAccessible::State state() const override {
    QAccessible::State s = WidgetPart::state();
    s.focusable = true;
    s.focused = !s.invisible && owner_->hasFocus();
    return s;
  }

 private:
  QString text_;
  NewsHolder* holder_;
};

}  // namespace

unsigned TellNews(QWidget* w, const QString& text, bool counted) {
  if (text.isEmpty() || !w->isVisible() || !w->hasFocus()) return 0;
  // A new object each time: a reader passes over a focus on the object it is reading already.
  auto* news = new NewsAccessible(w, text, counted ? nullptr : new NewsHolder(w));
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
  auto* told = dynamic_cast<NewsAccessible*>(news);
  NewsHolder* holder = told ? told->Holder() : nullptr;
  if (tell && QAccessible::isActive()) {
    QAccessibleEvent event(news, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
  }
  QAccessible::deleteAccessibleInterface(gone);
  if (holder) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(holder));
}

}  // namespace platform
