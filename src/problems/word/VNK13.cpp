// Problem type 13, distance = rate x time: two planes, or a plane catching a train, and one of
// three quantities asked. The explanation is a stored worked example under a stored heading.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <string>
#include <vector>

namespace problems {

namespace vnk13 {
namespace {

using platform::Format;
using platform::Str;

using namespace platform::palette;

// The place phrases of the second line, by number.
const std::array<std::string, 5> kPlace = {"", "due west", "due east", "A ", "B, which is east of A, "};

// A distance-rate-time problem with four numeric boxes, asking for a rate, a time or a distance.
class Vnk13 final : public shell::LetterAnswerFrame {
 public:
  Vnk13() : LetterAnswerFrame(13, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  void GeneratePlanes();
  void GenerateTrain();

  // Under "None of the above" shift is 1, so the boxes show candidates 2 to 5 and the true value,
  // candidate 1, appears in none of them.
  int shift = 0;
  int RPA = 0;
  std::array<int, 6> rate{};  // the candidates; the first is the true rate
  std::array<int, 6> T{};     // the time candidates; the first is the true time
  // The question text, one entry per printed line, filled by GeneratePlanes or GenerateTrain and
  // read by PoseQuestion.
  std::vector<std::string> lines;
};

// "3 hours " or "1 hour ".
std::string TimeText(int t) { return t == 1 ? "1 hour " : Format(t) + " hours "; }

void Vnk13::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 72};
  display::gWrapWidth = 38;
  answerLayout = {.row1 = 18.5, .height = 43, .gap = 15};
  letteredYOffset = -4;
  noneYOffset = -4;
  waitRow = 17;
  redrawOnRefusal = true;
}

// The first draw decides the key: an R[1] of 6 gives "None of the above" in slot 5; any other
// value keeps the key in slot 1.
void Vnk13::Generate() {
  DrawDistinctNumbers(1, 6);
  if (R[1] == 6) {
    keyWord = KeyWord::NoneOfTheAbove;
    keyIndex = 5;
    shift = 1;
  } else {
    keyIndex = 1;
    shift = 0;
  }
  textChoices = false;
  separationStep = 0;  // the four values never repeat
  // Slot 5 is shown nowhere; kept at 0 it never comes near a shown value.
  V.fill(0);
  // R[1] chooses the scenario: 1 to 3 gives the two planes, and any higher value gives the plane
  // and the train.
  DrawDistinctNumbers(1, 5);
  if (R[1] <= 3)
    GeneratePlanes();
  else
    GenerateTrain();
}

void Vnk13::GeneratePlanes() {
  // The six draws are distinct, so plane A's rate (from R[1]) and the five rate candidates (from
  // R[2..6]) are different multiples of ten, and the five rate choices never repeat.
  DrawDistinctNumbers(6, 15);
  RPA = 10 * static_cast<int>(R[1]) + 530;
  for (size_t i = 1; i <= 5; ++i) rate[i] = 10 * static_cast<int>(R[i + 1]) + 280;
  DrawDistinctNumbers(5, 9);
  for (size_t i = 1; i <= 5; ++i) T[i] = static_cast<int>(R[i]);
  DrawDistinctNumbers(1, 3);
  const int direction = static_cast<int>(R[1]);
  int OD = 0;
  if (direction == 3) {
    DrawDistinctNumbers(1, 40);
    OD = 100 * static_cast<int>(R[1]) + 11000;
  }
  DrawDistinctNumbers(1, 3);
  const int asked = static_cast<int>(R[1]);

  // Direction 1 sends plane B west from A, so the planes separate at the sum of their rates.
  // Direction 2 sends it east, so they separate at the difference. Direction 3 sends it west from
  // B, so the gap OD shrinks: OD 13000, RPA 600, r 400 and time 7 give 13000 - 7000 = 6000.
  auto distance = [&](int r) {
    if (direction == 1) return T[1] * (RPA + r);
    if (direction == 2) return T[1] * (RPA - r);
    return OD - T[1] * (RPA + r);
  };
  // Each box holds the asked quantity for one candidate: a rate, a time, or the distance computed
  // from that candidate's rate over the true time.
  for (size_t b = 1; b <= 4; ++b) {
    const size_t c = b + static_cast<size_t>(shift);
    V[b] = asked == 1 ? rate[c] : asked == 2 ? T[c] : distance(rate[c]);
  }

  // The separation at the true rate and time, stated in the question when the rate or the time is
  // asked.
  const int TD = distance(rate[1]);
  // Slot 1 picks the starting point ("A " or "B, which is east of A, ") and slot 2 picks the
  // heading ("due east" only for direction 2).
  const std::array<int, 4> places = {0, direction == 3 ? 4 : 3, direction == 2 ? 2 : 1, 0};
  lines = {"Plane A travels from point A due east at" + Str(RPA) + " mph.",
           "Plane B leaves from point " + kPlace[static_cast<size_t>(places[1])] +
               kPlace[static_cast<size_t>(places[2])] + "."};
  const std::string planeB = "Plane B travels at" + Str(rate[1]) + " mph.";
  if (asked == 1) {
    lines.push_back("After " + TimeText(T[1]) + "the planes will be");
    lines.push_back(Format(TD) + " miles apart.");
    lines.push_back(direction == 2 ? "How fast is plane B, which is slower, travelling? (in mph)"
                                   : "How fast is plane B travelling? (in mph)");
  } else if (asked == 2) {
    lines.push_back(planeB);
    lines.push_back("How soon will the planes be" + Str(TD));
    lines.push_back("miles apart (in hours) ?");
  } else {
    lines.push_back(planeB);
    lines.push_back("After " + TimeText(T[1]) + "the planes will be how");
    lines.push_back("many miles apart?");
  }
  // PoseQuestion recognises this line by its "Note:" prefix and prints it in yellow.
  if (direction == 3) lines.push_back("Note:  The planes are" + Str(OD) + " miles apart at the start.");
}

// OD is the distance the plane gains on the train over the true time. With head start 1 the train
// starts OD miles ahead at B; with head start 2 it leaves A OD / RR hours earlier.
void Vnk13::GenerateTrain() {
  DrawDistinctNumbers(1, 21);
  RPA = 10 * static_cast<int>(R[1]) + 190;
  DrawDistinctNumbers(5, 7);
  for (size_t i = 1; i <= 5; ++i) rate[i] = 10 * static_cast<int>(R[i]) + 20;
  DrawDistinctNumbers(5, 9);
  for (size_t i = 1; i <= 5; ++i) T[i] = static_cast<int>(R[i]);
  const int RR = rate[1];
  const int OD = (RPA - RR) * T[1];
  DrawDistinctNumbers(1, 2);
  const int headStart = static_cast<int>(R[1]);
  std::string lead;
  if (headStart == 2) {
    // Cancels only the factors 2, 3, 5 and 7. For example, OD 1200 and RR 50 reduce to 24/1, which
    // is printed as "24"; OD 650 and RR 70 reduce to 65/7, printed as "(65/7)".
    int num = OD, den = RR;
    for (int p : {2, 3, 5, 7})
      while (num % p == 0 && den % p == 0) {
        num /= p;
        den /= p;
      }
    lead = den == 1 ? Format(num) : "(" + Format(num) + "/" + Format(den) + ")";
  }
  DrawDistinctNumbers(1, 3);
  const int asked = static_cast<int>(R[1]);

  // Asked 2 shows rate candidates and asked 3 shows times. Asked 1 shows the plane's extra miles
  // over the train at each candidate rate (head start 1), or the plane's distance at each
  // candidate time (head start 2).
  for (size_t b = 1; b <= 4; ++b) {
    const size_t c = b + static_cast<size_t>(shift);
    if (asked == 2)
      V[b] = rate[c];
    else if (asked == 3)
      V[b] = T[c];
    else if (headStart == 1)
      V[b] = (RPA - rate[c]) * T[1];
    else
      V[b] = RPA * T[c];
  }

  // The sentence that states the train's true rate, used by several of the question forms below.
  const std::string trainAt = "If the train travelled at" + Str(RR) + " mph,";
  lines = {"Plane A leaves from point A due east at" + Str(RPA) + " mph."};
  if (headStart == 1) {
    lines.push_back("A train leaves from point " + kPlace[4] + kPlace[2] + ".");
    if (asked == 3) {
      lines.insert(
          lines.end(),
          {"The train travels at" + Str(RR) + " mph and is", Format(OD) + " miles ahead of the plane at the", "start.",
           "How much time does the plane have to", "travel before it catches the train (in hours) ?"});
    } else {
      lines.push_back("After " + TimeText(T[1]) + "the plane and the train");
      lines.push_back("arrive at point C simultaneously.");
      if (asked == 1) {
        lines.push_back(trainAt);
        lines.push_back("how many more miles did the plane have to travel?");
      } else {
        lines.push_back("If the plane travelled" + Str(OD) + " more miles");
        lines.push_back("than the train, what was the train's rate? (in mph)");
      }
    }
  } else {
    lines.push_back("A train leaves from point " + kPlace[3] + kPlace[2]);
    lines.push_back(lead + " hours earlier than the plane.");
    if (asked == 1)
      lines.insert(lines.end(), {trainAt, "how many miles would the plane go", "before catching the train?"});
    else if (asked == 2)
      lines.insert(lines.end(), {"If the plane, after " + TimeText(T[1]) + "of travel,",
                                 "caught the train, what was the rate of the train?(in mph)"});
    else
      lines.insert(lines.end(), {trainAt, "how long did the plane take to catch the train (in hours) ?"});
  }
}

// Each line ending in '.', '?' or ')' is followed by a blank line, so a sentence split over
// several entries prints as one block.
void Vnk13::PoseQuestion() {
  display::SetTextPos(4, 1);
  for (const std::string& line : lines) {
    // The "Note:" prefix is tested without regard to case; the line is raised half a line and
    // printed in yellow, then the colour returns to white for later lines.
    if (platform::UCase(line).rfind("NOTE:", 0) == 0) {
      display::AdvanceLines(-0.5);
      display::SetLessonColor(kYellow);
      display::PrintRichTextNarrow(line);
      display::SetLessonColor(kWhite);
      continue;
    }
    display::PrintRichTextNarrow(line);
    const std::string trimmed = platform::RTrim(line);
    const char last = trimmed.empty() ? ' ' : trimmed.back();
    if (last == '.' || last == '?' || last == ')') display::PrintLine("");
  }
  display::PrintLine("");
}

// The explanation is the same worked example whatever problem was drawn. Each entry pairs a number
// with one line of its text: 90 times 27 gives 2430, 360 - 90 gives 270, 2430 / 270 gives 9 hours,
// and 360 times 9 gives 3240 miles.
void Vnk13::Explain() {
  // What stored page 16 shows, a line of it at a time.
  ShowStoredExplanation(3, 16,
                        {
                            {15, "A plane leaves from point A and flies due east at 360"},
                            {51, "mph. A train left from point A, also travelling due east, 27"},
                            {87, "hours earlier than the plane. The train travels at 90 mph."},
                            {123, "How many miles would the plane go before catching the"},
                            {159, "train?"},
                            {258, "Solution:"},
                            {315, "Let D = the distance travelled."},
                            {372, "Let PT = the plane's time, and PR = the plane's rate."},
                            {429, "Let TT = the train's time, and TR = the train's rate."},
                            {486, "(The first letter, P or T, stands for plane or train; the"},
                            {522, "second, T or R, for time or rate.)"},
                            {579, "The distance formula is:"},
                            {632, "Distance = Rate \xD7 Time, or D = RT"},
                            {689, "So the distance is the train's rate times the train's time,"},
                            {725, "and also the plane's rate times the plane's time:"},
                            {778, "D = (TR)(TT) and D = (PR)(PT)"},
                            {835, "The plane catches the train when both have gone the"},
                            {871, "same distance, so:"},
                            {924, "(TR)(TT) = (PR)(PT)"},
                            {981, "The rates are PR = 360 mph and TR = 90 mph. The train"},
                            {1017, "left 27 hours earlier, so its time is the plane's time plus"},
                            {1053, "27 hours:"},
                            {1107, "TT = PT + 27"},
                            {1163, "Substituting these into the equation gives:"},
                            {1216, "(90)(PT + 27) = (360)(PT)"},
                            {1270, "90PT + 2430 = 360PT"},
                            {1323, "2430 = 270PT"},
                            {1375, "PT = 9 hours"},
                            {1432, "The plane flies for 9 hours, so the distance it travels is:"},
                            {1484, "D = (360 miles/hour)(9 hours) = 3240 miles"},
                            {1564, "So the plane travelled 3240 miles before catching the"},
                            {1600, "train."},
                        });
}

}  // namespace
}  // namespace vnk13

// Runs type 13 problems through the frame's own loop.
void GenerateProblemType13(int problemType) { vnk13::Vnk13().Run(problemType); }

}  // namespace problems
