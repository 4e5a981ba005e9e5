#pragma once

#include "FaultPlan.h"
#include "RecordingBar.h"
#include "RunInterfaces.h"

#include <QList>
#include <QString>
#include <QStringList>

// Stands in for the window as the run, the renderers and the list see it: records the
// bar, every pointer change, the plain messages and the error boxes with the step number
// each names ("at line N"; -1 when it names none). A fault plan, when given, can make the
// bar, the pointer or the messages fail.
class RecordingFeedback : public RunFeedback {
public:
    double progressValue() const override { return bar.value; }
    void setProgressValue(double percent) override {
        touch("setProgressValue");
        bar.setProgressValue(percent);
    }
    QString progressText() const override { return bar.text; }
    void setProgressText(const QString& text) override {
        touch("setProgressText");
        bar.setProgressText(text);
    }
    platform::PointerKind pointer() const override { return pointerKind; }
    void setPointer(platform::PointerKind kind) override;
    void showMessage(const QString& text) override {
        touch("showMessage");
        messages << text;
    }
    // Lets the events waiting in the queue through, as the window does.
    void processEvents() override;
    void showErrorBox(const QString& text) override;

    void touch(const char* call) const {
        if (faults)
            faults->touch(call);
    }
    const FaultPlan* faults = nullptr;

    RecordingBar bar;
    platform::PointerKind pointerKind = platform::PointerKind::Default;
    QList<platform::PointerKind> pointers;
    QStringList messages;
    QStringList errorBoxes;
    QList<int> boxSteps;
};
