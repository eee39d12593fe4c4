/*
 * Keeps one project's Name=Value settings on top of TBaseTxtSetting and adds typed accessors for
 * the start page, the start IDs and the layer ID lists. Load and Clear go through LoadLines, which
 * resets the file name, the lines and the stored text form. Save then writes those lines into the
 * open project's folder in that form.
 */
#include "shell/uProjectSetting.h"

#include <QFileInfo>

#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"

void TProjectSetting::Load(const QString& fileName) {
  LoadLines(fileName);
  // Loaded is decided after reading, from whether the file exists, so a missing file leaves empty
  // lines and false.
  FLoaded = !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

void TProjectSetting::Clear() {
  LoadLines(QString());
  FLoaded = false;
}

bool TProjectSetting::Save() {
  const QString dir = ProjectDir();
  // Never write next to the working folder, and never bring back the folder
  // of a project that was deleted meanwhile.
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
  // The target path comes from ProjectDir(), not from the loaded file name, so settings loaded
  // from elsewhere are written as Project.txt in the open project.
  return WriteTextLines(dir + "Project.txt", Lines(), nullptr, Form());
}

QString TProjectSetting::GameStartFile() const {
  const QString page = GetStr(kGameStartFile);
  return page.isEmpty() ? QStringLiteral("index.html") : page;
}

void TProjectSetting::SetGameStartFile(const QString& page) { SetStr(kGameStartFile, page); }

int TProjectSetting::StartID(const QString& key) const {
  const int id = GetInt(key);
  // Example: a stored -5, a stored 0, a missing key and a non-number all read as 1; 12 stays 12.
  return id < 1 ? 1 : id;
}

void TProjectSetting::SetStartID(const QString& key, int id) { SetInt(key, id < 1 ? 1 : id); }

QList<int> TProjectSetting::OpenLayerIDs(int slotCount) const { return LayerIDs(kOpenLayerList, slotCount); }

void TProjectSetting::SetOpenLayerIDs(const QList<int>& ids) { SetLayerIDs(kOpenLayerList, ids); }

QList<int> TProjectSetting::LayerIDs(const QString& key, int slotCount) const {
  QList<int> ids;
  for (const QString& part : SplitCommaText(GetStr(key))) {
    int id = 0;
    // Example: "3, 0, 7, x, 2" with slotCount 5 gives [3, 2]; an ID that repeats is kept each time
    // it appears.
    if (TryStrToInt(part, &id) && id >= 1 && id <= slotCount) ids.append(id);
  }
  return ids;
}

void TProjectSetting::SetLayerIDs(const QString& key, const QList<int>& ids) {
  QStringList parts;
  for (int id : ids) parts.append(QString::number(id));
  SetStr(key, parts.join(QLatin1Char(',')));
}

QStringList TProjectSetting::SplitCommaText(const QString& text) {
  QStringList parts;
  const qsizetype n = text.size();
  // Any character at or below a space, control characters included, counts as blank.
  auto isBlank = [&](qsizetype i) { return i < n && text.at(i) <= QLatin1Char(' '); };
  qsizetype i = 0;
  while (isBlank(i)) ++i;
  // Example: a, "b,c" ,,d splits into a, b,c, an empty part and d. The empty part comes from the
  // second comma, where the unquoted branch stops at once. A quote that is never closed takes the
  // rest of the text.
  while (i < n) {
    QString part;
    if (text.at(i) == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (text.at(i) == QLatin1Char('"')) {
          if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
            part += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        part += text.at(i++);
      }
    } else {
      const qsizetype start = i;
      while (i < n && text.at(i) > QLatin1Char(' ') && text.at(i) != QLatin1Char(',')) ++i;
      part = text.mid(start, i - start);
    }
    parts.append(part);
    while (isBlank(i)) ++i;
    if (i < n && text.at(i) == QLatin1Char(',')) {
      // Example: "a," gives a and an empty part, while an empty or all-blank text gives no parts.
      if (i + 1 == n) parts.append(QString());  // a trailing comma ends with an empty part
      do {
        ++i;
      } while (isBlank(i));
    }
  }
  return parts;
}
