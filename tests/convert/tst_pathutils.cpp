/*
 * Checks the path helpers against a real folder tree: how a path splits into folder and file name
 * and how runs of separators collapse, which entries count as files or folders, wildcard listing
 * and deletion, writing a file only when it is absent, and asking for a folder through scripted
 * dialogs. initTestCase builds a fixture once that the existence and listing rows only read. init
 * and cleanup give every other row its own scratch folder, so rows that delete or write all start
 * from the same entries. Failing calls are checked by the number errorNumberOf gives for them,
 * which rows expect to be 0 when the call succeeds.
 */
#include "Dialogs.h"
#include "PathUtils.h"
#include "RaisedErrors.h"
#include "RuntimeError.h"
#include "ScriptedDialogs.h"
#include "Separator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using platform::joinPath;
using platform::separator;

using testsupport::errorNumberOf;

namespace {

// Closes the file before chmod and then sets the mode exactly, whatever the umask, so a 0000 or
// 0444 file still gets its content; false if any step fails.
bool makeFile(const QString& path, const QByteArray& content = "x", mode_t mode = 0644) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// As with any POSIX symlink, a relative target is resolved from the link's own folder, here base_.
bool makeLink(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}

// A file that cannot be opened reads as a marker, so a missing file never equals expected content,
// not even empty content.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden entries and folders are listed too, without . and .., sorted by name, so a folder or file
// left behind shows in the comparison.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class PathUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void textOperations_data();
    void textOperations();
    void existence_data();
    void existence();
    void listFiles_data();
    void listFiles();
    void deleteFiles_data();
    void deleteFiles();
    void forceDeleteErrors_data();
    void forceDeleteErrors();
    void writeFileIfMissing_data();
    void writeFileIfMissing();
    void writeFileIfMissingErrors_data();
    void writeFileIfMissingErrors();
    void browseForFolder_data();
    void browseForFolder();

private:
    QTemporaryDir fixed_; // read-only fixture for the existence and listing tables
    QString base_;
    std::unique_ptr<QTemporaryDir> scratch_; // fresh for every test row
    QString work_;
};

void PathUtilsTest::initTestCase() {
    QVERIFY(fixed_.isValid());
    base_ = QDir::toNativeSeparators(fixed_.path());
    QVERIFY(makeFile(joinPath(base_, "file.txt")));
    // Mode 0000: present but unreadable, which the existence rows still count as a file.
    QVERIFY(makeFile(joinPath(base_, "locked.txt"), "x", 0000));
    QVERIFY(QDir().mkdir(joinPath(base_, "folder")));
    QVERIFY(makeLink("folder", joinPath(base_, "link-to-folder")));
    QVERIFY(makeLink("file.txt", joinPath(base_, "link-to-file")));
    // Names a target that is never created.
    QVERIFY(makeLink("missing", joinPath(base_, "dangling")));
    // A named pipe: exists, yet is neither a folder nor a regular file.
    QCOMPARE(::mkfifo(QFile::encodeName(joinPath(base_, "pipe")).constData(), 0644), 0);

    const QString list = joinPath(base_, "list");
    QVERIFY(QDir().mkdir(list));
    for (const char* name : {"b.jpg", "A.jpg", "c.JPG", ".hidden.jpg", "notes.txt", "x.pdf"})
        QVERIFY(makeFile(joinPath(list, name)));
    // A folder whose name matches *.jpg, which no listing row expects to see.
    QVERIFY(QDir().mkdir(joinPath(list, "sub.jpg")));
    QVERIFY(QDir().mkdir(joinPath(base_, "empty")));
}

void PathUtilsTest::init() {
    // Replacing the pointer removes the previous row's folder and makes a fresh one.
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch_->isValid());
    work_ = QDir::toNativeSeparators(scratch_->path());
}

void PathUtilsTest::cleanup() {
    // Deleting the QTemporaryDir removes its folder with everything a row left in it.
    scratch_.reset();
}

void PathUtilsTest::textOperations_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folderPath");
    QTest::addColumn<QString>("collapsed");
    // On Windows a leading pair of separators is kept as two; elsewhere any leading run becomes
    // one.
    const QString s = separator();
#ifdef Q_OS_WIN
    const QString lead = s + s; // network paths keep two
#else
    const QString lead = s;
