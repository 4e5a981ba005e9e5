#pragma once

#include "Environment.h"
#include "FakeChoices.h"
#include "PcxImages.h"
#include "RasteriserContext.h"
#include "RecordingFeedback.h"
#include "RecordingPageSink.h"
#include "Separator.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// One renderer call's world inside one temporary folder: an installation folder, TEMP
// and an output folder, with the choices (72 dpi unless a test says otherwise), the
// feedback and the pages the renderer sees.
struct Sandbox {
    QTemporaryDir root;
    QString install, temp, output;
    RunState state;
    FakeChoices choices;
    RecordingFeedback feedback;
    RecordingPageSink pages;
    RasteriserContext ctx{state, choices, feedback, pages, QString()};

    Sandbox() {
        install = path(QStringLiteral("app"));
        temp = path(QStringLiteral("temp"));
        output = platform::withTrailingSeparator(path(QStringLiteral("out")));
        QDir().mkpath(install);
        QDir().mkpath(temp);
        QDir().mkpath(output);
        platform::setApplicationFolder(install);
        qputenv("TEMP", temp.toLocal8Bit());
        ctx.workFolder = platform::withTrailingSeparator(temp);
        state.pageFolder = output;
        choices.resolutions = {QStringLiteral("72")};
    }
    ~Sandbox() { platform::setApplicationFolder(QString()); }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    QString path(const QString& name) const { return platform::joinPath(root.path(), name); }

    // Puts a shell script into <installation>/<folder>/.
    void installScript(const QString& folder, const QString& name, const QByteArray& body) {
        const QString dir = platform::joinPath(install, folder);
        QDir().mkpath(dir);
        const QString script = platform::joinPath(dir, name);
        testsupport::writeBytes(script, "#!" + testsupport::binSh().toUtf8() + '\n' + body);
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    }

    // The output folder's files, sorted by name case-insensitively.
    QStringList outputNames() const {
        return QDir(output).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    }
    QSize imageSize(const QString& name) const { return testsupport::imageFileSize(output + name); }
};
