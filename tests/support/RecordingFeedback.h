#pragma once

#include "RunInterfaces.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

// Stands in for the window as the run, the renderers and the list see it: records the
// error boxes (with their step numbers), the plain messages, every pointer change and the
// bar.
class RecordingFeedback : public RunFeedback {
public:
    QList<int> boxSteps;
    QStringList boxTexts;
    QStringList messages;
    QList<platform::PointerKind> pointers;
    double value = 0;
    QString text;

    void showErrorBox(const QString& box) override {
        boxTexts << box;
        const auto match = QRegularExpression(QStringLiteral("at line (\\d+)")).match(box);
        boxSteps << (match.hasMatch() ? match.captured(1).toInt() : -1);
    }
    platform::PointerKind pointer() const override {
        return pointers.isEmpty() ? platform::PointerKind::Default : pointers.last();
    }
    void setPointer(platform::PointerKind kind) override { pointers << kind; }
    void showMessage(const QString& message) override { messages << message; }
    void processEvents() override {}
    double progressValue() const override { return value; }
    void setProgressValue(double percent) override { value = percent; }
    QString progressText() const override { return text; }
    void setProgressText(const QString& barText) override { text = barText; }
};
