#pragma once
// One practice problem of an index-answer or letter-answer module, run through the real problem
// form with the scripted student: the student answers, asks for the explanation, proceeds
// through it and leaves for the practice menu. What the student saw is returned.
#include <array>
#include <string>
#include <vector>

namespace kwtest {

struct WorkedRun {
  std::string lesson;                // the question as the answer was given
  std::array<std::string, 6> boxes;  // entry 0 unused
  std::string verdict;
  // The explanation page's transcript at each "Click to Proceed", in order.
  std::vector<std::string> pages;
  bool finished = false;
};

// Answers box, then the explanation with proceeds waits for "Click to Proceed"; screenshots of
// the question and of the last explanation page are saved as shot + "-question.png" and
// shot + "-explanation.png".
WorkedRun RunWorked(void (*entry)(), int box, const std::string& shot, int proceeds = 1);

// The lines of a transcript, each trimmed of blanks at both ends, empty lines dropped.
std::vector<std::string> TrimmedLines(const std::string& transcript);

// True when want's lines appear among lines in this order (others may come between).
bool LinesInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want);

}  // namespace kwtest
