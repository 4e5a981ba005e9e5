#pragma once

#include <QHash>
#include <QString>

// Makes chosen calls of the fakes fail: "setPointer#2" raises a runtime error on the
// second call of setPointer, "rowText" on the first call of rowText.
class FaultPlan {
public:
    QString failing; // empty: nothing fails
    void touch(const char* call) const;

private:
    mutable QHash<QString, int> calls_;
};
