/*
 * Holds startup helpers: an occasional opening of the home page, building the window title from
 * the product name, finding the desktop folder, and reading stored setting texts as numbers or
 * booleans. The desktop folder comes from a replaceable provider, kept in a function-local static,
 * with the system's desktop location as the fallback. The setting readers throw RuntimeError with
 * a standard code when the text cannot be read, or is out of range.
 */
#include "StartupOps.h"

#include "ApplicationTitle.h"
#include "DesktopShell.h"
#include "Random.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "SupportInfo.h"

#include <QDir>
#include <QStandardPaths>

using platform::RuntimeError;

namespace {
// A function-local static is created on first use, so setDesktopLocationProvider works even before
// other statics exist.
std::function<QString()>& desktopProvider() {
    static std::function<QString()> provider;
    return provider;
}
} // namespace

void OccasionalHomePageVisit() {
    platform::RandomSource& random = platform::randomSource();
    random.seedFromTimeOfDay();
    // The scaled value is truncated and raised by one; the page opens only when the result is 7.
    const int n = static_cast<int>(random.next() * 100) + 1;
    if (n == 7)
        platform::desktopShell().openUrl(platform::kHomePage); // not waited for
}

void SetApplicationTitle() {
    QString title = platform::kProductName;
    if (!title.contains(QLatin1Char(' '))) {
        // A one-word product name is its own title.
        platform::setApplicationTitle(title);
        return;
    }
    // The last word is always dropped at least once: "Alpha Beta" becomes "Alpha". Dropping goes
    // on while the title is over 40 characters and still has a space; a single long word is then
    // cut to 40.
    do {
        title = title.left(title.lastIndexOf(QLatin1Char(' ')));
    } while (title.size() > 40 && title.contains(QLatin1Char(' ')));
    platform::setApplicationTitle(title.left(40));
}

QString GetSpecialFolderPath(int folderId) {
    // Only folder id 0 is answered; any other id gives an empty string.
    if (folderId != 0)
        return QString();
    if (desktopProvider())
        return desktopProvider()();
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString GetDesktopFolder() {
    const QString path = GetSpecialFolderPath(0);
    // An empty desktop path is turned into an invalid-argument error here, not returned.
    if (path.isEmpty())
        throw RuntimeError::standard(platform::ErrInvalidArgument);
    return path + platform::separator();
}

void setDesktopLocationProvider(std::function<QString()> provider) {
    desktopProvider() = std::move(provider);
}

int settingAsWholeNumber(const QString& text) {
    bool ok = false;
    // " 12.4 " gives 12; "abc" throws a type mismatch; "40000" passes parsing and throws an
    // overflow on the next test.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError::standard(platform::ErrTypeMismatch);
    if (value < -32768.5 || value > 32767.5)
        throw RuntimeError::standard(platform::ErrOverflow);
    return qRound(value);
}

bool settingAsBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    // Matched after trimming and without regard to case: " TRUE " is true. Otherwise the text must
    // be a number: "2" is true, "0.0" is false, and "yes" throws a type mismatch.
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok)
        throw RuntimeError::standard(platform::ErrTypeMismatch);
    return value != 0.0;
}