#endif
    // Inside a path a pair becomes one separator and a longer run becomes two: three or four in a
    // row give two, and a, two, b, three, c gives a, one, b, two, c. GetFolderPath keeps
    // everything up to and including the last separator as written.
    QTest::newRow("doubled in the middle")
        << "C:" + s + "out" + s + s + "report-001.jpg"
        << "report-001.jpg"
        << "C:" + s + "out" + s + s << "C:" + s + "out" + s + "report-001.jpg";
    QTest::newRow("three in a row become two") << "a" + s + s + s + "b"
                                               << "b"
                                               << "a" + s + s + s << "a" + s + s + "b";
    QTest::newRow("four in a row become two") << "a" + s + s + s + s + "b"
                                              << "b"
                                              << "a" + s + s + s + s << "a" + s + s + "b";
    QTest::newRow("several runs") << "a" + s + s + "b" + s + s + s + "c"
                                  << "c"
                                  << "a" + s + s + "b" + s + s + s << "a" + s + "b" + s + s + "c";
    // Leading runs of one, two or three all become the same lead.
    QTest::newRow("leading two, rest collapsed")
        << s + s + "server" + s + "share" + s + s + "x.pdf"
        << "x.pdf" << s + s + "server" + s + "share" + s + s
        << lead + "server" + s + "share" + s + "x.pdf";
    QTest::newRow("leading three") << s + s + s + "a" + s + s + "b"
                                   << "b" << s + s + s + "a" + s + s << lead + "a" + s + "b";
    QTest::newRow("leading one") << s + "home" + s + "doc.pdf"
                                 << "doc.pdf" << s + "home" + s << lead + "home" + s + "doc.pdf";
    QTest::newRow("only separators") << s + s + s << "" << s + s + s << lead;
    QTest::newRow("only one separator") << s << "" << s << lead;
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("bare name") << "file.txt"
                               << "file.txt"
                               << ""
                               << "file.txt";
    // A trailing separator leaves the file name empty.
    QTest::newRow("trailing separator") << "dir" + s << ""
                                        << "dir" + s << "dir" + s;
    QTest::newRow("trailing doubled") << "dir" + s + s << ""
                                      << "dir" + s + s << "dir" + s;
    QTest::newRow("spaces and case kept") << " Out " + s + s + " Name.PDF "
                                          << " Name.PDF "
                                          << " Out " + s + s << " Out " + s + " Name.PDF ";
    QTest::newRow("relative kept") << ".." + s + "x"
                                   << "x"
                                   << ".." + s << ".." + s + "x";
}

void PathUtilsTest::textOperations() {
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QFETCH(QString, folderPath);
    QFETCH(QString, collapsed);
    QCOMPARE(GetFileName(path), fileName);
    QCOMPARE(GetFolderPath(path), folderPath);
    QCOMPARE(CollapseBackslashes(path), collapsed);
    // The two halves always give the path back.
    QCOMPARE(GetFolderPath(path) + GetFileName(path), path);
}

// FileExists holds for any entry, folders and the pipe included; FolderExists only for folders,
// through links too; IsExistingFile only for regular files.
void PathUtilsTest::existence_data() {
    QTest::addColumn<QString>("relative"); // empty: the empty path itself
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("existingFile");
    const QString s = separator();
    QTest::newRow("empty path") << "" << false << false << false;
    QTest::newRow("file") << "file.txt" << true << false << true;
    // After a file name a separator makes every check false; after a folder it changes nothing.
    QTest::newRow("file with separator") << "file.txt" + s << false << false << false;
    QTest::newRow("file nobody may read") << "locked.txt" << true << false << true;
    QTest::newRow("folder") << "folder" << true << true << false;
    QTest::newRow("folder with separator") << "folder" + s << true << true << false;
    QTest::newRow("folder with two separators") << "folder" + s + s << true << true << false;
    QTest::newRow("missing") << "missing" << false << false << false;
    QTest::newRow("missing folder on the way") << "missing" + s + "x" << false << false << false;
    QTest::newRow("link to folder") << "link-to-folder" << true << true << false;
    QTest::newRow("link to file") << "link-to-file" << true << false << true;
    // Links are followed, so one pointing nowhere counts as missing.
    QTest::newRow("dangling link") << "dangling" << false << false << false;
    QTest::newRow("fifo") << "pipe" << true << false << false;
}

void PathUtilsTest::existence() {
    QFETCH(QString, relative);
    QFETCH(bool, fileExists);
    QFETCH(bool, folderExists);
    QFETCH(bool, existingFile);
    // An empty relative path is passed as an empty path rather than joined onto base_.
    const QString path = relative.isEmpty() ? QString() : joinPath(base_, relative);
    QCOMPARE(FileExists(path), fileExists);
    QCOMPARE(FolderExists(path), folderExists);
    QCOMPARE(IsExistingFile(path), existingFile);
}

