/*
 * Builds one test's world for the rasteriser tests. The constructor makes an installation, a TEMP
 * and an output folder inside one temporary root, points the application folder and TEMP at them,
 * and readies a RasteriserContext over the Sandbox's own run state, choices, feedback and page
 * sink. Tests then put shell scripts into the installation and read or list files with the
 * helpers. The destructor clears the application folder before the members go and the root folder
 * is deleted.
 */
#pragma once

#include "FakeChoices.h"
#include "RasteriserContext.h"
#include "RecordingFeedback.h"
#include "RecordingPageSink.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "Environment.h"
#include "Separator.h"

using FakeFeedback = RecordingFeedback;

// One test's world: an installation folder, TEMP, an output folder and a source PDF,
// all inside one temporary folder.
struct Sandbox {
    QTemporaryDir root;
    QString install, temp, output;
    RunState state;
    FakeChoices choices;
    FakeFeedback feedback;
    RecordingPageSink pages;
    // Declared after state, choices, feedback and pages, so those are built before ctx binds to
    // them; its work folder is filled in by the constructor.
    RasteriserContext ctx{state, choices, feedback, pages, QString()};

    Sandbox() {
        install = path(QStringLiteral("app"));
        temp = path(QStringLiteral("temp"));
        // The output path keeps a trailing separator, and the same string becomes the run's page
        // folder.
        output = platform::withTrailingSeparator(path(QStringLiteral("out")));
        QDir().mkpath(install);
        QDir().mkpath(temp);
        QDir().mkpath(output);
        platform::setApplicationFolder(install);
        qputenv("TEMP", temp.toLocal8Bit());
        ctx.workFolder = platform::withTrailingSeparator(temp);
        state.pageFolder = output;
    }
    // The body runs before root is destroyed, so the application folder is cleared before the
    // folder it names is deleted.
    ~Sandbox() { platform::setApplicationFolder(QString()); }

    QString path(const QString& name) const { return platform::joinPath(root.path(), name); }

    // Puts a script into <installation>/<folder>/.
    void installScript(const QString& folder, const QString& name, const QByteArray& body) {
        const QString dir = platform::joinPath(install, folder);
        QDir().mkpath(dir);
        // The shebang line comes first, so the body runs under /bin/sh.
        writeFile(platform::joinPath(dir, name), QByteArrayLiteral("#!/bin/sh\n") + body);
        // Owner execute is added to the permissions the new file already has, so the script can be
        // run directly.
        QFile::setPermissions(platform::joinPath(dir, name),
                              QFile::permissions(platform::joinPath(dir, name)) |
                                  QFileDevice::ExeOwner);
    }

    // A file that cannot be opened is skipped silently; readFile likewise gives an empty array.
    static void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    static QByteArray readFile(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Names only, regular files only, sorted by name.
    QStringList outputNames() const { return QDir(output).entryList(QDir::Files, QDir::Name); }
};
