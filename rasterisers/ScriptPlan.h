#pragma once

#include "DocumentAccess.h"
#include "OutputChoices.h"
#include "PageGeometry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the renderer scripts are told besides the pages: the page box (RASTRELLE_BOX), an
// exact size in dots (RASTRELLE_SIZE, WxH), the resolution that gives it
// (RASTRELLE_RESOLUTION), annotations left out (RASTRELLE_ANNOTATIONS=no) and the file that
// holds the password (RASTRELLE_PASSWORD_FILE). A script of the user's own that reads none of
// them renders as it always did.
struct ScriptPlan {
    QStringList environment;
    // The resolution the PCX header gives, when it is not the page image's (a size asked
    // for without a resolution: the resolution that results); 0: the image's.
    DpiPair header;
    // The resolution the pages are rendered at, where the plan sets one (a size, a quarter
    // turn at XxY): for page images that record none; 0: the run's.
    DpiPair render;
    std::optional<QByteArray> password;
    // The pages rendered so; empty: every page asked for.
    std::vector<int> pages;
};

// One plan per group of pages that need the same settings, in page order of their first
// pages; one plan when every page needs the same (the usual case) or the pages are unknown.
std::vector<ScriptPlan> scriptPlans(const DocumentAccess& access, const OutputChoices& output);

// The variable naming the password file, and the file's name in the script's folder.
QString passwordFileVariable(); // "RASTRELLE_PASSWORD_FILE"
inline const QString kPasswordFileName = QStringLiteral("password.ps");

// Writes the password as Ghostscript reads it (/PDFPassword, in hexadecimal) to a file
// only this user may read.
void writePasswordFile(const QString& path, const QByteArray& password);