// Matching and order both ignore case, the hidden file comes first and sub.jpg never appears; a
// missing folder, or a file given as folder, lists nothing.
void PathUtilsTest::listFiles_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    const QString list = joinPath(base_, "list");
    const QStringList jpgs{".hidden.jpg", "A.jpg", "b.jpg", "c.JPG"};
    QTest::newRow("case-insensitive order and match") << list << "*.jpg" << jpgs;
    QTest::newRow("trailing separator alike") << list + separator() << "*.jpg" << jpgs;
    QTest::newRow("upper-case pattern") << list << "*.JPG" << jpgs;
    QTest::newRow("star dot star")
        << list << "*.*"
        << QStringList{".hidden.jpg", "A.jpg", "b.jpg", "c.JPG", "notes.txt", "x.pdf"};
    QTest::newRow("one character") << list << "?.pdf" << QStringList{"x.pdf"};
    QTest::newRow("no match") << list << "*.png" << QStringList{};
    QTest::newRow("empty folder") << joinPath(base_, "empty") << "*.*" << QStringList{};
    QTest::newRow("missing folder") << joinPath(base_, "missing") << "*.*" << QStringList{};
    QTest::newRow("a file as folder") << joinPath(base_, "file.txt") << "*.*" << QStringList{};
}

void PathUtilsTest::listFiles() {
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    QCOMPARE(ListFiles(folder, pattern), expected);
}

// DeleteFiles removes matching files even when read-only and never a folder; a pattern matching
// nothing, or empty, leaves all five entries.
void PathUtilsTest::deleteFiles_data() {
    QTest::addColumn<QString>("pattern"); // relative to the work folder
    QTest::addColumn<QStringList>("remaining");
    const QStringList all{"a.tmp", "b.tmp", "dir.tmp", "keep.txt", "ro.tmp"};
    QTest::newRow("one read-only file")
        << "ro.tmp" << QStringList{"a.tmp", "b.tmp", "dir.tmp", "keep.txt"};
    QTest::newRow("one plain file")
        << "a.tmp" << QStringList{"b.tmp", "dir.tmp", "keep.txt", "ro.tmp"};
    QTest::newRow("wildcard, read-only among them")
        << "*.tmp" << QStringList{"dir.tmp", "keep.txt"};
    QTest::newRow("wildcard, other case") << "*.TMP" << QStringList{"dir.tmp", "keep.txt"};
    QTest::newRow("one character") << "?.tmp" << QStringList{"dir.tmp", "keep.txt", "ro.tmp"};
    QTest::newRow("no match") << "*.none" << all;
    QTest::newRow("missing file") << "missing.tmp" << all;
    QTest::newRow("a folder is never deleted") << "dir.tmp" << all;
    QTest::newRow("missing folder") << "nowhere" + separator() + "*.tmp" << all;
    QTest::newRow("empty pattern") << "" << all;
}

void PathUtilsTest::deleteFiles() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, remaining);
    QVERIFY(makeFile(joinPath(work_, "a.tmp")));
    QVERIFY(makeFile(joinPath(work_, "b.tmp")));
    QVERIFY(makeFile(joinPath(work_, "keep.txt")));
    QVERIFY(makeFile(joinPath(work_, "ro.tmp"), "x", 0444));
    QVERIFY(QDir().mkdir(joinPath(work_, "dir.tmp")));
    // An empty pattern is passed as an empty path, not joined onto the work folder.
    DeleteFiles(pattern.isEmpty() ? QString() : joinPath(work_, pattern));
    QCOMPARE(entriesOf(work_), remaining);
}

// The same kinds of pattern as for DeleteFiles, but here a pattern matching nothing gives 53 and a
// missing folder 76, with both files kept.
void PathUtilsTest::forceDeleteErrors_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("read-only file removed") << "ro.tmp" << 0 << QStringList{"keep.txt"};
    QTest::newRow("no match") << "*.none" << 53 << QStringList{"keep.txt", "ro.tmp"};
    QTest::newRow("missing file") << "gone.tmp" << 53 << QStringList{"keep.txt", "ro.tmp"};
    QTest::newRow("missing folder")
        << "nowhere" + separator() + "*.tmp" << 76 << QStringList{"keep.txt", "ro.tmp"};
}

void PathUtilsTest::forceDeleteErrors() {
    QFETCH(QString, pattern);
    QFETCH(int, number);
    QFETCH(QStringList, remaining);
    QVERIFY(makeFile(joinPath(work_, "keep.txt")));
    QVERIFY(makeFile(joinPath(work_, "ro.tmp"), "x", 0444));
    QCOMPARE(errorNumberOf([&] { ForceDeleteFiles(joinPath(work_, pattern)); }), number);
    QCOMPARE(entriesOf(work_), remaining);
}

