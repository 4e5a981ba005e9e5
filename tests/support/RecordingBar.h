/*
 * Records each progress value and text in order, while the getters return only the latest ones.
 */
#pragma once

#include "RunInterfaces.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A bar that records every value and text it is given.
class RecordingBar : public ProgressDisplay {
public:
    double progressValue() const override { return value; }
    void setProgressValue(double percent) override {
        value = percent;
        values << percent;
    }
    QString progressText() const override { return text; }
    void setProgressText(const QString& newText) override {
        text = newText;
        texts << newText;
    }
    // Zero and empty until set; the lists keep every value given, repeats included.
    double value = 0;
    QString text;
    QVector<double> values;
    QStringList texts;
};
