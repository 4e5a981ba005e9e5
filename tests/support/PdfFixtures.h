#pragma once

#include "Separator.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Small PDFs for the tests, made by Ghostscript's pdfwrite from a little PostScript: one
// page per size given (in points), each filled with a colour of its own and numbered.
namespace fixtures {

inline QString ghostscript() {
    return QStandardPaths::findExecutable(QStringLiteral("gs"));
}

inline QByteArray pagesPostScript(const QList<QSize>& pages) {
    static const char* const colours[] = {"1 0 0", "0 0.6 0", "0 0 1", "0.8 0.6 0", "0.5 0 0.5"};
    QByteArray ps = "%!PS\n";
    for (int i = 0; i < pages.size(); ++i) {
        const QSize s = pages.at(i);
        ps += "<< /PageSize [" + QByteArray::number(s.width()) + ' ' +
              QByteArray::number(s.height()) + "] >> setpagedevice\n";
        ps += QByteArray(colours[i % 5]) + " setrgbcolor 10 10 " +
              QByteArray::number(s.width() - 20) + ' ' + QByteArray::number(s.height() - 20) +
              " rectfill\n";
        ps += "1 setgray /Helvetica findfont 24 scalefont setfont 20 20 moveto (" +
              QByteArray::number(i + 1) + ") show showpage\n";
    }
    return ps;
}

// Makes folder/name from the pages; extra arguments go to Ghostscript (passwords).
// False when Ghostscript is missing or failed.
inline bool makePdf(const QString& folder, const QString& name, const QList<QSize>& pages,
                    const QStringList& extra = {}) {
    const QString gs = ghostscript();
    const QString ps = platform::joinPath(folder, name + QStringLiteral(".ps"));
    if (gs.isEmpty() || !testsupport::writeBytes(ps, pagesPostScript(pages)))
        return false;
    QProcess process;
    process.start(
        gs, QStringList{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                        QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pdfwrite")}
                << extra << (QStringLiteral("-sOutputFile=") + platform::joinPath(folder, name))
                << ps);
    const bool ok = process.waitForFinished(60000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    QFile::remove(ps);
    return ok;
}

// A PDF cut off halfway: the bytes of a good one, truncated.
inline bool makeTruncatedCopy(const QString& good, const QString& damaged) {
    const QByteArray bytes = testsupport::readAll(good);
    return !bytes.isEmpty() && testsupport::writeBytes(damaged, bytes.left(bytes.size() / 2));
}

inline QStringList passwordArguments() {
    return {QStringLiteral("-sOwnerPassword=o"), QStringLiteral("-sUserPassword=u")};
}

// The dots per inch a JPEG file's JFIF header records (0 when it has none in inches).
inline int jfifDpi(const QString& path) {
    const QByteArray b = testsupport::readAll(path);
    if (b.size() < 18 || b.mid(6, 5) != QByteArray("JFIF\0", 5) || b.at(13) != 1)
        return 0;
    return (quint8(b.at(14)) << 8) | quint8(b.at(15));
}

} // namespace fixtures
