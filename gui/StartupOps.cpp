/*
 * Gathers start-up helpers: an occasional visit to the home page, the window title cut down from
 * the product name, and the desktop folder with a hook that tests can fill. It also holds the
 * readers that turn setting text into whole numbers and truth values, raising runtime errors on
 * bad text.
 */
#include "StartupOps.h"

#include "ApplicationTitle.h"
#include "DesktopShell.h"
#include "Random.h"
#include "Rounding.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "SupportInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using platform::RuntimeError;

namespace {
std::function<QString()>& desktopProvider() {
    static std::function<QString()> provider;
    return provider;
}
} // namespace

void OccasionalHomePageVisit() {
    platform::RandomSource& random = platform::randomSource();
    random.seedFromTimeOfDay();
    const int n = static_cast<int>(random.next() * 100) + 1;
    // Only the single value 7 of n opens the page.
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
    // At least the last word always goes, so "PDF to PCX Converter" becomes "PDF to PCX". Words
    // keep going while the title is over 40 characters, and left(40) cuts what is still too long
    // once no space is left.
    do {
        title = title.left(title.lastIndexOf(QLatin1Char(' ')));
    } while (title.size() > 40 && title.contains(QLatin1Char(' ')));
    platform::setApplicationTitle(title.left(40));
}

QString GetSpecialFolderPath(int folderId) {
    if (folderId != 0)
        return QString();
    if (desktopProvider())
        return desktopProvider()();
    // Where the desktop has no folder of its own (many Linux systems, a fresh account before
    // the desktop made one), the home folder is what stands for it.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString home = QDir::homePath();
    // The home folder is used only when the desktop path is no folder and home is one; otherwise
    // the desktop path is returned even if it is missing.
    if (!QFileInfo(desktop).isDir() && QFileInfo(home).isDir())
        return QDir::toNativeSeparators(home);
    return QDir::toNativeSeparators(desktop);
}

QString GetDesktopFolder() {
    const QString path = GetSpecialFolderPath(0);
    if (path.isEmpty())
        throw RuntimeError::standard(platform::ErrInvalidArgument);
    return path + platform::separator();
}

void setDesktopLocationProvider(std::function<QString()> provider) {
    desktopProvider() = std::move(provider);
}

int settingAsWholeNumber(const QString& text) {
    bool ok = false;
    // Text that is no number raises a type mismatch.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError::standard(platform::ErrTypeMismatch);
    // Halves go to the even neighbour: "0.5" reads as 0, "1.5" as 2.
    const double whole = platform::roundHalfEven(value);
    // The range is checked after rounding: "32767.4" passes as 32767, but "32767.5" rounds to
    // 32768 and raises an overflow.
    if (whole < -32768 || whole > 32767)
        throw RuntimeError::standard(platform::ErrOverflow);
    return static_cast<int>(whole);
}

bool settingAsBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    // The two words match in any case. Any other text must be a number, and every number but zero
    // is true, so "-1" and "0.5" both read as true.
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
