// The fixed table from problem type to the module that serves it.
#include "problems/Dispatch.h"

#include "platform/Program.h"
#include "problems/algebra/VNK04.h"
#include "problems/algebra/VNK09.h"
#include "problems/algebra/VNK15.h"
#include "problems/algebra/VNK18.h"
#include "problems/algebra/VNK29.h"
#include "problems/algebra/VNK33.h"
#include "problems/geometry/VNK01.h"
#include "problems/geometry/VNK07.h"
#include "problems/geometry/VNK08.h"
#include "problems/geometry/VNK19.h"
#include "problems/geometry/VNK21.h"
#include "problems/geometry/VNK24.h"
#include "problems/numbers/VNK02.h"
#include "problems/numbers/VNK05.h"
#include "problems/numbers/VNK06.h"
#include "problems/numbers/VNK11.h"
#include "problems/numbers/VNK17.h"
#include "problems/numbers/VNK40.h"
#include "problems/word/VNK03.h"
#include "problems/word/VNK13.h"
#include "problems/word/VNK14.h"
#include "problems/word/VNK22.h"
#include "problems/word/VNK23.h"
#include "problems/word/VNK27.h"
#include "problems/word/VNK28.h"
#include "problems/word/VNK30.h"
#include "problems/word/VNK31.h"
#include "problems/word/VNK35.h"
#include "records/ProblemTypes.h"
#include "shell/Frames.h"

#include <array>

namespace problems {

namespace {

// The module of a type and the frame it runs in, as the way its boxes answer.
struct Module {
  void (*run)() = nullptr;
  records::AnswerBy frame = records::AnswerBy::Letter;
};

constexpr records::AnswerBy kIndexFrame = shell::IndexAnswerFrame::kAnswerBy;
constexpr records::AnswerBy kLetterFrame = shell::LetterAnswerFrame::kAnswerBy;

// Types 1..35; entry 0 is unused.
constexpr std::array<Module, records::kProblemTypeCount + 1> kModules{{
    {},
    {GenerateProblemType01, kLetterFrame},  // 1
    {GenerateProblemType02, kIndexFrame},   // 2
    {GenerateProblemType03, kIndexFrame},   // 3
    {GenerateProblemType04, kLetterFrame},  // 4
    {GenerateProblemType05, kLetterFrame},  // 5
    {GenerateProblemType06, kIndexFrame},   // 6
    {GenerateProblemType07, kLetterFrame},  // 7
    {GenerateProblemType08, kLetterFrame},  // 8
    {GenerateProblemType09, kLetterFrame},  // 9
    {GenerateProblemType11, kLetterFrame},  // 10
    {GenerateProblemType11, kLetterFrame},  // 11
    {GenerateProblemType40, kIndexFrame},   // 12
    {GenerateProblemType13, kLetterFrame},  // 13
    {GenerateProblemType14, kIndexFrame},   // 14
    {GenerateProblemType15, kLetterFrame},  // 15
    {GenerateProblemType08, kLetterFrame},  // 16
    {GenerateProblemType17, kLetterFrame},  // 17
    {GenerateProblemType18, kLetterFrame},  // 18
    {GenerateProblemType19, kLetterFrame},  // 19
    {GenerateProblemType22, kLetterFrame},  // 20
    {GenerateProblemType21, kLetterFrame},  // 21
    {GenerateProblemType22, kLetterFrame},  // 22
    {GenerateProblemType23, kLetterFrame},  // 23
    {GenerateProblemType24, kLetterFrame},  // 24
    {GenerateProblemType18, kLetterFrame},  // 25
    {GenerateProblemType21, kLetterFrame},  // 26
    {GenerateProblemType27, kLetterFrame},  // 27
    {GenerateProblemType28, kLetterFrame},  // 28
    {GenerateProblemType29, kLetterFrame},  // 29
    {GenerateProblemType30, kIndexFrame},   // 30
    {GenerateProblemType31, kIndexFrame},   // 31
    {GenerateProblemType40, kIndexFrame},   // 32
    {GenerateProblemType33, kIndexFrame},   // 33
    {GenerateProblemType33, kIndexFrame},   // 34
    {GenerateProblemType35, kLetterFrame},  // 35
}};

// Every type's module runs in the frame that answers as the type table says.
constexpr bool FramesAnswerAsTheirTypes() {
  for (size_t type = 1; type < kModules.size(); ++type)
    if (kModules[type].frame != records::kProblemTypes[type].answerBy) return false;
  return true;
}
static_assert(FramesAnswerAsTheirTypes(), "a module runs in a frame that answers otherwise than its type");

}  // namespace

void DispatchProblemType(int problemType) {
  // Any other type ends the program at once, without a message.
  if (problemType < 1 || problemType > records::kProblemTypeCount) platform::EndProgram(false);
  kModules[static_cast<size_t>(problemType)].run();
}

}  // namespace problems
