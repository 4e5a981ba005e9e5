#pragma once

#include "OutputChoices.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The kinds of PCX file the window offers.
enum class PcxKind { Colour, Grey, Colours256, Colours16, BlackWhite, Dithered };

struct PcxKindRow {
    PcxKind kind;
    QString word;  // as the setting "PCX Kind" holds it: "mono"
    QString label; // as the window shows it: "Black and white (1 bit)"
    // The command-line options it stands for (a flag's value is empty): {"mono", ""}
    QHash<QString, QString> options;
    bool takesThreshold = false; // cut at a threshold
};

// Every kind, in the order the window lists them; the first is the program's own.
const std::vector<PcxKindRow>& pcxKinds();
const PcxKindRow& pcxKindRow(PcxKind kind);
std::optional<PcxKind> pcxKindNamed(const QString& word);
// The kind that choices make (a preset's, say).
PcxKind pcxKindOf(const OutputChoices& choices);
