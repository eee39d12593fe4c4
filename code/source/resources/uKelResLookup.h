#pragma once
// Lets spirits find image and text resource items by ID through the
// collections the resource windows (or the command-line build) register.
#include "model/uKelResRef.h"

class TKelImgRes;
class TKelTxtRes;

class TKelResCollectionsLookup : public TKelResLookup {
 public:
  TKelResCollectionsLookup(TKelImgRes* images, TKelTxtRes* texts);
  ~TKelResCollectionsLookup() override;  // unregisters itself when registered
  TKelImgResRef* ImageItemByID(int id) const override;
  TKelTxtResRef* TextItemByID(int id) const override;
  // Makes this the lookup the spirits use.
  void Register();

 private:
  TKelImgRes* FImages;
  TKelTxtRes* FTexts;
};
