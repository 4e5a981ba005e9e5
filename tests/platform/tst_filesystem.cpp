/*
 * Tests the platform file-system layer against real folders: attributes, wildcard matching, folder
 * listing, the error number each failure raises, and how file names that are not valid UTF-8 keep
 * their bytes. initTestCase builds one fixture under base_, and the attribute and listing tables
 * only name paths inside it, so it must run before them. Failures are checked through
 * errorNumberOf, which runs a call and gives back the number of the error it raised. The name
 * tests make their own temporary folders with byte names written through POSIX calls, so Qt's name
 * conversion is not in the way.
 */
#include "FileByName.h"
#include "FileSystem.h"
#include "NativeNames.h"
#include "RaisedErrors.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

using testsupport::errorNumberOf;

namespace {

// An empty relative path gives the folder itself, which is how the "the temporary folder" row
// checks base_ without joining anything onto it.
QString pathIn(const QString& folder, const QString& relative) {
    return relative.isEmpty() ? folder : joinPath(folder, relative);
}

// The mode is set by chmod after the byte is written, so it is exact whatever the umask is, and
// read-only files such as 0444 can still be written first.
void makeFile(const QString& path, mode_t mode = 0644) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("x");
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void makeFolder(const QString& path, mode_t mode = 0755) {
    QVERIFY2(QDir().mkpath(path), qPrintable(path));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The target is stored as given, so a relative target resolves against the link's own folder;
// "nothing-here" is never made, which leaves "dangling" pointing at nothing.
void makeLink(const QString& target, const QString& link) {
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
             0);
}

} // namespace

namespace {

// Takes the path as bytes so that a name that is not valid UTF-8 reaches the file system
// unchanged.
bool touchBytes(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

} // namespace

// The attribute, wildcard, listing and listing-error slots each have a _data table that QTest runs
// row by row.
class FileSystemTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void attributes_data();
    void attributes();
    void attributeErrors_data();
    void attributeErrors();
    void wildcard_data();
    void wildcard();
    void listing_data();
    void listing();
    void listingErrors_data();
    void listingErrors();
    void undecodableNameKeepsItsBytes();
    void dialogNamesGetTheirBytesBack();
    void nameBytesSurviveDecoding_data();
    void nameBytesSurviveDecoding();

private:
    // Held by the test object, so the fixture lasts for every test function and is removed with
    // the object.
    QTemporaryDir dir_;
    QString base_;
};

// One fixture for the attribute and listing tables.
void FileSystemTest::initTestCase() {
    QVERIFY(dir_.isValid());
    base_ = QDir::toNativeSeparators(dir_.path());
    makeFile(joinPath(base_, "plain.txt"));
    makeFile(joinPath(base_, ".dotfile"));
    makeFile(joinPath(base_, "readonly.txt"), 0444);
    makeFile(joinPath(base_, ".readonly-dotfile"), 0444);
    makeFolder(joinPath(base_, "folder"));
    makeFolder(joinPath(base_, ".hidden-folder"));
    makeFolder(joinPath(base_, "readonly-folder"), 0555);
    makeLink("folder", joinPath(base_, "link-to-folder"));
    makeLink("plain.txt", joinPath(base_, "link-to-file"));
    makeLink("nothing-here", joinPath(base_, "dangling"));

    const QString list = joinPath(base_, "list");
    makeFolder(list);
    // Names chosen for order and matching: "A.jpg" and "a.jpg" differ only in case, ".hidden.jpg"
    // is a dotfile, and "notes.txt" fails every .jpg pattern.
    for (const char* name : {"b.jpg", "A.jpg", "a.jpg", "c.JPG", ".hidden.jpg", "notes.txt"})
        makeFile(joinPath(list, name));
    makeFolder(joinPath(list, "sub"));
    makeFolder(joinPath(list, "Sub2"));
    // A folder whose name ends in .jpg, so file listings must leave it out although the pattern
    // matches.
    makeFolder(joinPath(list, "folder.jpg"));
    makeLink("b.jpg", joinPath(list, "linkfile.jpg"));
    makeLink("sub", joinPath(list, "linkdir"));
    makeLink("missing.jpg", joinPath(list, "dangling.jpg"));
    // A fifo matching *.jpg: the listing rows leave it out of both the file and the folder lists,
    // as they do "dangling.jpg".
    QCOMPARE(::mkfifo(QFile::encodeName(joinPath(list, "pipe.jpg")).constData(), 0644), 0);
    makeFolder(joinPath(base_, "empty"));
}

