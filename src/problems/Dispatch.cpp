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

namespace problems {

void DispatchProblemType(int problemType) {
  switch (problemType) {
    case 2: GenerateProblemType02(); break;
    case 3: GenerateProblemType03(); break;
    case 4: GenerateProblemType04(); break;
    case 5: GenerateProblemType05(); break;
    case 6: GenerateProblemType06(); break;
    case 9: GenerateProblemType09(); break;
    case 10:
    case 11: GenerateProblemType11(); break;
    case 14: GenerateProblemType14(); break;
    case 15: GenerateProblemType15(); break;
    case 17: GenerateProblemType17(); break;
    case 18:
    case 25: GenerateProblemType18(); break;
    case 12:
    case 32: GenerateProblemType40(); break;
    case 13: GenerateProblemType13(); break;
    case 20:
    case 22: GenerateProblemType22(); break;
    case 23: GenerateProblemType23(); break;
    case 27: GenerateProblemType27(); break;
    case 28: GenerateProblemType28(); break;
    case 1: GenerateProblemType01(); break;
    case 7: GenerateProblemType07(); break;
    case 8:
    case 16: GenerateProblemType08(); break;
    case 19: GenerateProblemType19(); break;
    case 21:
    case 26: GenerateProblemType21(); break;
    case 29: GenerateProblemType29(); break;
    case 24: GenerateProblemType24(); break;
    case 30: GenerateProblemType30(); break;
    case 31: GenerateProblemType31(); break;
    case 33:
    case 34: GenerateProblemType33(); break;
    case 35: GenerateProblemType35(); break;
    default:
      // Any other type ends the program at once, without a message.
      platform::EndProgram(false);
  }
}

}  // namespace problems
