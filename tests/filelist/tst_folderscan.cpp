/*
 * Checks the folder scan against real folders made in a fresh temporary directory for each slot.
 * HasUnsupportedCharacters judges one name; GetSubDirectories2016 extends a collection of folder
 * entries in place, breadth first; CollectFilesOfFolders lists the matching files of given
 * folders. Folder entries carry a trailing separator and file paths do not: entries and paths
 * build each form, and nested turns space-separated fixture names into relative paths. Scan errors
 * would reach an ErrorBoxSink, here a RecordingSink, and wherever boxes are checked none are
 * expected. YieldHook hooks into the event processing inside the scan, so a folder can be deleted
 * at a chosen moment.
 */
#include "ErrorTrap.h"
#include "FolderScan.h"
#include "Separator.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

using platform::joinPath;
using platform::separator;

namespace {

// Remembers the error boxes instead of showing them.
class RecordingSink : public platform::ErrorBoxSink {
public:
    // Box texts in the order they were shown.
    QStringList boxes;
    void showErrorBox(const QString& text) override { boxes.append(text); }
};

// Runs an action at the n-th time pending events are let run: one posted event per
// processEvents() call, since events posted while delivering wait for the next call.
class YieldHook : public QObject {
public:
    // With at of zero or less nothing is posted, so the action never runs and count stays 0.
    YieldHook(int at, std::function<void()> action) : at_(at), action_(std::move(action)) {
        if (at_ > 0)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    int count() const { return count_; }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Each delivery counts one yield. Before the at-th, the event re-posts itself so that the
        // next processEvents call delivers it again; on the at-th the action runs and the chain
        // stops, leaving count equal to at.
        if (++count_ == at_)
            action_();
        else
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return true;
    }

private:
    int at_;
    int count_ = 0;
    std::function<void()> action_;
};

bool makeFile(const QString& path, mode_t mode = 0644) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    // chmod gets the QFile::encodeName bytes of the path the file was created under. A failed open
    // or chmod returns false, so callers can wrap the call in QVERIFY.
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Stops at the first mkpath that fails. mkpath makes every missing level, so "a/a1/deep/deeper"
// also creates a, a1 and deep.
bool makeFolders(const QString& base, const QStringList& relatives) {
    for (const QString& relative : relatives) {
        if (!QDir().mkpath(joinPath(base, relative)))
            return false;
    }
    return true;
}

// Folder entries as the scan gives them: full path with a trailing separator.
QStringList entries(const QString& base, const QStringList& relatives) {
    QStringList result;
    // The empty name stands for the base itself, which becomes the base plus one separator rather
    // than a joined empty name.
    for (const QString& relative : relatives)
        result.append(relative.isEmpty() ? base + separator()
                                         : joinPath(base, relative) + separator());
    return result;
}

QStringList paths(const QString& base, const QStringList& relatives) {
    QStringList result;
    // These are file paths, so no trailing separator is added.
    for (const QString& relative : relatives)
        result.append(joinPath(base, relative));
    return result;
}

// Relative fixture paths are written with a space between the names ("a a1" is folder a1
// inside a); every name used here is free of spaces.
QString nested(const QString& spaced) {
    // "a a1 deep" becomes a, a1 and deep joined by separator(); "a file.pdf" becomes file.pdf
    // inside a.
    return spaced.split(QLatin1Char(' ')).join(separator());
}

QStringList nestedAll(const QStringList& spaced) {
    QStringList result;
    for (const QString& relative : spaced)
        result.append(nested(relative));
    return result;
}

} // namespace

class FolderScanTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unsupportedCharacters_data();
    void unsupportedCharacters();
    void breadthFirst_data();
    void breadthFirst();
    void unsupportedNamesLeftOut();
    void linksNotFollowed();
    void pathLengthLimit_data();
    void pathLengthLimit();
    void foldersChangingDuringScan_data();
    void foldersChangingDuringScan();
    void unreadableFolderRemoved();
    void rootFolder();
    void collectFiles_data();
    void collectFiles();
    void filesOfScannedTree();

private:
    // Held by pointer so that init and cleanup can make and drop a fresh folder for each slot.
    std::unique_ptr<QTemporaryDir> dir_;
    QString base_;
    QByteArrayList rawNames_; // entries only their raw bytes can remove
};

void FolderScanTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Uses native separators, so base_ has the same form as the entries the scan writes.
    base_ = QDir::toNativeSeparators(dir_->path());
}

void FolderScanTest::cleanup() {
    // rmdir removes only empty folders, so the inner folder is stored ahead of its parent; this
    // runs before dir_ is reset.
    for (const QByteArray& raw : rawNames_)
        ::rmdir(raw.constData());
    rawNames_.clear();
    dir_.reset();
}

void FolderScanTest::unsupportedCharacters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unsupported");
    // Expected unsupported: controls 1 to 31, 127 and 159, the question mark, a name decoded from
    // a raw byte, and a lone surrogate. Expected supported: the empty name, space, tilde, 160,
    // accents, other scripts and characters beyond the basic plane.
    QTest::newRow("plain") << "Reports 2021" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("accents") << QString::fromUtf8("Été déjà") << false;
    QTest::newRow("other scripts") << QString::fromUtf8("Отчёт 報告") << false;
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("pic \xF0\x9F\x98\x80") << false;
    QTest::newRow("no-break space (160)") << QString(QChar(160)) + "x" << false;
    QTest::newRow("question mark") << "what?" << true;
    QTest::newRow("control 1") << QString("a") + QChar(1) << true;
    QTest::newRow("control 31") << QString(QChar(31)) << true;
    QTest::newRow("space (32)") << " " << false;
    QTest::newRow("tilde (126)") << "~" << false;
    QTest::newRow("delete (127)") << QString(QChar(127)) << true;
    QTest::newRow("159") << "x" + QString(QChar(159)) << true;
    QTest::newRow("undecodable byte") << QFile::decodeName("bad\xff") << true;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << true;
}

void FolderScanTest::unsupportedCharacters() {
    QFETCH(QString, name);
    QFETCH(bool, unsupported);
    QCOMPARE(HasUnsupportedCharacters(name), unsupported);
}

void FolderScanTest::breadthFirst_data() {
    QTest::addColumn<bool>("recurse");
    QTest::addColumn<QStringList>("expected");
    // The base comes first, then its own subfolders in case-insensitive name order (.hidden, a, B,
    // c), then their subfolders parent by parent, then the next level down. Hidden folders are
    // listed; the file a/file.pdf is not.
    QTest::newRow("recursive") << true
                               << nestedAll({"", ".hidden", "a", "B", "c", ".hidden h1", "a a1",
                                             "a a2", "B b1", "a a1 deep", "a a1 deep deeper"});
    // Without recursion, only the base's own subfolders are added.
    QTest::newRow("one level") << false << nestedAll({"", ".hidden", "a", "B", "c"});
}

void FolderScanTest::breadthFirst() {
    QFETCH(bool, recurse);
    QFETCH(QStringList, expected);
    // The folders are made in a different order from the expected one, so the order has to come
    // from the scan, not from creation.
    QVERIFY(makeFolders(base_, nestedAll({"c", "B b1", "a a2", "a a1 deep deeper", ".hidden h1"})));
    QVERIFY(makeFile(joinPath(base_, nested("a file.pdf"))));
    // The collection is seeded with the base entry; the scan appends after it and keeps it first.
    QStringList collection{base_ + separator()};
    RecordingSink sink;
    GetSubDirectories2016(collection, recurse, sink);
    QCOMPARE(collection, entries(base_, expected));
    QCOMPARE(sink.boxes, QStringList{});
}

void FolderScanTest::unsupportedNamesLeftOut() {
    // Three branches, each with an inner folder: ok, one whose name holds a control character, and
    // one holding a question mark.
    QVERIFY(makeFolders(
        base_, nestedAll({"ok inner", QString("ctl") + QChar(1) + " inner", "what? inner"})));
    const QByteArray sep = QFile::encodeName(separator());
    const QByteArray bad = QFile::encodeName(base_) + sep + "bad\xff";
    const QByteArray inner = bad + sep + "inner";
    // Made with ::mkdir from raw bytes, so the byte reaches the file system exactly as given. The
    // bad folder and its inner folder are both left out, and no box is shown.
    QCOMPARE(::mkdir(bad.constData(), 0755), 0);
    QCOMPARE(::mkdir(inner.constData(), 0755), 0);
    // Registered for cleanup innermost first.
    rawNames_ << inner << bad;

    QStringList collection{base_ + separator()};
    RecordingSink sink;
    GetSubDirectories2016(collection, true, sink);
    QCOMPARE(collection, entries(base_, nestedAll({"", "ok", "ok inner"})));
    QCOMPARE(sink.boxes, QStringList{});
}

