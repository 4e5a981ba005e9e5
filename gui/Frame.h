#pragma once

#include <QGroupBox>

// A frame of the main window. Its border runs through the middle of its caption, as the
// window's layout expects: controls placed just below a caption stand inside the border,
// not on it. A skin's style sheet, when one is applied, draws the frame instead.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr);

    // Where the border is drawn, and where the caption stands (empty without a caption).
    QRect borderRect() const;
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
