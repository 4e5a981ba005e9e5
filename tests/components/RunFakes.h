#pragma once

#include "EmptyRegistry.h"
#include "RasteriserContext.h"
#include "RecordingFeedback.h"
#include "RecordingPageSink.h"
#include "Separator.h"

#include <QDir>
#include <QImageReader>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// Answers the renderer's questions from plain values. The resolution box answers the
// texts in turn (the last one again once they run out), counting how often it was read.
class FakeChoices : public RunChoices {
public:
    QString pages;
    QStringList resolutions{QStringLiteral("72")};
    mutable int resolutionReads = 0;
    int first = 1;
    int last = 0;
    int firstPage() const override { return first; }
    int lastPage() const override { return last; }

    bool saveToFolderSelected() const override { return true; }
    bool saveBesideSourceSelected() const override { return false; }
    QString outputFolderText() const override { return QString(); }
    bool acrobatSelected() const override { return false; }
    bool ghostscriptSelected() const override { return false; }
    bool blackWhiteSelected() const override { return false; }
    bool gflaxSelected() const override { return true; }
    int firstPageOnlyState() const override { return 0; }
    QString resolutionText() const override {
        const int i = qMin(resolutionReads++, int(resolutions.size()) - 1);
        return resolutions.value(i);
    }
    QString pagesText() const override { return pages; }
};

using FakeFeedback = RecordingFeedback;

// One renderer call's world: an output folder inside a temporary folder.
struct Sandbox {
    QTemporaryDir root;
    QString output;
    RunState state;
    FakeChoices choices;
    FakeFeedback feedback;
    RecordingPageSink pages;
    RasteriserContext ctx{state, choices, feedback, pages, QString()};

    Sandbox() {
        output =
            platform::withTrailingSeparator(platform::joinPath(root.path(), QStringLiteral("out")));
        QDir().mkpath(output);
        state.pageFolder = output;
    }
    // The output folder's files, sorted by name case-insensitively.
    QStringList outputNames() const {
        return QDir(output).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    }
    QSize imageSize(const QString& name) const { return QImageReader(output + name).size(); }
};
