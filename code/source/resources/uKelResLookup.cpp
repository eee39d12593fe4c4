/*
 * Resolves resource IDs for spirits by delegating to the image and text collections it was given;
 * Register installs it as the shared lookup.
 */
#include "resources/uKelResLookup.h"

#include "resources/uKelImgRes.h"
#include "resources/uKelTxtRes.h"

TKelResCollectionsLookup::TKelResCollectionsLookup(TKelImgRes* images, TKelTxtRes* texts)
    : FImages(images), FTexts(texts) {}

TKelResCollectionsLookup::~TKelResCollectionsLookup() {
  // Clears the shared lookup only while it still points here, so destroying a replaced lookup
  // leaves the current one in place.
  if (ResLookup() == this) SetResLookup(nullptr);
}

void TKelResCollectionsLookup::Register() { SetResLookup(this); }

TKelImgResRef* TKelResCollectionsLookup::ImageItemByID(int id) const {
  // Without a collection every ID resolves to null; ItemByID also gives null outside 1..Count.
  if (!FImages) return nullptr;
  return static_cast<TKelImgResItem*>(FImages->ItemByID(id));
}

TKelTxtResRef* TKelResCollectionsLookup::TextItemByID(int id) const {
  if (!FTexts) return nullptr;
  return static_cast<TKelTxtResItem*>(FTexts->ItemByID(id));
}
