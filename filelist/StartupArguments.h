#pragma once

#include <QString>
#include <QStringList>

// A path given on the command line as the list keeps it: absolute, cleaned, in the
// platform's own form.
QString absoluteNativePath(const QString& path);

// The files and folders named on the command line, as full paths, for the list.
QStringList pathsFromArguments(const QStringList& arguments);
