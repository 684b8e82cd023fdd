#include "records/RosterList.h"

#include "platform/Text.h"

#include <QListWidget>
#include <algorithm>

namespace records {

namespace {

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters without regard to case first, then the bytes themselves, so equal keys keep file order.
bool Before(const ListEntry& a, const ListEntry& b) {
  const std::string& x = a.sortKey;
  const std::string& y = b.sortKey;
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto cx = static_cast<unsigned char>(Fold(x[i]));
    const auto cy = static_cast<unsigned char>(Fold(y[i]));
    if (cx != cy) return cx < cy;
  }
  if (x.size() != y.size()) return x.size() < y.size();
  return x < y;
}

}  // namespace

void FillSortedList(QListWidget* list, std::vector<ListEntry> entries) {
  list->clear();
  std::stable_sort(entries.begin(), entries.end(), Before);
  for (const ListEntry& e : entries) {
    auto* item = new QListWidgetItem(platform::Decode1252(e.shown));
    item->setData(Qt::UserRole, e.index);
    list->addItem(item);
  }
  ClearSelection(list);
}

int SelectedEntry(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return 0;
  return selected.front()->data(Qt::UserRole).toInt();
}

void ClearSelection(QListWidget* list) {
  list->clearSelection();
  list->setCurrentItem(nullptr);
}

}  // namespace records
