#include "records/RosterList.h"

#include "platform/Text.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QVariant>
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

// The list's property that holds each row's place in its form's array.
constexpr const char* kPlaces = "entryPlaces";

}  // namespace

void FillSortedList(QListWidget* list, std::vector<ListEntry> entries) {
  list->clear();
  std::stable_sort(entries.begin(), entries.end(), Before);
  QStringList shown;
  QList<int> places;
  shown.reserve(static_cast<qsizetype>(entries.size()));
  places.reserve(static_cast<qsizetype>(entries.size()));
  for (const ListEntry& e : entries) {
    shown.append(platform::Decode1252(e.shown));
    places.append(e.index);
  }
  // Every row is one line in the list's font: a long list is laid out, and a click answered,
  // without measuring each row.
  list->setUniformItemSizes(true);
  // In one step, not row by row.
  list->addItems(shown);
  list->setProperty(kPlaces, QVariant::fromValue(places));
  ClearSelection(list);
}

int SelectedEntry(const QListWidget* list) {
  const QModelIndexList selected = list->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return 0;
  const QList<int> places = list->property(kPlaces).value<QList<int>>();
  const int row = selected.front().row();
  return row >= 0 && row < places.size() ? places[row] : 0;
}

void ClearSelection(QListWidget* list) {
  list->clearSelection();
  list->setCurrentItem(nullptr);
}

}  // namespace records