// When exists is set, out.bin is first made with before; it must end as after, so an existing
// file, even empty or longer, is never rewritten.
void PathUtilsTest::writeFileIfMissing_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("after");
    // The explicit size keeps the embedded NUL, where a bare literal would end the array at it;
    // 0xff and CR LF must also come through unchanged.
    const QByteArray binary("ab\0\xff\r\n", 6);
    // Just over 3 MiB, filled with i * 7 % 251, which repeats only every 251 bytes: byte 1 is 7,
    // byte 36 is 252 % 251 = 1.
    QByteArray large(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 % 251);
    QTest::newRow("new file, exact bytes") << false << QByteArray() << binary << binary;
    QTest::newRow("new file, empty") << false << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("new file, large") << false << QByteArray() << large << large;
    QTest::newRow("existing longer file untouched")
        << true << QByteArray("old content") << QByteArray("new") << QByteArray("old content");
    QTest::newRow("existing empty file untouched")
        << true << QByteArray() << QByteArray("new") << QByteArray();
}

void PathUtilsTest::writeFileIfMissing() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, after);
    const QString path = joinPath(work_, "out.bin");
    if (exists)
        QVERIFY(makeFile(path, before));
    WriteFileIfMissing(bytes, path);
    QCOMPARE(contentOf(path), after);
}

// Expected numbers: 76 when a folder on the way is missing or is a file, 70 when it is read-only,
// 0 when the target is an existing folder, which is left alone.
void PathUtilsTest::writeFileIfMissingErrors_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("needsPermissions");
    const QString s = separator();
    QTest::newRow("missing folder") << "missing" + s + "out.bin" << 76 << false;
    QTest::newRow("file used as folder") << "plain.txt" + s + "out.bin" << 76 << false;
    QTest::newRow("existing folder: left alone") << "folder" << 0 << false;
    QTest::newRow("read-only folder") << "readonly" + s + "out.bin" << 70 << true;
}

void PathUtilsTest::writeFileIfMissingErrors() {
    QFETCH(QString, relative);
    QFETCH(int, number);
    QFETCH(bool, needsPermissions);
    // The superuser is not held back by a folder's permission bits, so the read-only row could not
    // fail.
    if (needsPermissions && ::geteuid() == 0)
        QSKIP("running as root: folder permissions are not enforced");
    QVERIFY(makeFile(joinPath(work_, "plain.txt")));
    QVERIFY(QDir().mkdir(joinPath(work_, "folder")));
    QVERIFY(QDir().mkdir(joinPath(work_, "readonly")));
    // 0555 removes write permission for everyone, owner included.
    QCOMPARE(::chmod(QFile::encodeName(joinPath(work_, "readonly")).constData(), 0555), 0);
    QCOMPARE(errorNumberOf([&] { WriteFileIfMissing("bytes", joinPath(work_, relative)); }),
             number);
    // Whatever the row, nothing new appears in either folder and plain.txt keeps its single byte.
    QCOMPARE(entriesOf(work_), (QStringList{"folder", "plain.txt", "readonly"}));
    QCOMPARE(entriesOf(joinPath(work_, "readonly")), QStringList{});
    QCOMPARE(contentOf(joinPath(work_, "plain.txt")), QByteArray("x"));
}

// The answer the scripted folder dialog gives; the null string of the cancelled row must come back
// unchanged.
void PathUtilsTest::browseForFolder_data() {
    QTest::addColumn<QString>("answer");
    const QString s = separator();
    QTest::newRow("chosen folder") << s + "home" + s + "user" + s + "PDF in";
    QTest::newRow("root") << s;
    QTest::newRow("cancelled") << QString();
}

// Queues the row's answer; BrowseForFolder must return it after opening exactly one folder dialog
// with the prompt as text and base_ as where browsing starts.
void PathUtilsTest::browseForFolder() {
    QFETCH(QString, answer);
    ScriptedDialogs dialogs;
    dialogs.folderAnswers.push_back(answer);
    QCOMPARE(BrowseForFolder(dialogs, "Choose the folder", base_), answer);
    QCOMPARE(dialogs.boxes.size(), size_t(1));
    QCOMPARE(dialogs.boxes.front().kind, QString("folder"));
    QCOMPARE(dialogs.boxes.front().text, QString("Choose the folder"));
    QCOMPARE(dialogs.lastBrowseStart, base_);
}

// Creates a QCoreApplication, without GUI, before running the tests.
QTEST_GUILESS_MAIN(PathUtilsTest)
#include "tst_pathutils.moc"
