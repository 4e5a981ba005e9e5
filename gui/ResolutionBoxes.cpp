/*
 * Keeps two editable combo boxes showing one resolution. Each box's edits are copied into the
 * other, a validator limits what can be typed, and value_ tracks the last text that parsed,
 * announced through changed.
 */
#include "ResolutionBoxes.h"

#include "OutputControls.h"
#include "OutputOptions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Lets through what is, or may become, a resolution; fixes what is left unfinished by
// putting the last resolution back.
class ResolutionValidator : public QValidator {
public:
    ResolutionValidator(const ResolutionBoxes& boxes, QObject* parent)
        : QValidator(parent), boxes_(boxes) {}

    // Intermediate keeps unfinished text such as "", "204x" or "0" so typing can go on; anything
    // else, such as a letter or a fifth digit, is refused outright.
    State validate(QString& input, int& position) const override {
        Q_UNUSED(position);
        if (resolutionValue(input))
            return Acceptable;
        static const QRegularExpression unfinished(QStringLiteral("^\\d{0,4}(x\\d{0,4})?$"));
        return unfinished.match(input).hasMatch() ? Intermediate : Invalid;
    }
    // Called for text left Intermediate; the last resolution that parsed takes its place.
    void fixup(QString& input) const override { input = boxes_.resolution(); }

private:
    const ResolutionBoxes& boxes_;
};

} // namespace

ResolutionBoxes::ResolutionBoxes(QComboBox* gflaxBox, QComboBox* outputBox, QObject* parent)
    : QObject(parent), boxes_{gflaxBox, outputBox}, value_(defaultResolutionText()) {
    for (QComboBox* box : boxes_) {
        box->setValidator(new ResolutionValidator(*this, box));
        connect(box, &QComboBox::editTextChanged, this,
                [this, box](const QString& text) { boxEdited(box, text); });
    }
}

void ResolutionBoxes::boxEdited(QComboBox* box, const QString& text) {
    // Set while the other box is written, because its setEditText raises editTextChanged again;
    // the nested call returns here instead of mirroring back.
    if (mirroring_)
        return;
    mirroring_ = true;
    for (QComboBox* other : boxes_)
        if (other != box && other->currentText() != text)
            other->setEditText(text);
    mirroring_ = false;
    const std::optional<QString> resolution = resolutionValue(text);
    // Unfinished text is mirrored but leaves value_ alone, and the same resolution arriving twice
    // emits nothing.
    if (resolution && *resolution != value_) {
        value_ = *resolution;
        emit changed(value_);
    }
}

void ResolutionBoxes::show(const QString& resolution) {
    const QString shown = resolutionValue(resolution).value_or(defaultResolutionText());
    boxes_[0]->setEditText(shown); // shows in the other box too
    // Called directly as well, for when the box already held this text and no signal came. When
    // the signal did come, this call finds value_ equal and emits nothing.
    boxEdited(boxes_[0], shown);
}

void ResolutionBoxes::commit() {
    // Writing value_ back mirrors it to the other box through boxEdited, which emits nothing
    // because value_ is unchanged.
    for (QComboBox* box : boxes_)
        if (!resolutionValue(box->currentText()))
            box->setEditText(value_);
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_ResolutionBoxes.cpp"
