#pragma once

#include "FaultPlan.h"
#include "RunInterfaces.h"

#include <QString>
#include <QStringList>

// The file list as the run reads it, from plain texts; a fault plan, when given, can make
// reading a row fail.
class FakeRows : public FileRows {
public:
    int rowCount() const override { return int(rows.size()); }
    QString rowText(int row) const override {
        if (faults)
            faults->touch("rowText");
        return rows.at(row - 1);
    }
    QStringList rows;
    const FaultPlan* faults = nullptr;
};
