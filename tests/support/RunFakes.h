/*
 * Sets up one renderer call in a temporary folder: Sandbox makes an output folder there, points
 * the run state's page folder at it, chooses the GflAx method at 72 dpi and joins state, choices,
 * feedback and page sink into the context the renderer gets.
 */
#pragma once

#include "EmptyRegistry.h"
#include "FakeChoices.h"
#include "RasteriserContext.h"
#include "RecordingFeedback.h"
#include "RecordingPageSink.h"
#include "Separator.h"

#include <QDir>
#include <QImageReader>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

using FakeFeedback = RecordingFeedback;

// One renderer call's world: an output folder inside a temporary folder.
struct Sandbox {
    QTemporaryDir root;
    QString output;
    RunState state;
    FakeChoices choices;
    FakeFeedback feedback;
    RecordingPageSink pages;
    // Declared after the four members it is built from, so they are constructed before it.
    RasteriserContext ctx{state, choices, feedback, pages, QString()};

    Sandbox() {
        output =
            platform::withTrailingSeparator(platform::joinPath(root.path(), QStringLiteral("out")));
        QDir().mkpath(output);
        state.pageFolder = output;
        choices.chosenMethod = RenderMethod::GflAx;
        choices.resolutions = {QStringLiteral("72")};
    }
    // The output folder's files, sorted by name case-insensitively.
    QStringList outputNames() const {
        return QDir(output).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    }
    QSize imageSize(const QString& name) const { return QImageReader(output + name).size(); }
};
