#pragma once
// The build pipeline of Refresh and Run, the data script that joins the
// engine's seven JSON files into one script, and the start pages of a new
// project.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class TWorkPart;

// The seven JSON files of "output/", in the order the script declares them.
// The script's variable for each is the file name without ".json".
const QList<QString>& DataScriptInputs();

// The two scripts made from the contents of the seven inputs (same order):
// the full script keeps every line of every file, the minified one is the
// same text with the line breaks taken out. Bytes are copied unchanged; every
// line of the result ends with CR LF.
struct TDataScripts {
  QByteArray Full;
  QByteArray Min;
};
TDataScripts JoinDataScripts(const QList<QByteArray>& jsonFiles);

// Writes "quolvex_data.js" and "quolvex_data.min.js" into the project's
// "output/" and copies both into "assets/bmp/". A JSON file that can't be
// read is reported and ends the build before anything is written. False on
// failure and when no project is open. Shows the wait window meanwhile.
bool BuildDataScript();

// Refresh: save the project (saveProject returns 0 on success), then build
// every work part's output in the order given (scene, image, text, voice)
// with the windows disabled, then the data script. Stops at the first
// failure, which the failing step has reported. True when all went well.
bool BuildAll(const std::function<int()>& saveProject, const QList<TWorkPart*>& parts);

// Copies the program's start pages "Web/index.html" and "Web/server.html"
// into the project folder, over existing files. Failures are ignored.
void CopyStartPages();
