// A full problem form, drawn by the engine and grabbed to a PNG artefact for a person to look at.
#include "support/TestSupport.h"

#include "platform/Text.h"

#include <QFile>
#include <QPixmap>

namespace screenshot_test {

using namespace display;
using platform::Chr;

namespace {

// Adds nothing to kwtest::ProblemFormTest; the test reaches the form through its form() and
// page().
class Screenshot : public kwtest::ProblemFormTest {};

// Its assertions check only that each PNG could be written, not what the images show, so a person
// has to look at the artefacts to judge the drawing.
TEST_F(Screenshot, QuestionBoxesPlaneAndExplanation) {
  FrmVNK& f = form();
  PrintShadowText(0, "PROBLEM TYPE 5", 2, -1, "Arial", true, false, 24, platform::kCyan, platform::kWhite, 0, 0);
  SetTextPos(3, 1);
  // Mixes the rich-text markup with Chr characters in one string so the artefact shows them drawn
  // together on a line.
  PrintRichText("If \\yx = 3\\z, which of the following equals x^2^ + 2x + 1 " + Chr(221) + " " + Chr(249) + "r^2^?");
  AdvanceLines();
  PrintText("  ");
  PrintFraction("3", "12");
  PrintText("  ");
  PrintRadicalExpression("2`3x`");
  PrintText("  " + Chr(219) + "-4" + Chr(219) + " " + Chr(131) + " 4  45" + Chr(216) + " " + Chr(217) + "ABC");
  PrintLine();
  PrintLine();
  PrintText("  " + Chr(127) + " " + Chr(129) + " " + Chr(134) + " " + Chr(141) + " " + Chr(191) + " " + Chr(248) + " " +
            Chr(253) + " " + Chr(132) + " " + Chr(130) + Chr(157));
  PrintLine();

  PlaceGraph(9.2, 15, 8, 4.9);
  DrawCoordinatePlane(-6.5, 6.5, 6.5, -6.5, 1, 1);
  // QWidget::grab paints only visible child widgets, so the graph has to be shown before the grab
  // or it would be missing from the image.
  f.picGraph->setVisible(true);

  // Set before the answer boxes are laid out and shown, since both of the next two calls come
  // after it.
  gChoiceCount = 5;
  picAnswerSetParameters(2, 14.5, 1, 21, 0, 19, 80, 8);
  ShowAnswerBoxes();
  LocateAnswer(1, 12, 55);
  vqPrintExponentExpression(1, "x^2^ + 1", 14);
  // Places answer 2 by cell rather than by LocateAnswer, so that one image shows both ways of
  // placing an answer.
  LocateAnswerCell(2, 2, 4);
  PrintAnswerFraction(2, "1", "12");
  LocateAnswer(3, 12, 55);
  PrintAnswerRadicalExpression(3, "2`3`");
  LocateAnswer(4, 12, 55);
  PrintAnswerText(4, "2" + Chr(249) + " " + Chr(216));
  LocateAnswer(5, 12, 55);
  // The font is set only around answer 5's text and reset right after.
  SetAnswerFont(5, "Times New Roman", true, 18);
  PrintAnswerText(5, "None of the above");
  ResetAnswerFont(5);

  f.resize(f.size());
  f.show();
  QPixmap shot = f.grab();
  // ASSERT stops the test here if the form image cannot be saved, so the explanation part never
  // runs over a failed first save.
  ASSERT_TRUE(shot.save(QString::fromStdString(kwtest::ArtefactPath("problem-form.png"))));

  // The explanation page, on its own.
  ShowExplanationPage(20);
  // Set after the page is shown and before any Exp print call, so every explanation line wraps at
  // this width.
  gWrapWidth = 36;
  ExpPrintRichText("To find the value, square \\rx\\z and add: x^2^ = 9, so the sum is 16.");
  ExpPrintParagraph("A fraction is written with a bar:");
  ExpSetTextPos(6, 3);
  ExpPrintFraction("x^2^", "4");
  ExpPrintText("   ");
  ExpPrintRadicalExpression("d = `(X1-X2)^2^ + (Y1-Y2)^2^`");
  ExpSetTextPos(9, 1);
  ExpPrintLine("Pi is " + Chr(249) + " and " + Chr(219) + "-3" + Chr(219) + " = 3.");
  CopyFigureToExplanation(1, 11, 2, 1);
  // The explanation page is saved from its image rather than grabbed from a widget.
  ASSERT_TRUE(
      QPixmap::fromImage(page().Image()).save(QString::fromStdString(kwtest::ArtefactPath("explanation-page.png"))));
  // Checks that the first artefact is still there after the second save.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(kwtest::ArtefactPath("problem-form.png"))));
}

}  // namespace

}  // namespace screenshot_test