// A link back up would be a cycle; a link sideways would list a folder twice. (One
// branch only, so that a scan that did follow links still ends at the length limit.)
void FolderScanTest::linksNotFollowed() {
    QVERIFY(makeFolders(base_, nestedAll({"a b"})));
    // a/loop points back at the base, and link-to-b points sideways at a/b; neither link shows up
    // in the collection.
    QCOMPARE(::symlink("..", QFile::encodeName(joinPath(base_, nested("a loop"))).constData()), 0);
    QCOMPARE(::symlink(QFile::encodeName(nested("a b")).constData(),
                       QFile::encodeName(joinPath(base_, "link-to-b")).constData()),
             0);
    QStringList collection{base_ + separator()};
    RecordingSink sink;
    GetSubDirectories2016(collection, true, sink);
    QCOMPARE(collection, entries(base_, nestedAll({"", "a", "a b"})));
    QCOMPARE(sink.boxes, QStringList{});
}

void FolderScanTest::pathLengthLimit_data() {
    QTest::addColumn<int>("entryLength"); // of the long folder's entry, separator included
    QTest::addColumn<bool>("descended");
    // An entry of 259 characters is still descended; from 260 on, the folder is listed but its
    // child is not.
    QTest::newRow("259: descended") << 259 << true;
    QTest::newRow("260: kept, not descended") << 260 << false;
    QTest::newRow("261: kept, not descended") << 261 << false;
}

void FolderScanTest::pathLengthLimit() {
    QFETCH(int, entryLength);
    QFETCH(bool, descended);
    // The entry is the base, a separator, the name and a separator. For a 30-character base and
    // entryLength 259, the name takes 259 - 30 - 2 = 227 characters.
    const int nameLength = entryLength - int(base_.size()) - 2; // two separators
    QVERIFY2(nameLength > 0 && nameLength < 256, "temporary folder path too long for this test");
    const QString name(nameLength, QLatin1Char('n'));
    QVERIFY(makeFolders(base_, {joinPath(name, "child")}));
    QStringList collection{base_ + separator()};
    RecordingSink sink;
    GetSubDirectories2016(collection, true, sink);
    QStringList expected = entries(base_, {"", name});
    // Confirms the arithmetic before the real comparison.
    QCOMPARE(expected.last().size(), entryLength);
    // The child's entry joins the expectation only when the long folder was descended.
    if (descended)
        expected += entries(base_, {joinPath(name, "child")});
    QCOMPARE(collection, expected);
    QCOMPARE(sink.boxes, QStringList{});
}

// Folders that vanish between being collected and being listed. The scan lets events run
// after reading a folder's attributes and before listing it (yield 1 for the first given
// folder), and before taking each subfolder's name.
void FolderScanTest::foldersChangingDuringScan_data() {
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<int>("atYield");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QStringList>("expected");
    // Yield 1 comes after gone's attributes are read and before it is listed, so gone is dropped
    // and the collection ends up empty.
    QTest::newRow("gone before listing: removed from the collection")
        << nestedAll({"gone x"}) << QStringList{"gone"} << 1 << "gone" << QStringList{};
    // Yield 1 falls before a is listed. a has no subfolders, so yield 2 is the one before gone is
    // listed, and c and c/c1 are still scanned.
    QTest::newRow("gone in the middle: others scanned")
        << nestedAll({"a", "gone x", "c c1"}) << nestedAll({"a", "gone", "c"}) << 2 << "gone"
        << nestedAll({"a", "c", "c c1"});
    // Yield 1 comes before p is listed, and yield 2 before its first subfolder name is taken. s1
    // vanishes there, so p is kept but s2 is never collected, while q is scanned as usual.
    QTest::newRow("subfolder gone: folder kept, rest of its subfolders skipped")
        << nestedAll({"p s1", "p s2", "q q1"}) << nestedAll({"p", "q"}) << 2 << nested("p s1")
        << nestedAll({"p", "q", "q q1"});
    // s1's name is taken after yield 2. Removing s1 at yield 3, before s2's name, leaves it
    // collected but gone when its turn comes, so it is dropped and s2 stays.
    QTest::newRow("subfolder gone after being collected: left out")
        << nestedAll({"p s1", "p s2"}) << nestedAll({"p"}) << 3 << nested("p s1")
        << nestedAll({"p", "p s2"});
    // atYield 0 arms nothing. missing never existed and is kept in its place, unlike folders that
    // vanish mid-scan, and a is still scanned after it.
    QTest::newRow("given folder missing from the start: kept, not scanned")
        << nestedAll({"a a1"}) << nestedAll({"missing", "a"}) << 0 << ""
        << nestedAll({"missing", "a", "a a1"});
}

