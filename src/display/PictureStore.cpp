#include "display/PictureStore.h"

#include "platform/Program.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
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

// The densest pictures are drawn at 3 pixels to a pixel.
constexpr int kDensest = 3;

// A compiled-in picture, decoded the first time it is asked for (null when there is none).
// A picture stored at `density` carries that ratio from the cache, so handing it out shares its
// pixels instead of copying them.
const QImage& Decoded(const QString& file, int density = 1) {
  static std::map<QString, QImage> cache;
  auto it = cache.find(file);
  if (it == cache.end()) {
    EnsurePicturesRegistered();
    QImage img(":/pictures/" + file);
    if (!img.isNull()) img = img.convertToFormat(QImage::Format_RGB32);
    if (!img.isNull() && density != 1) img.setDevicePixelRatio(density);
    it = cache.emplace(file, std::move(img)).first;
  }
  return it->second;
}

// The denser pictures the screens need: for each screen denser than 1, the least stored density
// at least as dense as it, or the densest stored one.
std::vector<int> DensitiesNeeded() {
  std::vector<int> out;
  for (const double ratio : platform::ScreenRatios()) {
    if (ratio <= 1.0) continue;
    const int d = std::min(kDensest, static_cast<int>(std::ceil(ratio - 1e-6)));
    if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

QString StoreFile(PictureStoreId store, int index) {
  return QString("%1%2").arg(Prefix(store)).arg(index, 2, 10, QChar('0'));
}
}  // namespace

platform::PictureSet NamedPictures(const QString& name) {
  const QImage& one = Decoded(name + ".png");
  if (one.isNull()) return {};
  platform::PictureSet set{one};
  for (const int needed : DensitiesNeeded())
    for (int d = needed; d >= 2; --d) {
      const QImage& dense = Decoded(QString("%1@%2x.png").arg(name).arg(d), d);
      if (dense.isNull()) continue;
      if (std::none_of(set.begin(), set.end(), [&](const QImage& p) { return p.devicePixelRatio() == d; }))
        set.push_back(dense);
      break;
    }
  return set;
}

int FirstIndex(PictureStoreId store) { return store == PictureStoreId::Gallery ? 0 : 1; }

int LastIndex(PictureStoreId store) {
  switch (store) {
    case PictureStoreId::Gallery: return 26;
    case PictureStoreId::Hdg: return 5;
    default: return 31;
  }
}

namespace {
std::map<std::pair<int, int>, bool>& DecodedIndexes() {
  static std::map<std::pair<int, int>, bool> decoded;
  return decoded;
}
}  // namespace

bool PictureDecoded(PictureStoreId store, int index) {
  return DecodedIndexes().count(std::make_pair(static_cast<int>(store), index)) > 0;
}

const QImage& StoredPicture(PictureStoreId store, int index) {
  static const QImage none;
  if (index < FirstIndex(store) || index > LastIndex(store)) return none;
  DecodedIndexes()[std::make_pair(static_cast<int>(store), index)] = true;
  return Decoded(StoreFile(store, index) + ".png");
}

platform::PictureSet StoredPictures(PictureStoreId store, int index) {
  if (index < FirstIndex(store) || index > LastIndex(store)) return {};
  DecodedIndexes()[std::make_pair(static_cast<int>(store), index)] = true;
  return NamedPictures(StoreFile(store, index));
}

platform::PictureSet AnswerLetterPictures(int i) {
  if (i < 1 || i > 5) return {};
  return NamedPictures(QString("answer%1").arg(QChar('a' + i - 1)));
}

}  // namespace display
