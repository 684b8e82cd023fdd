/*
 * Shows stored heading and page pictures in the explanation window's heading box and scrolling
 * box, handing each picture the words a screen reader says for it; an explanation puts up its
 * heading before its page.
 */
#include "problems/ModuleSupport.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"

#include <string>
#include <utility>

namespace problems {

namespace {
// What the heading pictures say, each as one sentence.
std::string HeadingWords(int heading) {
  switch (heading) {
    case 2: return "The examples below may help you see how to solve the previous problem.";
    case 3:
    case 5: return "The example below may help you see how to solve the previous problem.";
    case 4: return "The information below may help you see how to solve the previous problem.";
    default: return {};
  }
}
}  // namespace

void ShowStoredHeading(int heading) {
  display::FrmVNK& f = display::frmVNK();
  PageWords words;
  // Heading numbers other than 2..5 have no sentence, so their picture gets an empty word list; 3
  // and 5 share one sentence.
  if (const std::string w = HeadingWords(heading); !w.empty()) words.push_back({0, w});
  f.picExpWindowHeading->SetPicture(display::HdgPictures(heading), std::move(words));
  f.picExpWindowHeading->Refresh();
}

void ShowStoredExplanation(int heading, int page, PageWords words) {
  ShowStoredHeading(heading);
  display::frmVNK().picExpWindowScrolling->SetPicture(display::ExpPictures(page), std::move(words));
}

}  // namespace problems
