#pragma once
// The list boxes of the roster forms: entries ordered by a text the student never sees (the entry
// without its password), showing the name only, each keeping its place in its form's array.
#include <string>
#include <vector>

class QListWidget;

namespace records {

// One list entry: the text the list is ordered by (the entry text without any password), the
// text shown (the name only), and the entry's place in its form's array.
struct ListEntry {
  std::string sortKey;
  std::string shown;
  int index = 0;
};
// Replaces a list's entries with these in alphabetical order of their sort keys (letters
// compared without regard to case, then byte by byte, then in file order); none selected.
// Only the shown text reaches the item's visible and accessible text; the place is kept beside.
void FillSortedList(QListWidget* list, std::vector<ListEntry> entries);
// The place of the selected entry, 0 when none is selected.
int SelectedEntry(const QListWidget* list);
void ClearSelection(QListWidget* list);

}  // namespace records