void FileSystemTest::attributes_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("expected");
    const QString sep = separator();
    // The values combine: a dotfile adds 2 to the plain file's 32, read-only adds 1, so a
    // read-only dotfile gives 35; folders start from 16 instead.
    QTest::newRow("regular file") << "plain.txt" << 32;
    QTest::newRow("dotfile") << ".dotfile" << 34;
    QTest::newRow("read-only file") << "readonly.txt" << 33;
    QTest::newRow("read-only dotfile") << ".readonly-dotfile" << 35;
    QTest::newRow("folder") << "folder" << 16;
    QTest::newRow("folder with separator") << QString("folder" + sep) << 16;
    QTest::newRow("hidden folder") << ".hidden-folder" << 18;
    QTest::newRow("read-only folder") << "readonly-folder" << 17;
    // A link adds 1024 to what its target gives; a dangling link, with no target, gets the file
    // value 32 beside it.
    QTest::newRow("link to folder") << "link-to-folder" << (1024 | 16);
    QTest::newRow("link to folder, separator") << QString("link-to-folder" + sep) << (1024 | 16);
    QTest::newRow("link to file") << "link-to-file" << (1024 | 32);
    QTest::newRow("dangling link") << "dangling" << (1024 | 32);
    QTest::newRow("the temporary folder") << "" << 16;
}

void FileSystemTest::attributes() {
    QFETCH(QString, relative);
    QFETCH(int, expected);
    QCOMPARE(fileAttributes(pathIn(base_, relative)), expected);
}

void FileSystemTest::attributeErrors_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::newRow("empty") << QString() << 5;
    QTest::newRow("missing file") << joinPath(base_, "missing.txt") << 53;
    // A missing folder along the path and a file used as a folder both give 76, not the 53 of a
    // missing last part.
    QTest::newRow("missing folder on the way")
        << joinPath(joinPath(base_, "missing"), "x.txt") << 76;
    QTest::newRow("file used as folder") << joinPath(joinPath(base_, "plain.txt"), "x") << 76;
}

void FileSystemTest::attributeErrors() {
    QFETCH(QString, path);
    QFETCH(int, number);
    QCOMPARE(errorNumberOf([&] { fileAttributes(path); }), number);
}

void FileSystemTest::wildcard_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("extension, other case") << "report.PDF"
                                           << "*.pdf" << true;
    QTest::newRow("pattern upper case") << "report.pdf"
                                        << "*.PDF" << true;
    QTest::newRow("extension must end the name") << "report.pdf.txt"
                                                 << "*.pdf" << false;
    // "*.*" matches names with no dot and dotfiles alike, so it acts as "*" here.
    QTest::newRow("star dot star without dot") << "README"
                                               << "*.*" << true;
    QTest::newRow("star dot star, dotfile") << ".profile"
                                            << "*.*" << true;
    QTest::newRow("star") << "a.b"
                          << "*" << true;
    QTest::newRow("star, empty name") << ""
                                      << "*" << true;
    QTest::newRow("question mark") << "x.pdf"
                                   << "?.pdf" << true;
    QTest::newRow("question mark is one") << "xy.pdf"
                                          << "?.pdf" << false;
    QTest::newRow("question mark needs one") << ".pdf"
                                             << "?.pdf" << false;
    QTest::newRow("star matches nothing") << "ac"
                                          << "a*c" << true;
    // The first "bc" after the star leaves "bc" unmatched, so the star has to grow to "bc" before
    // the tail fits the name's end.
    QTest::newRow("star backtracks") << "abcbc"
                                     << "a*bc" << true;
    QTest::newRow("star no tail") << "abcb"
                                  << "a*bc" << false;
    QTest::newRow("literal") << "name"
                             << "name" << true;
    QTest::newRow("literal prefix only") << "names"
                                         << "name" << false;
    QTest::newRow("double dot pattern") << "g..pdf"
                                        << "*..pdf" << true;
    QTest::newRow("double dot needs both") << "a.pdf"
                                           << "*..pdf" << false;
    QTest::newRow("non-ASCII case")
        << QString::fromUtf8("ÉTÉ.pdf") << QString::fromUtf8("été.PDF") << true;
    // The emoji is two UTF-16 units in a QString, yet "?" must match it as one character.
    QTest::newRow("character beyond the basic plane")
        << QString::fromUtf8("x\xF0\x9F\x98\x80.pdf") << "x?.pdf" << true;
    // The dot after the star is literal and must end the name, so "a.pdf" does not match.
    QTest::newRow("trailing star dot") << "a.pdf"
                                       << "*." << false;
}