void FolderScanTest::foldersChangingDuringScan() {
    QFETCH(QStringList, tree);
    QFETCH(QStringList, given);
    QFETCH(int, atYield);
    QFETCH(QString, removed);
    QFETCH(QStringList, expected);
    QVERIFY(makeFolders(base_, tree));
    const QString removedPath = joinPath(base_, removed);
    // removeRecursively deletes the folder together with everything inside it.
    YieldHook hook(atYield, [&] { QDir(removedPath).removeRecursively(); });
    QStringList collection = entries(base_, given);
    RecordingSink sink;
    GetSubDirectories2016(collection, true, sink);
    QCOMPARE(collection, entries(base_, expected));
    QCOMPARE(sink.boxes, QStringList{});
    // Only an armed hook is checked: a count equal to atYield shows the scan yielded that many
    // times, and the folder must really be gone.
    if (atYield > 0) {
        QCOMPARE(hook.count(), atYield);
        QVERIFY(!QFileInfo::exists(removedPath));
    }
}

// Permission denied while listing (70) removes the folder like a vanished one (76).
void FolderScanTest::unreadableFolderRemoved() {
    // As root, permission bits are not enforced, so the folder could not be locked.
    if (::geteuid() == 0)
        QSKIP("running as root: folder permissions are not enforced (the vanished-folder rows "
              "of foldersChangingDuringScan cover the removal)");
    QVERIFY(makeFolders(base_, nestedAll({"a a1", "locked inner"})));
    const QByteArray locked = QFile::encodeName(joinPath(base_, "locked"));
    // Mode 0000 makes listing the folder fail.
    QCOMPARE(::chmod(locked.constData(), 0000), 0);
    QStringList collection{base_ + separator()};
    RecordingSink sink;
    // Right after this scan the mode goes back to 0755, before any check. A failing QCOMPARE
    // returns from the slot and would otherwise leave a folder that cleanup cannot empty.
    GetSubDirectories2016(collection, true, sink);
    ::chmod(locked.constData(), 0755);
    // locked is removed from the collection, and locked/inner never appears.
    QCOMPARE(collection, entries(base_, nestedAll({"", "a", "a a1"})));
    QCOMPARE(sink.boxes, QStringList{});
}

// The root has no name to ask attributes of; it is scanned all the same.
void FolderScanTest::rootFolder() {
    QStringList collection{separator()};
    RecordingSink sink;
    // No recursion, so only the root's direct subfolders are added.
    GetSubDirectories2016(collection, false, sink);
    QCOMPARE(sink.boxes, QStringList{});
    QVERIFY(collection.size() > 1);
    QCOMPARE(collection.first(), separator());
    const QString tmp = QDir::toNativeSeparators(QDir::tempPath());
    // The temporary folder is certain to be listed, with its trailing separator, only when it is a
    // real folder directly under the root.
    if (!QFileInfo(tmp).isSymLink() && QFileInfo(tmp).dir().isRoot())
        QVERIFY(collection.contains(tmp + separator()));
    // The trailing separator is stripped first, so isSymLink looks at the entry itself rather than
    // at the folder behind a link.
    for (const QString& entry : collection.mid(1))
        QVERIFY2(!QFileInfo(platform::withoutTrailingSeparator(entry)).isSymLink(),
                 qPrintable(entry));
}

