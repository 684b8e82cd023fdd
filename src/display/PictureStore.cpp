#include "display/PictureStore.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <utility>

// The pictures live in a static library: register them before the first look-up.
static void EnsurePicturesRegistered() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(pictures);
    return true;
  }();
  (void)registered;
}

namespace display {

void RegisterPictures() { EnsurePicturesRegistered(); }

namespace {
const char* Prefix(PictureStoreId store) {
  switch (store) {
    case PictureStoreId::Gallery: return "gallery";
    case PictureStoreId::Hdg: return "hdg";
    default: return "exp";
  }
}
}  // namespace

int FirstIndex(PictureStoreId store) { return store == PictureStoreId::Gallery ? 0 : 1; }

int LastIndex(PictureStoreId store) {
  switch (store) {
    case PictureStoreId::Gallery: return 26;
    case PictureStoreId::Hdg: return 5;
    default: return 31;
  }
}

namespace {
std::map<std::pair<int, int>, QImage>& StoreCache() {
  static std::map<std::pair<int, int>, QImage> cache;
  return cache;
}
}  // namespace

bool PictureDecoded(PictureStoreId store, int index) {
  return StoreCache().count(std::make_pair(static_cast<int>(store), index)) > 0;
}

const QImage& StoredPicture(PictureStoreId store, int index) {
  auto& cache = StoreCache();
  static const QImage none;
  if (index < FirstIndex(store) || index > LastIndex(store)) return none;
  EnsurePicturesRegistered();
  const auto key = std::make_pair(static_cast<int>(store), index);
  auto it = cache.find(key);
  if (it == cache.end()) {
    QImage img(QString(":/pictures/%1%2.png").arg(Prefix(store)).arg(index, 2, 10, QChar('0')));
    if (!img.isNull()) img = img.convertToFormat(QImage::Format_RGB32);
    it = cache.emplace(key, std::move(img)).first;
  }
  return it->second;
}

const QImage& AnswerLetterPicture(int i) {
  static std::map<int, QImage> cache;
  static const QImage none;
  if (i < 1 || i > 5) return none;
  EnsurePicturesRegistered();
  auto it = cache.find(i);
  if (it == cache.end()) {
    QImage img(QString(":/pictures/answer%1.png").arg(QChar('a' + i - 1)));
    if (!img.isNull()) img = img.convertToFormat(QImage::Format_RGB32);
    it = cache.emplace(i, std::move(img)).first;
  }
  return it->second;
}

}  // namespace display