void FileSystemTest::wildcard() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(matchesWildcard(name, pattern), matches);
}

void FileSystemTest::listing_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QStringList>("expected");
    const QString list = joinPath(base_, "list");
    // The lists are compared in order: ".hidden.jpg" comes first, case is ignored in sorting
    // (b.jpg, c.JPG, linkfile.jpg), and "A.jpg" comes before "a.jpg".
    const QStringList allFiles{".hidden.jpg", "A.jpg",        "a.jpg",    "b.jpg",
                               "c.JPG",       "linkfile.jpg", "notes.txt"};
    QTest::newRow("files: sorted, hidden and links included") << list << "*" << false << allFiles;
    QTest::newRow("files: trailing separator alike")
        << withTrailingSeparator(list) << "*.*" << false << allFiles;
    QTest::newRow("files: extension any case")
        << list << "*.JPG" << false
        << QStringList{".hidden.jpg", "A.jpg", "a.jpg", "b.jpg", "c.JPG", "linkfile.jpg"};
    QTest::newRow("files: one character")
        << list << "?.jpg" << false << QStringList{"A.jpg", "a.jpg", "b.jpg", "c.JPG"};
    QTest::newRow("files: no match") << list << "*.pdf" << false << QStringList{};
    // "linkdir" counts as a folder through its target, while "linkfile.jpg" appears only among
    // files.
    QTest::newRow("folders: links included")
        << list << "*" << true << QStringList{"folder.jpg", "linkdir", "sub", "Sub2"};
    QTest::newRow("folders: pattern") << list << "S*" << true << QStringList{"sub", "Sub2"};
    QTest::newRow("empty folder") << joinPath(base_, "empty") << "*" << false << QStringList{};
}

void FileSystemTest::listing() {
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(bool, folders);
    QFETCH(QStringList, expected);
    QCOMPARE(listDirectory(folder, pattern, folders ? ListKind::Folders : ListKind::Files),
             expected);
}

void FileSystemTest::listingErrors_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("number");
    // Rows needing permissions make their folder at run time with mode 0000, so the other rows do
    // not depend on it.
    QTest::addColumn<bool>("needsPermissions");
    QTest::newRow("missing folder") << joinPath(base_, "missing") << 76 << false;
    QTest::newRow("a file") << joinPath(base_, "plain.txt") << 76 << false;
    QTest::newRow("empty path") << QString() << 76 << false;
    QTest::newRow("unreadable folder") << joinPath(base_, "unreadable") << 70 << true;
}

