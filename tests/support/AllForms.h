#pragma once
// Every form and dialog of the program, built as the program builds it (the problem form laid out
// by its load handler) and shown, for checks that must hold on all of them.
#include "support/DataFolder.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwtest {

class AllForms {
 public:
  AllForms();
  ~AllForms();
  std::vector<QWidget*> forms;

 private:
  // The records forms read their lists from a data folder: an empty one of their own when the
  // test gives none, as a missing one is an error they report.
  std::optional<DataFolder> data_;
  std::vector<std::unique_ptr<QWidget>> owned_;
};

// The widgets of a form of one kind, the hidden ones (and those in hidden containers) left out.
template <class W>
std::vector<W*> ShownChildren(QWidget* form) {
  std::vector<W*> out;
  for (W* w : form->findChildren<W*>())
    if (w->isVisibleTo(form)) out.push_back(w);
  return out;
}

// "frmName.control" for messages.
std::string NameOf(const QWidget* w);

}  // namespace kwtest
