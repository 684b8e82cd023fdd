// This run's result records, listed as they were stored.
#include "shell/SessionList.h"

#include "platform/Geometry.h"
#include "shell/App.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

void ShowSessionList() {
  QDialog dlg;
  dlg.setObjectName("frmSessionResults");
  dlg.setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(&dlg);
  auto* list = new QListWidget(&dlg);
  list->setObjectName("lstRecords");
  platform::ApplyFont(list, "Courier New", 12, true);
  // With no records, one line says so instead of leaving the list blank.
  if (gSessionRecordCount == 0) list->addItem("There are no records");
  // Records are listed from index 1 up to the count, so slot 0 is never shown; the size check
  // stops early if the count exceeds the stored vector.
  for (int i = 1; i <= gSessionRecordCount && static_cast<size_t>(i) < gSessionRecords.size(); ++i)
    list->addItem(QString::fromLatin1(gSessionRecords[static_cast<size_t>(i)].c_str()));
  auto* back = new QPushButton(" Return to Main Menu", &dlg);
  QObject::connect(back, &QPushButton::clicked, &dlg, &QDialog::accept);
  layout->addWidget(list);
  layout->addWidget(back);
  dlg.resize(560, 360);
  // Modal: returns only when the button or the close box ends it.
  dlg.exec();
}

}  // namespace shell
