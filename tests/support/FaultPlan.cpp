/*
 * Fails the call named in `failing` when that call's own count reaches the wanted number.
 */
#include "FaultPlan.h"

#include "RuntimeError.h"

void FaultPlan::touch(const char* call) const {
    if (failing.isEmpty())
        return;
    const QString name = QString::fromLatin1(call);
    const int count = ++calls_[name];
    const QString wanted = failing.section(QLatin1Char('#'), 0, 0);
    // Without '#' the first call fails; a non-number after '#' gives 0, which no count reaches.
    const int nth =
        failing.contains(QLatin1Char('#')) ? failing.section(QLatin1Char('#'), 1).toInt() : 1;
    if (name == wanted && count == nth)
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("planted fault in ") + failing);
}
