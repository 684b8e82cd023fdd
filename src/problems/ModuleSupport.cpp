#include "problems/ModuleSupport.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"

namespace problems {

void ShowStoredExplanation(int heading, int page) {
  display::FrmVNK& f = display::frmVNK();
  f.picExpWindowHeading->SetPicture(display::HdgPictures(heading));
  f.picExpWindowHeading->Refresh();
  f.picExpWindowScrolling->SetPicture(display::ExpPictures(page));
}

}  // namespace problems