void FolderScanTest::collectFiles_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("extension"); // as typed for "Add All"
    QTest::addColumn<QStringList>("expected");
    const QString s = separator();
    const QStringList both{"one" + s, "two"}; // with and without the trailing separator
    // Every file of one in case-insensitive name order, then z.pdf from two. Left out are ~e.pdf,
    // .f.pdf and the folder sub.pdf; the read-only .ro.pdf, the extensionless d and the link stay
    // in.
    QTest::newRow("every extension")
        << both << "*"
        << nestedAll({"one .ro.pdf", "one a.pdf", "one B.PDF", "one c.txt", "one d", "one g..pdf",
                      "one link.pdf", "two z.pdf"});
    QTest::newRow("pdf, any case") << both << "pdf"
                                   << nestedAll({"one .ro.pdf", "one a.pdf", "one B.PDF",
                                                 "one g..pdf", "one link.pdf", "two z.pdf"});
    // Typing ".pdf" gives the pattern "*..pdf", which only g..pdf matches.
    QTest::newRow("typed with a dot") << both << ".pdf" << nestedAll({"one g..pdf"});
    QTest::newRow("txt") << both << "txt" << nestedAll({"one c.txt"});
    // Nothing typed gives "*.", which matches no file here, not even d.
    QTest::newRow("nothing typed") << both << "" << QStringList{};
    // The entry becomes the base, two separators, two and a separator; the doubled separator still
    // finds two.
    QTest::newRow("doubled separator collapsed")
        << QStringList{s + "two" + s} << "pdf" << nestedAll({"two z.pdf"});
    // A missing folder is skipped without error, and the remaining folders are still listed.
    QTest::newRow("missing folder skipped")
        << QStringList{"missing" + s, "two"} << "*" << nestedAll({"two z.pdf"});
}

void FolderScanTest::collectFiles() {
    QFETCH(QStringList, folders);
    QFETCH(QString, extension);
    QFETCH(QStringList, expected);
    // one/sub.pdf is a folder with a PDF name; it never shows up, so only files are collected.
    QVERIFY(makeFolders(base_, {"one", "two", joinPath("one", "sub.pdf")}));
    for (const char* name : {"a.pdf", "B.PDF", "c.txt", "d", "~e.pdf", ".f.pdf", "g..pdf"})
        QVERIFY(makeFile(joinPath(joinPath(base_, "one"), name)));
    QVERIFY(makeFile(joinPath(joinPath(base_, "one"), ".ro.pdf"), 0444)); // 35, not 34
    // link.pdf points at a.pdf by a relative name; linked files are listed, unlike linked folders
    // in the scan.
    QCOMPARE(
        ::symlink("a.pdf", QFile::encodeName(joinPath(base_, nested("one link.pdf"))).constData()),
        0);
    QVERIFY(makeFile(joinPath(joinPath(base_, "two"), "z.pdf")));

    QStringList folderPaths;
    // Entries starting with a separator are appended after the base and a separator, which
    // produces the doubled-separator case.
    for (const QString& folder : folders)
        folderPaths.append(folder.startsWith(separator()) ? base_ + separator() + folder
                                                          : joinPath(base_, folder));
    // The pattern is "*." followed by the extension as typed.
    QCOMPARE(CollectFilesOfFolders(folderPaths, "*." + extension), paths(base_, expected));
}

// A dropped folder: its own files first, then its subfolders' files level by level.
void FolderScanTest::filesOfScannedTree() {
    QVERIFY(makeFolders(base_, nestedAll({"b b1", "a a1"})));
    // b/b1/~lock.pdf and a/.hidden.pdf are made but must not be collected.
    for (const QString& file : nestedAll({"top.pdf", "a a.pdf", "b b.pdf", "a a1 a1.pdf",
                                          "b b1 b1.pdf", "b b1 ~lock.pdf", "a .hidden.pdf"}))
        QVERIFY(makeFile(joinPath(base_, file)));
    QStringList collection{base_ + separator()};
    RecordingSink sink;
    GetSubDirectories2016(collection, true, sink);
    // Files come folder by folder in collection order: the base's own, then those of a and b, then
    // those of a1 and b1.
    QCOMPARE(
        CollectFilesOfFolders(collection, "*.*"),
        paths(base_, nestedAll({"top.pdf", "a a.pdf", "b b.pdf", "a a1 a1.pdf", "b b1 b1.pdf"})));
}

QTEST_GUILESS_MAIN(FolderScanTest)
#include "tst_folderscan.moc"
