#pragma once

#include "OutputChoices.h"

#include <QHash>
#include <QString>
#include <optional>

#include <functional>

// The options that decide what is made of each page, read by their long names from
// wherever a front end has them: the command line from its arguments, the window from its
// controls (as the options they stand for). One reading for both, so that the same options
// give the same choices, and so the same files.
struct OutputOptionValues {
    std::function<bool(const QString& name)> isSet;
    std::function<QString(const QString& name)> value;

    // Options given as a table of names and values (a flag's value is empty).
    static OutputOptionValues from(const QHash<QString, QString>& options);
};

// --device: the preset's values, which every option read after it changes singly. The
// problem found, or empty. ("list" is the command line's own and is not read here.)
QString readDevice(const OutputOptionValues& options, OutputChoices& out);
// --resolution: "X" or "XxY", each from 1 to kMostDpi.
QString readResolution(const OutputOptionValues& options, OutputChoices& out);
// The pixel kind (--mono, --dither, --gray, --colors, --threshold), --dcx, and the page's
// box, size, turn, trimming, --invert, --packed and --no-annotations.
QString readPixelsAndPage(const OutputOptionValues& options, OutputChoices& out);
// All three, in that order: the choices the options make, or the first problem.
QString readOutputOptions(const OutputOptionValues& options, OutputChoices& out);

// The most dots per inch --resolution takes.
constexpr int kMostDpi = 4800;
// The resolution as --resolution takes it ("300", "204x196"), numbers written plainly; none
// when it is not one.
std::optional<QString> resolutionValue(const QString& text);
// A whole number from 1 to `most` written with digits only, or nothing.
std::optional<int> wholeNumber(const QString& text, int most);
