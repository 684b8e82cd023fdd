/*
 * Runs one scripted practice problem through the real problem form and gathers what the student
 * saw, plus two helpers for comparing transcript lines. RunWorked queues the whole script on a
 * ScriptedStudent before calling the entry, which then drives it.
 */
#include "WorkedRun.h"

#include "ModuleTestSupport.h"
#include "ScriptedStudent.h"

#include "display/frmVNK.h"
#include "platform/Surface.h"

#include <QPushButton>

namespace kwtest {

WorkedRun RunWorked(void (*entry)(), int box, const std::string& shot, int proceeds) {
  WorkedRun run;
  ScriptedStudent student;
  student.When(AnswerAwaited, [shot] { SaveScreenshot(shot + "-question.png"); }).AnswerBox(box).Choose(3);
  for (int p = 1; p <= proceeds; ++p) {
    student
        .When([] { return !display::frmVNK().cmdProceed->isHidden(); },
              [&run, shot, last = p == proceeds] {
                run.pages.push_back(display::frmVNK().picExpWindowScrolling->TranscriptText());
                if (last) SaveScreenshot(shot + "-explanation.png");
              })
        .Proceed();
  }
  student.Choose(4);
  entry();
  run.finished = student.Finished();
  // Only the first answer and first dialog are kept; when none was recorded, those fields stay
  // empty.
  if (!student.answers.empty()) {
    run.lesson = student.answers[0].lesson;
    run.boxes = student.answers[0].boxes;
  }
  if (!student.dialogs.empty()) run.verdict = student.dialogs[0].verdict;
  return run;
}

std::vector<std::string> TrimmedLines(const std::string& transcript) {
  std::vector<std::string> out;
  for (const std::string& l : Lines(transcript))
    if (const std::string t = TrimBlanks(l); !t.empty()) out.push_back(t);
  return out;
}

bool LinesInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  size_t at = 0;
  for (const std::string& l : lines)
    if (at < want.size() && TrimBlanks(l) == TrimBlanks(want[at])) ++at;
  return at == want.size();
}

}  // namespace kwtest
