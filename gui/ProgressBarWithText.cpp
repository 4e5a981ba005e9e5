#include "ProgressBarWithText.h"

#include <cmath>

namespace {
constexpr int kSteps = 10000; // hundredths of a percent
}

ProgressBarWithText::ProgressBarWithText(QWidget* parent) : QProgressBar(parent) {
    setRange(0, kSteps);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void ProgressBarWithText::setPercent(double value) {
    percent_ = value;
    const double clamped = std::clamp(value, 0.0, 100.0);
    setValue(static_cast<int>(std::lround(clamped * kSteps / 100.0)));
}

void ProgressBarWithText::setBarText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    update();
    emit barTextChanged(text_);
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_ProgressBarWithText.cpp"
