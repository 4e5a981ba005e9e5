#pragma once

#include <QObject>
#include <QString>

class QComboBox;

// The window's one resolution, in two boxes: the GflAx Option's own and the output frame's,
// which every method renders at. What is typed or picked in either shows in the other at
// once, so the two never disagree. Only what --resolution takes can be typed ("300",
// "204x196", each from 1 to 4800); a box left holding less than that (empty, "0", "204x")
// shows the last resolution again when it loses the focus or a run starts.
class ResolutionBoxes : public QObject {
    Q_OBJECT
public:
    ResolutionBoxes(QComboBox* gflaxBox, QComboBox* outputBox, QObject* parent);

    // The resolution both boxes stand for, written plainly: "300", "204x196".
    QString resolution() const { return value_; }
    // Shows `resolution` in both boxes; what is no resolution shows the program's own.
    void show(const QString& resolution);
    // A box holding no resolution shows the last one again.
    void commit();

signals:
    // The resolution became another one, typed, picked or set.
    void changed(const QString& resolution);

private:
    void boxEdited(QComboBox* box, const QString& text);

    QComboBox* boxes_[2];
    QString value_;
    bool mirroring_ = false;
};
