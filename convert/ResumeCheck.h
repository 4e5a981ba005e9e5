#pragma once

#include "PcxCheck.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// Whether an output file of a document is done already, for a run that goes on where an
// earlier one stopped (--skip-existing): it exists, was written no earlier than the
// document was last changed, and is whole, of the kind the run writes. A file under its
// own name is whole by the way the run writes it (a temporary, renamed once complete); the
// check of its content also turns away a file cut short or damaged by anything else, and
// one written with other options.
class ResumeCheck {
public:
    ResumeCheck(const QString& source, PcxKind kind);

    // The document itself could be looked at; nothing is done otherwise.
    bool sourceKnown() const { return sourceTime_ >= 0; }
    bool pcxDone(const QString& path) const;
    bool dcxDone(const QString& path, int pages) const;

private:
    // Whether the file is a regular file no older than the document whose bytes pass `check`.
    bool readIfCurrent(const QString& path,
                       const std::function<bool(QByteArrayView)>& check) const;

    PcxKind kind_;
    qint64 sourceTime_ = -1; // nanoseconds since the epoch
};
