#pragma once
// The two picture stores, frmHoldPictures (picGallery 0..26) and frmExpImages (picHdg 1..5,
// picExp 1..31), and the answer boxes' letter pictures. The pictures are compiled in; each is
// loaded the first time it is asked for. Each picture is stored at 1x and at 2x (the small ones
// also at 3x); the sets (...Pictures) hold the 1x picture and the denser ones the screens need.
#include "platform/Surface.h"

#include <QImage>
#include <QString>

namespace display {

enum class PictureStoreId { Gallery, Hdg, Exp };

// Makes the compiled-in pictures (the stores' and the dialogs') readable; decodes none of them.
void RegisterPictures();

// Whether a stored picture has been decoded yet (each is, the first time it is asked for). For tests.
bool PictureDecoded(PictureStoreId store, int index);

// A null image when the store holds no picture at that index.
const QImage& StoredPicture(PictureStoreId store, int index);
inline const QImage& GalleryPicture(int index) { return StoredPicture(PictureStoreId::Gallery, index); }
// Empty when the store holds no picture at that index.
platform::PictureSet StoredPictures(PictureStoreId store, int index);
inline platform::PictureSet GalleryPictures(int index) { return StoredPictures(PictureStoreId::Gallery, index); }
inline platform::PictureSet HdgPictures(int index) { return StoredPictures(PictureStoreId::Hdg, index); }
inline platform::PictureSet ExpPictures(int index) { return StoredPictures(PictureStoreId::Exp, index); }
// The design picture of answer box i (1..5), 133 x 33 at 1x (the first of the set), its letter
// icon in the square at x 100.
platform::PictureSet AnswerLetterPictures(int i);
// Another compiled-in picture by name ("logo", "correct", ...); empty when there is none.
platform::PictureSet NamedPictures(const QString& name);

// Index ranges of the stores.
int FirstIndex(PictureStoreId store);
int LastIndex(PictureStoreId store);

// The glyph sheet is item 19 of the gallery store.
inline constexpr int kGlyphSheetIndex = 19;

}  // namespace display
