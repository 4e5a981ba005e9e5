/*
 * Records pointer changes and error boxes, and lets queued events run.
 */
#include "RecordingFeedback.h"

#include <QCoreApplication>
#include <QRegularExpression>

void RecordingFeedback::setPointer(platform::PointerKind kind) {
    // A planted fault throws here, before the pointer is recorded.
    touch("setPointer");
    pointerKind = kind;
    pointers << kind;
}

void RecordingFeedback::processEvents() {
    QCoreApplication::processEvents();
}

void RecordingFeedback::showErrorBox(const QString& text) {
    errorBoxes << text;
    // The first "at line N" gives N; a text with none gives -1.
    static const QRegularExpression step(QStringLiteral("at line (\\d+)"));
    const QRegularExpressionMatch match = step.match(text);
    boxSteps << (match.hasMatch() ? match.captured(1).toInt() : -1);
}
