#pragma once

#include <QStringList>

// The files and folders named on the command line, as full paths, for the list.
QStringList pathsFromArguments(const QStringList& arguments);
