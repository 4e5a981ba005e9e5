#include "Frame.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace {
constexpr int kCaptionPadding = 2; // blank space either side of the caption, over the border
}

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

QRect Frame::borderRect() const {
    QRect border = rect();
    if (!title().isEmpty())
        border.setTop(fontMetrics().height() / 2);
    return border;
}

QRect Frame::captionRect() const {
    if (title().isEmpty())
        return {};
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(title()) + 2 * kCaptionPadding;
    return QRect(metrics.averageCharWidth(), 0, std::min(width, this->width()), metrics.height());
}

void Frame::paintEvent(QPaintEvent* event) {
    if (testAttribute(Qt::WA_StyleSheet)) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // An etched line, the way a frame of a dialog is drawn.
    qDrawShadeRect(&painter, borderRect(), palette(), true, 1, 0);
    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    painter.fillRect(caption, palette().window());
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextHideMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_Frame.cpp"
