#pragma once

#include <QProgressBar>

// A progress bar that shows a free text and keeps its value in percent as a real number.
class ProgressBarWithText : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBarWithText(QWidget* parent = nullptr);

    double percent() const { return percent_; }
    void setPercent(double value);
    QString barText() const { return text_; }
    void setBarText(const QString& text);
    // The bar shows its text exactly, whatever characters it holds.
    QString text() const override { return text_; }

signals:
    // The text became another one.
    void barTextChanged(const QString& text);

private:
    double percent_ = 0.0;
    QString text_;
};
