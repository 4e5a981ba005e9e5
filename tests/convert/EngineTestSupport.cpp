/*
 * Gives the engine tests their file and process helpers and their recording fakes. Paths are built
 * with the platform's separator. Scripts, JPEG images and raw bytes are written to disk, and
 * processIsGone reads a process's state from /proc. The fake desktop shell stores each address and
 * path it is given and returns succeed. The bar keeps every value and text, and the feedback runs
 * the shared FaultPlan's touch before it records a pointer change. FaultPlan counts named calls
 * and throws a runtime error on the one it is told to fail.
 */
#include "EngineTestSupport.h"

#include "RuntimeError.h"

#include "Separator.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

namespace enginetest {

QString binSh() {
    return platform::joinPath(platform::joinPath(QString(), QStringLiteral("bin")),
                              QStringLiteral("sh"));
}

QString pathIn(const QString& folder, const QString& name) {
    return platform::joinPath(folder, name);
}

void writeScript(const QString& path, const QString& body) {
    writeBytes(path, (QStringLiteral("#!") + binSh() + QLatin1Char('\n') + body).toUtf8());
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool writeJpeg(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 10 % 256, y * 15 % 256, (x + y) * 5 % 256));
    return image.save(path, "JPG");
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A process whose /proc stat file cannot be opened counts as gone. The state letter is taken two
// characters after the last ')', because the command name in parentheses may hold ')' or spaces
// itself. For "12 (a) b) S 1", it finds the second ')' and reads "S". Only Z (waiting to be
// reaped) and X (dead) count as gone.
bool processIsGone(qint64 pid) {
    const QString processFolder =
        pathIn(pathIn(QString(), QStringLiteral("proc")), QString::number(pid));
    QFile stat(pathIn(processFolder, QStringLiteral("stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    const QByteArray state = close > 0 ? text.mid(close + 2, 1) : QByteArray();
    return state == "Z" || state == "X";
}

// When the file cannot be opened, this does nothing and reports nothing.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

bool FakeDesktopShell::openUrl(const QString& url) {
    urls << url;
    return succeed;
}

bool FakeDesktopShell::openPath(const QString& path) {
    paths << path;
    return succeed;
}

void RecordingBar::setProgressValue(double percent) {
    value = percent;
    values << percent;
}

void RecordingBar::setProgressText(const QString& newText) {
    text = newText;
    texts << newText;
}

// With failing "setPointer#2", wanted is "setPointer" and nth is 2: the first setPointer call
// passes, the second throws, and the third passes again, because only an exact count match throws.
// Without "#", nth is 1. Every touched name is counted, not only the wanted one.
void FaultPlan::touch(const char* call) const {
    if (failing.isEmpty())
        return;
    const QString name = QString::fromLatin1(call);
    const int count = ++calls_[name];
    const QString wanted = failing.section(QLatin1Char('#'), 0, 0);
    const int nth = failing.contains(QLatin1Char('#')) ? failing.section(QLatin1Char('#'), 1).toInt() : 1;
    if (name == wanted && count == nth)
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("planted fault in ") + failing);
}

// touch runs first, so a failing call leaves pointerKind and pointers as they were.
void RecordingFeedback::setPointer(platform::PointerKind kind) {
    touch("setPointer");
    pointerKind = kind;
    pointers << kind;
}

void RecordingFeedback::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace enginetest
