#pragma once
// The font file of the program's text spirits ("System/" + the local setting
// "TxtFontFile"), registered for this process while the object lives, so that
// text is drawn and measured with the font the user chose even when that
// font is not installed.
class TTextFontFile {
 public:
  // Registers the file when the setting names one that exists.
  TTextFontFile();
  ~TTextFontFile();
  TTextFontFile(const TTextFontFile&) = delete;
  TTextFontFile& operator=(const TTextFontFile&) = delete;

  bool Registered() const { return FFontId >= 0; }

 private:
  int FFontId = -1;
};
