// Encoding the theme's pictures once for the map view.
#include "mapeditor/core/keyed_pictures.h"

#include "engine/pictures/alpha_data.h"

namespace mapeditor {

engine::cPICDATA* cKeyedPictures::Get(const void* picture) {
  auto* source = const_cast<engine::cPICDATA*>(static_cast<const engine::cPICDATA*>(picture));
  if (!source) return nullptr;
  auto found = copies_.find(picture);
  if (found == copies_.end()) {
    engine::cPICDATA* encoded = engine::cPICDATA::Convert(
        source, engine::kConvertEncoded | engine::kConvertUnpacked | engine::kConvertCopy, 0, nullptr,
        engine::kAlphaZeroClear, nullptr);
    // An unchanged or failed conversion gives the picture itself (or nothing): it is drawn as it is.
    if (encoded == source) encoded = nullptr;
    found = copies_.emplace(picture, encoded).first;
  }
  return found->second ? found->second.get() : source;
}

}  // namespace mapeditor
