// The Qt and standard headers most sources of the libraries and programs read, compiled
// once per build (see cmake/BuildSpeed.cmake). Only what nearly every file needs: a larger
// set costs more to load than it saves.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>