void FileSystemTest::listingErrors() {
    QFETCH(QString, folder);
    QFETCH(int, number);
    QFETCH(bool, needsPermissions);
    if (needsPermissions) {
        // Root can read a 0000 folder, so the listing would succeed and the expected 70 could not
        // be seen.
        if (::geteuid() == 0)
            QSKIP("running as root: folder permissions are not enforced");
        makeFolder(folder, 0000);
    }
    QCOMPARE(errorNumberOf([&] { listDirectory(folder, "*", ListKind::Files); }), number);
    if (needsPermissions)
        ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// A name that is not valid UTF-8 lists with its bytes kept: the listed name finds the file
// again, reads it and resolves to it.
void FileSystemTest::undecodableNameKeepsItsBytes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder part goes through Qt's encoding and the tail is raw bytes, so the name on disk
    // holds a byte that is not UTF-8.
    const QByteArray raw = QFile::encodeName(dir.path() + separator()) + "bad\xff.txt";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), 3);
    ::close(fd);
    const QStringList names = listDirectory(dir.path(), "*.txt", ListKind::Files);
    QCOMPARE(names.size(), 1);
    const QString path = joinPath(dir.path(), names[0]);
    // The listed QString carries the file's bytes: encoding it gives back exactly the raw path.
    QCOMPARE(encodeFileName(path), raw);
    QVERIFY(holdsUndecodedBytes(path));
    QCOMPARE(fileAttributes(path), int(AttrArchive));
    const FileFacts facts = fileFacts(path);
    QVERIFY(facts.isFile);
    QCOMPARE(facts.size, qint64(3));
    QFile file;
    QVERIFY(openForReading(file, path));
    QCOMPARE(file.readAll(), QByteArray("abc"));
    // Both sides are resolved so a link in the temporary folder's own path cannot make them
    // differ.
    QCOMPARE(canonicalPath(path), joinPath(canonicalPath(dir.path()), names[0]));
    // Qt's own name for it is another file.
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(::unlink(raw.constData()) == 0);
}

// The file dialogs name files as Qt does, with U+FFFD for each byte that is not UTF-8: the
// folder entry Qt names so is found again, in every part of the path, while there is one.
void FileSystemTest::dialogNamesGetTheirBytesBack() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    // Built as bytes with "/", since these paths go straight to mkdir and open.
    const QByteArray folder = root + "/caf\xe9";
    const QByteArray file = folder + "/old\xff"
                                     "letter.pdf";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    QVERIFY(touchBytes(file));
    // What the dialog hands over, and what it stands for.
    const QString fromDialog = QFile::decodeName(file);
    // withOriginalBytes matches the text against the entries on disk, in the folder part and the
    // file part, and gives back a name holding their bytes.
    QCOMPARE(encodeFileName(withOriginalBytes(fromDialog)), file);
    QCOMPARE(encodeFileName(withOriginalBytes(QFile::decodeName(folder))), folder);
    // Names without U+FFFD, and names no entry matches, come back as they are.
    QCOMPARE(withOriginalBytes(dir.path()), dir.path());
    const QString missing = QFile::decodeName(folder + "/gone\xfe.pdf");
    QCOMPARE(withOriginalBytes(missing), missing);
    // Two entries Qt names alike: which one was chosen cannot be told.
    const QByteArray twin = folder + "/old\xfe"
                                     "letter.pdf";
    QVERIFY(touchBytes(twin));
    // With the twin present two entries decode to the same text, so the name is given back
    // unchanged rather than picking one.
    QCOMPARE(withOriginalBytes(fromDialog), fromDialog);
}

// Every name's bytes come back from the text they are held as; valid UTF-8 is held as the
// characters it spells.
void FileSystemTest::nameBytesSurviveDecoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("validUtf8");
    QTest::newRow("ascii") << QByteArray("report.pdf") << true;
    QTest::newRow("utf-8, two to four bytes")
        << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x84.pdf") << true;
    QTest::newRow("latin-1") << QByteArray("caf\xe9.pdf") << false;
    QTest::newRow("two bad bytes") << QByteArray("bad\xff\xfe"
                                                 "name.pdf")
                                   << false;
    QTest::newRow("cut sequence at the end") << QByteArray("end\xe2\x82") << false;
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                  "b")
                                    << false;
    QTest::newRow("encoded surrogate") << QByteArray("s\xed\xb3\xbf.pdf") << false;
    QTest::newRow("past unicode") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("bad byte after a four-byte character")
        << QByteArray("\xf0\x90\x80\x80\x80x") << false;
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf") << false;
}

void FileSystemTest::nameBytesSurviveDecoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, validUtf8);
    // Every row must survive decode then encode byte for byte, valid or not.
    const QString name = decodeFileName(bytes);
    QCOMPARE(encodeFileName(name), bytes);
    QCOMPARE(holdsUndecodedBytes(name), !validUtf8);
    if (validUtf8)
        QCOMPARE(name, QString::fromUtf8(bytes));
    else
        QVERIFY(!name.contains(QChar::ReplacementCharacter));
}

QTEST_GUILESS_MAIN(FileSystemTest)
#include "tst_filesystem.moc"
