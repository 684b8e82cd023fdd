#pragma once
// The pictures of the two picture stores, each drawn by its own function.
#include <QImage>

namespace art {

// frmHoldPictures.picGallery 0..26, except 19 (the glyph sheet, drawn with the engine's pictures).
QImage GalleryPicture(int index);
// frmExpImages.picHdg 1..5: red headings on white, 600 x 110.
QImage HeadingPicture(int index);
// frmExpImages.picExp 1..31: explanation pages on light cyan, 580 wide.
QImage ExplanationPicture(int index);

}  // namespace art
