#pragma once

#include <QString>

// Names of the per-user settings, spelled as they are stored. Users' stored settings are
// found by these names: they never change, whatever the controls are called.
namespace setting {
inline const QString Option = QStringLiteral("Option");
inline const QString Resolution = QStringLiteral("Resolution");
inline const QString Pages = QStringLiteral("Pages");
inline const QString Check5 = QStringLiteral("Check5");
inline const QString OutputFolder = QStringLiteral("Output Folder");
inline const QString Option5 = QStringLiteral("Option5");
inline const QString Option6 = QStringLiteral("Option6");
inline const QString LastFolderDot = QStringLiteral("LastFolderDot");
inline const QString Extension = QStringLiteral("Extension");
inline const QString LastFolder = QStringLiteral("LastFolder");
inline const QString Snapshot = QStringLiteral("Snapshot");
// The window's output frame.
inline const QString Device = QStringLiteral("Device");
inline const QString PcxKind = QStringLiteral("PCX Kind");
inline const QString Threshold = QStringLiteral("Threshold");
inline const QString Dcx = QStringLiteral("DCX");
} // namespace setting
