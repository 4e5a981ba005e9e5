#pragma once

#include <QByteArray>
#include <QString>

class FileListView;
namespace platform {
class Dialogs;
}

// The installation's sample PDFs: recorded at the first start in the setting "Snapshot"
// (scrambled), and added to the list by "Load Sample/Example Files". Loading records them
// afresh when the record names a file that is gone or lies outside this installation's
// Samples folder (the program was moved, upgraded or installed elsewhere).
void RecordSampleList();
void LoadSampleFiles(FileListView& list, platform::Dialogs& dialogs);
bool IsInFileList(const FileListView& list, const QString& path);

// Additive scramble over byte values 1 to 255 (a sum past 255 wraps by 255).
QByteArray ScrambleText(const QByteArray& text, const QByteArray& key);
QByteArray UnscrambleText(const QByteArray& text, const QByteArray& key);

// The key: a built-in default that a setting may replace. It hides the record from a casual
// look; it protects nothing.
QByteArray sampleRecordKey();
