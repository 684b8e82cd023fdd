// The main menu's Records menu by keys, as a screen reader's user has it: opened by Alt and its
// letter it stays open though the reader's bridge hands the program that Alt press only after the
// menu has opened; a reader finds the menu named under its name on the bar; its items still act.
#include "support/Keys.h"
#include "support/DataFolder.h"
#include "support/TestSupport.h"

#include "shell/Menus.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <gtest/gtest.h>

namespace menu_accessible_test {

class RecordsMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::FrmMainMenu& main = shell::frmMainMenu();
    main.show();
    ASSERT_TRUE(kwtest::WaitFor([&main] { return QApplication::activeWindow() == &main; }));
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    shell::UnloadAllForms();
  }

  // Alt held, then R: the menu opens by its letter.
  static QMenu* OpenByAltR() {
    QMenu* menu = shell::frmMainMenu().mnuRecords;
    kwtest::PressKey(Qt::Key_Alt);
    kwtest::PressKey(Qt::Key_R, Qt::AltModifier);
    return kwtest::WaitFor([menu] { return menu->isVisible(); }, 2000) ? menu : nullptr;
  }

  // A key as the screen reader's bridge hands it on once the reader has seen it: posted to the
  // window it was pressed in, not marked as coming from the window system.
  static void HandOn(QWindow* window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods) {
    QCoreApplication::postEvent(window, new QKeyEvent(type, key, mods));
    QCoreApplication::processEvents();
  }

  kwtest::Seams seams;
  kwtest::DataFolder data;
};

// The Alt press (and release) handed on after the menu opened leaves it open; an Alt pressed while
// it is open closes it, as without a screen reader.
TEST_F(RecordsMenu, AltAndItsLetterOpenTheMenuForGoodAndAnAltPressedInItClosesIt) {
  QMenu* menu = OpenByAltR();
  ASSERT_NE(menu, nullptr);
  QWindow* main = shell::frmMainMenu().windowHandle();
  HandOn(main, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  HandOn(main, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_TRUE(menu->isVisible()) << "the late Alt closed the menu";
  EXPECT_EQ(menu->activeAction(), shell::frmMainMenu().mnuRecordsStudents);
  kwtest::PressKey(Qt::Key_Down);
  EXPECT_EQ(menu->activeAction(), shell::frmMainMenu().mnuRecordsRecords);

  kwtest::PressKey(Qt::Key_Alt);
  EXPECT_TRUE(kwtest::WaitFor([menu] { return !menu->isVisible(); }, 2000)) << "an Alt pressed in the menu";
}

// What a reader gets: the menu, a popup menu named Records, whose parent is the bar's item Records,
// in the menu bar; its first item, where the keys are, is focused.
TEST_F(RecordsMenu, AReaderFindsTheMenuNamedAndUnderItsNameOnTheBar) {
  QMenu* menu = OpenByAltR();
  ASSERT_NE(menu, nullptr);
  HandOn(shell::frmMainMenu().windowHandle(), QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  ASSERT_TRUE(menu->isVisible());
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::PopupMenu);
  EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Records");
  QAccessibleInterface* onBar = iface->parent();
  ASSERT_NE(onBar, nullptr);
  EXPECT_EQ(onBar->role(), QAccessible::MenuItem);
  EXPECT_EQ(onBar->text(QAccessible::Name).toStdString(), "Records");
  ASSERT_NE(onBar->parent(), nullptr);
  EXPECT_EQ(onBar->parent()->role(), QAccessible::MenuBar);
  EXPECT_EQ(onBar->parent()->object(), shell::frmMainMenu().MenuBar());
  QAccessibleInterface* first = iface->child(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->role(), QAccessible::MenuItem);
  EXPECT_EQ(first->text(QAccessible::Name).toStdString(), "Manage Student Names");
  EXPECT_TRUE(first->state().focused);
}

// Down to an item and Return acts on it, the late Alt in between: Clear Session Records asks.
TEST_F(RecordsMenu, ItsItemsStillActByKeys) {
  QMenu* menu = OpenByAltR();
  ASSERT_NE(menu, nullptr);
  HandOn(shell::frmMainMenu().windowHandle(), QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  for (int i = 0; i < 3; ++i) kwtest::PressKey(Qt::Key_Down);
  ASSERT_EQ(menu->activeAction(), shell::frmMainMenu().mnuRecordsSessionClear);
  seams.answer = platform::vbNo;
  kwtest::PressKey(Qt::Key_Return);
  ASSERT_TRUE(kwtest::WaitFor([this] { return !seams.messages.empty(); }, 2000));
  EXPECT_EQ(seams.messages[0].text, "Are you sure you want to clear this session's records?");
  EXPECT_FALSE(menu->isVisible());
}

}  // namespace menu_accessible_test
