#include "RunFolder.h"

#include "NativeNames.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kNamePrefix = QStringLiteral("rastrelle-run-");
const QString kOwnerFile = QStringLiteral("owner");
constexpr int kRecordGraceSeconds = 60;

QSet<RunFolder*>& openFolders() {
    static QSet<RunFolder*> folders;
    return folders;
}

// What identifies this program among all that ever ran: its process id and, where the
// system tells, its start time (a process id can be reused, the pair cannot).
QByteArray startTimeOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold spaces: count fields after its end.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return QByteArray();
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray(); // field 22 of the whole line
}

QByteArray ownerRecord(qint64 pid) {
    return QByteArray::number(pid) + ' ' + startTimeOf(pid) + '\n';
}

bool ownerIsGone(const QString& folder) {
    QFile owner(platform::joinPath(folder, kOwnerFile));
    const QList<QByteArray> parts = owner.open(QIODevice::ReadOnly)
                                        ? owner.readAll().trimmed().split(' ')
                                        : QList<QByteArray>();
    const qint64 pid = parts.value(0).toLongLong();
    if (pid <= 0) {
        // A run writes its record right after making the folder: one without a (whole)
        // record is either that young or from a run that died at once.
        const QDateTime made = QFileInfo(folder).lastModified();
        return made.isValid() && made.secsTo(QDateTime::currentDateTime()) > kRecordGraceSeconds;
    }
#ifdef Q_OS_UNIX
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
#endif
    const QByteArray recorded = parts.value(1);
    return !recorded.isEmpty() && startTimeOf(pid) != recorded;
}

// Ends every process of this user whose current folder lies inside `folder`: the scripts
// and Ghostscript of a killed run work there and nowhere else.
void endProcessesWorkingIn(const QString& folder) {
#ifdef Q_OS_LINUX
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return;
    const QString inside = platform::withTrailingSeparator(canonical);
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : pids) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid == ::getpid())
            continue;
        const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
        if (cwd == canonical || cwd.startsWith(inside))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

RunFolder::RunFolder(QString path) : path_(std::move(path)) {
    openFolders().insert(this);
}

RunFolder::~RunFolder() {
    openFolders().remove(this);
    QDir(path_).removeRecursively();
}

std::unique_ptr<RunFolder> RunFolder::create(const QString& parentFolder) {
    const QString parent = platform::withoutTrailingSeparator(parentFolder);
    if (!QDir().mkpath(parent))
        throw platform::RuntimeError(platform::ErrPathNotFound,
                                     QStringLiteral("The temporary folder ") + parent +
                                         QStringLiteral(" does not exist and cannot be created."));
#ifdef Q_OS_UNIX
    // mkdtemp makes a new folder, readable and writable by this user alone, under a name
    // nobody else has; it never follows a link that is already there.
    QByteArray pattern =
        platform::encodeFileName(platform::joinPath(parent, kNamePrefix + "XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("Cannot create a working folder in ") + parent +
                                         QStringLiteral(": ") +
                                         QString::fromLocal8Bit(std::strerror(errno)));
    const QString path = platform::decodeFileName(pattern);
#else
    QString path;
    for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
        const QString candidate = platform::joinPath(
            parent, kNamePrefix + QString::number(QCoreApplication::applicationPid()) +
                        QLatin1Char('-') + QString::number(attempt));
        if (QDir().mkdir(candidate))
            path = candidate;
    }
    if (path.isEmpty())
        throw platform::RuntimeError::standard(platform::ErrPathFileAccess);
#endif
    std::unique_ptr<RunFolder> folder(new RunFolder(platform::withTrailingSeparator(path)));
    QFile owner(platform::joinPath(path, kOwnerFile));
    if (!owner.open(QIODevice::WriteOnly) ||
        owner.write(ownerRecord(QCoreApplication::applicationPid())) < 0)
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("Cannot write in the working folder ") + path);
    return folder;
}

QString RunFolder::subfolder(const QString& name) const {
    const QString folder = path_ + name;
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return platform::withTrailingSeparator(folder);
}

void RunFolder::removeAllOpen() {
    for (RunFolder* folder : openFolders())
        QDir(folder->path_).removeRecursively();
}

void RunFolder::clearAbandoned(const QString& parent) {
    const QStringList names =
        QDir(parent).entryList({kNamePrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString folder = platform::joinPath(parent, name);
        const QFileInfo info(folder);
        if (info.isSymLink() || !info.isDir())
            continue;
#ifdef Q_OS_UNIX
        if (info.ownerId() != ::getuid())
            continue; // another user's run is not ours to judge
#endif
        if (!ownerIsGone(folder))
            continue;
        endProcessesWorkingIn(folder);
        QDir(folder).removeRecursively();
    }
}
