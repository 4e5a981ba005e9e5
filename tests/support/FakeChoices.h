#pragma once

#include "RunInterfaces.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Answers the run's and the renderers' questions from plain values. The resolution box
// answers the texts in turn (the last one again once they run out; an empty text when there
// are none), counting how often it was read. Every answer is first reported to `onCall`
// under the function's name, so that a test can make a chosen one fail.
class FakeChoices : public RunChoices {
public:
    bool saveToFolder = true;
    bool saveBesideSource = false;
    QString outputFolder;
    std::optional<RenderMethod> chosenMethod = RenderMethod::Ghostscript;
    int firstPageOnly = 0;
    QStringList resolutions;
    mutable int resolutionReads = 0;
    QString pages;
    int first = 1;
    int last = 0;
    double down = 0.0; // dots per inch down; 0: as across
    int renderers = 1; // renderers per document
    int timeoutSeconds = 600;
    bool dcx = false;
    std::function<void(const char* call)> onCall;

    bool saveToFolderSelected() const override {
        called("saveToFolderSelected");
        return saveToFolder;
    }
    bool saveBesideSourceSelected() const override {
        called("saveBesideSourceSelected");
        return saveBesideSource;
    }
    QString outputFolderText() const override {
        called("outputFolderText");
        return outputFolder;
    }
    std::optional<RenderMethod> method() const override {
        called("method");
        return chosenMethod;
    }
    int firstPageOnlyState() const override {
        called("firstPageOnlyState");
        return firstPageOnly;
    }
    QString resolutionText() const override {
        called("resolutionText");
        const int i = qMin(resolutionReads++, int(resolutions.size()) - 1);
        return resolutions.value(i);
    }
    QString pagesText() const override {
        called("pagesText");
        return pages;
    }
    int firstPage() const override { return first; }
    int lastPage() const override { return last; }
    double resolutionDown() const override { return down; }
    int renderersPerDocument() const override { return renderers; }
    int noProgressTimeoutSeconds() const override { return timeoutSeconds; }
    bool dcxSelected() const override { return dcx; }

private:
    void called(const char* call) const {
        if (onCall)
            onCall(call);
    }
};
