/*
 * Implements the "render" command. RunRenderCommand splits the words after "render" into a project
 * folder, an output file and an optional --size. RenderProjectFolder then opens the image, text
 * and scene parts on that folder and passes the scene's project to RenderScene. The parts live in
 * a TDrawingParts on the stack: its lookup is registered before any part opens, and its destructor
 * closes the parts once the image is drawn. A failure comes back as a null image, which the
 * command turns into exit status 1.
 */
#include "app/uCliRender.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "model/uKelSceneRender.h"
#include "model/uKelScenePart.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResLookup.h"
#include "resources/uKelResPart.h"
#include "resources/uKelTxtRes.h"
#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"
#include "shell/uTextFontFile.h"

const char* const kRenderUsage =
    "render PROJECT_FOLDER OUT.png [--size WxH]\n"
    "  Draws the project's scene as the game shows it, with the designer's own\n"
    "  drawing code, into a PNG file: by default at the size of the game screen,\n"
    "  with --size fitted into W x H pixels as the browser fits it into its window.\n"
    "  The project is only read. Exit status: 0 drawn, 1 failed, 2 wrong usage.\n";

namespace {

// What the scene needs to draw itself: the images and texts its spirits
// show, found through the lookup, and the scene. Sounds play no part.
struct TDrawingParts {
  // Declaration order matters: the collections are built before the parts and the lookup that take
  // them, and they are destroyed after them.
  TKelImgRes Images;
  TKelTxtRes Texts;
  TKelResPart ImagePart{Images};
  TKelResPart TextPart{Texts};
  TKelResCollectionsLookup Lookup{&Images, &Texts};
  TKelScenePart Scene;
  // Closes in the reverse of the opening order. The body runs before any member is destroyed, so
  // the lookup and the collections still exist while the parts close.
  ~TDrawingParts() {
    Scene.CloseProject();
    TextPart.CloseProject();
    ImagePart.CloseProject();
  }
};

// Accepts only "WxH" with one to five digits on each side: "1280x720" gives 1280 by 720. "0x720"
// matches the pattern but gives an empty size, so it returns false.
bool ParseSize(const QString& text, QSize& size) {
  static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
  const auto m = pattern.match(text);
  if (!m.hasMatch()) return false;
  size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
  return !size.isEmpty();
}

}  // namespace

QImage RenderProjectFolder(const QString& folder, QSize size) {
  const QString dir = IncludeTrailingSlash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  // Without "save/Project.xml" the folder is reported as not existing, and no part is opened.
  if (!QFileInfo(dir + QStringLiteral("save/Project.xml")).isFile()) {
    ShowError({GetMsg("OpenPrjFail_NotExists"), folder});
    return QImage();
  }
  // Texts measure and draw with the same font as in the IDE.
  TTextFontFile font;
  TDrawingParts parts;
  parts.Lookup.Register();
  // The resources first, so that the scene finds the items its spirits show.
  if (!parts.ImagePart.OpenProject(dir) || !parts.TextPart.OpenProject(dir) || !parts.Scene.OpenProject(dir))
    return QImage();
  return RenderScene(parts.Scene.Project(), size);
}

int RunRenderCommand(const QStringList& args) {
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    std::fprintf(stdout, "usage: quolvex-cli %s", kRenderUsage);
    return 0;
  }
  QStringList words;
  QSize size;
  // "--size" takes the next word only when that word parses, and a later valid --size overwrites
  // an earlier one. A bad or missing size value leaves "--size" to the next branch, where it is a
  // usage error like any other word starting with '-'.
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--size") && i + 1 < args.size() && ParseSize(args[i + 1], size)) {
      ++i;
    } else if (args[i].startsWith(QLatin1Char('-'))) {
      std::fprintf(stderr, "quolvex-cli render: wrong option %s\nusage: quolvex-cli %s", qPrintable(args[i]), kRenderUsage);
      return 2;
    } else {
      words << args[i];
    }
  }
  // For example, "render game out.png --size 800x600" leaves words = {game, out.png}.
  if (words.size() != 2) {
    std::fprintf(stderr, "usage: quolvex-cli %s", kRenderUsage);
    return 2;
  }
  const QImage image = RenderProjectFolder(words[0], size);
  if (image.isNull()) {
    std::fprintf(stderr, "quolvex-cli: %s could not be drawn\n", qPrintable(words[0]));
    return 1;
  }
  // Always written as PNG, whatever extension the file name has.
  if (!image.save(words[1], "PNG")) {
    std::fprintf(stderr, "quolvex-cli: %s could not be written\n", qPrintable(words[1]));
    return 1;
  }
  std::printf("drew %s\n", qPrintable(QFileInfo(words[1]).absoluteFilePath()));
  return 0;
}
