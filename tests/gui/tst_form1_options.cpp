// The option controls store every change at once; the output folder picker; Help; pointer.
#include "Environment.h"
#include "FileListView.h"
#include "Form1.h"
#include "PlatformDoubles.h"
#include "ScriptedDialogs.h"
#include "Separator.h"
#include "StartupArguments.h"
#include "StartupOps.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using platform::PointerKind;

// Each test builds its own Window, so values written to the settings double by one test never
// reach the next. The temporary directory lives for the whole run.
class TestForm1Options : public QObject {
    Q_OBJECT

    QTemporaryDir installation_;

    // Members are built in declaration order, so the doubles and the scripted dialogs exist before
    // the form that takes a pointer to the dialogs. Form_Load runs in the constructor, before any
    // test touches a control.
    struct Window {
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form{&dialogs};
        Window() { form.Form_Load(); }
        // Reads the value last written under a key in the settings double; a key never written
        // gives the container's default, an empty string.
        QString stored(const char* name) const {
            return doubles.settings.values().value(QLatin1String(name));
        }
    };

private slots:
    // Runs once before every test, so both the application folder and the desktop location resolve
    // inside the temporary directory.
    void initTestCase() {
        platform::setApplicationFolder(installation_.path());
        setDesktopLocationProvider([this] { return installation_.path(); });
    }

    // Each row pairs a method radio button with the code expected under "Option" and whether
    // Frame2 becomes enabled; only Option4 enables it.
    void methodOptionsStoreTheirCodes_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("gflaxFrame");
        QTest::newRow("Acrobat") << "Option1"
                                 << "3" << false;
        QTest::newRow("black/white") << "Option3"
                                     << "2" << false;
        QTest::newRow("GflAx") << "Option4"
                               << "4" << true;
    }

    void methodOptionsStoreTheirCodes() {
        QFETCH(QString, option);
        QFETCH(QString, code);
        QFETCH(bool, gflaxFrame);
        Window w;
        w.form.findChild<QRadioButton*>(option)->click();
        QCOMPARE(w.stored("Option"), code);
        QCOMPARE(w.form.Frame2->isEnabled(), gflaxFrame);
        // Label3 turns black exactly when Frame2 is enabled, so the colour check and the frame
        // check share one expected value.
        QCOMPARE(w.form.Label3->palette().color(QPalette::WindowText) == QColor(Qt::black),
                 gflaxFrame);
        // Option2 is clicked last in every row, which shows that switching back stores code "1"
        // and disables Frame2 again.
        w.form.Option2->click();
        QCOMPARE(w.stored("Option"), QStringLiteral("1"));
        QVERIFY(!w.form.Frame2->isEnabled());
    }

    void firstPageOnlyExcludesAcrobat() {
        Window w;
        // Checking Check5 while Option1 is selected moves the selection to Option2 (code "1") and
        // disables Option1. Unchecking enables Option1 again but leaves Option2 selected.
        w.form.Option1->click();
        w.form.Check5->click();
        QCOMPARE(w.stored("Check5"), QStringLiteral("1"));
        QCOMPARE(w.stored("Option"), QStringLiteral("1"));
        QVERIFY(w.form.Option2->isChecked());
        QVERIFY(!w.form.Option1->isEnabled());
        w.form.Check5->click();
        QCOMPARE(w.stored("Check5"), QStringLiteral("0"));
        QVERIFY(w.form.Option1->isEnabled());
        QVERIFY(w.form.Option2->isChecked());
    }

    void outputLocationOptions() {
        Window w;
        // The two output-location buttons are stored as a pair of "True"/"False" strings, always
        // opposite. Frame4 is enabled only while Option5 is selected.
        w.form.Option6->click();
        QCOMPARE(w.stored("Option5"), QStringLiteral("False"));
        QCOMPARE(w.stored("Option6"), QStringLiteral("True"));
        QVERIFY(!w.form.Frame4->isEnabled());
        w.form.Option5->click();
        QCOMPARE(w.stored("Option5"), QStringLiteral("True"));
        QCOMPARE(w.stored("Option6"), QStringLiteral("False"));
        QVERIFY(w.form.Frame4->isEnabled());
    }

    void textBoxesStoreEveryChange() {
        Window w;
        // Clearing the log keeps only this test's writes. clear() writes the empty value, then
        // each key writes the whole text so far, giving three entries for "ab".
        w.doubles.settings.writes.clear();
        w.form.Text1->clear();
        QTest::keyClicks(w.form.Text1, QStringLiteral("ab"));
        QCOMPARE(w.doubles.settings.writes,
                 (QStringList{"Output Folder=", "Output Folder=a", "Output Folder=ab"}));
        // A change made from code is stored as well, not only typing.
        w.form.Txt_Pages->setText(QStringLiteral("abc"));
        QCOMPARE(w.stored("Pages"), QStringLiteral("abc"));
    }

    void folderPicker_data() {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("startsAt");
        // Paths are built from the platform separator so the rows hold on any platform. With "/"
        // as separator, picking "/Out" shows "/Out/" in the box, while the root "/" stays a single
        // "/".
        const QString sep = platform::separator();
        const QString start = sep + "start";
        const QString shown = sep + "shown" + sep;
        QTest::newRow("folder") << start << sep + "Out" << sep + "Out" + sep << start;
        QTest::newRow("root") << start << sep << sep << start;
        // Nothing recorded yet: the picker opens where the box points.
        QTest::newRow("nothing recorded") << QString() << sep + "Out" << sep + "Out" + sep << shown;
    }

    void folderPicker() {
        QFETCH(QString, recorded);
        QFETCH(QString, picked);
        QFETCH(QString, box);
        QFETCH(QString, startsAt);
        Window w;
        w.form.Text1->setText(platform::separator() + "shown" + platform::separator());
        // A recorded LastFolderDot makes the picker open there instead of at the box's folder.
        // After a pick, LastFolderDot holds the picked path without the added separator.
        if (!recorded.isEmpty())
            w.doubles.settings.values()[QStringLiteral("LastFolderDot")] = recorded;
        // The queued answer is what the scripted folder dialog returns when the button is pressed.
        w.dialogs.folderAnswers.push_back(picked);
        w.form.PushButton7->click();
        QCOMPARE(w.dialogs.lastBrowseStart, startsAt);
        QCOMPARE(w.form.Text1->text(), box);
        QCOMPARE(w.stored("Output Folder"), box);
        QCOMPARE(w.stored("LastFolderDot"), picked);
    }

    void cancelledPickerChangesNothing() {
        Window w;
        const QString before = w.form.Text1->text();
        // With the log empty beforehand, an empty log afterwards proves that cancelling wrote
        // nothing.
        w.doubles.settings.writes.clear();
        w.form.PushButton7->click(); // no answer queued: cancelled
        QCOMPARE(w.form.Text1->text(), before);
        QVERIFY(w.doubles.settings.writes.isEmpty());
    }

    void helpBox() {
        Window w;
        w.form.PushButton8->click();
        QCOMPARE(w.dialogs.boxes.size(), size_t(1));
        const ShownBox& box = w.dialogs.boxes.front();
        QCOMPARE(box.text, QStringLiteral("Questions? Please contact Team Kestrune at "
                                          "https://www.kestrune.example/contact"));
        QCOMPARE(box.title, QStringLiteral("Rastrelle"));
        QCOMPARE(box.icon, platform::BoxIcon::None);
        // Nothing is handed to the shell double, so Help only shows its box.
        QVERIFY(w.doubles.shell.opened.isEmpty());
    }

    void filesNamedAtStartAreListed() {
        Window w;
        QTemporaryDir docs;
        QFile(docs.path() + "/a.pdf").open(QIODevice::WriteOnly);
        QDir::setCurrent(docs.path());
        // Two rows hold the same file: one from the relative "a.pdf", resolved against the current
        // directory, and one from the folder after "--"; "-style" adds no row. QTRY_COMPARE keeps
        // polling the event loop, so rows added later still count.
        w.form.addPathsAsDropped(pathsFromArguments({"-style", "a.pdf", "--", docs.path()}));
        QTRY_COMPARE(w.form.ListView1->rowCount(), 2);
        QCOMPARE(w.form.ListView1->rowText(1), docs.path() + platform::separator() + "a.pdf");
        QCOMPARE(w.form.ListView1->rowText(2), docs.path() + platform::separator() + "a.pdf");
    }

    void progressTextShowsAsItIs() {
        Window w;
        // "%" and "%p" are placeholders in a QProgressBar format; both progressText() and the
        // bar's own text() must return them unchanged.
        w.form.setProgressText(QStringLiteral("Processing: 100% done %p.pdf"));
        QCOMPARE(w.form.progressText(), QStringLiteral("Processing: 100% done %p.pdf"));
        QCOMPARE(w.form.findChild<QProgressBar*>("ProgressBar1")->text(),
                 QStringLiteral("Processing: 100% done %p.pdf"));
    }

    void pointerOverButtonsKeepsTheHourglass() {
        Window w;
        // The same event goes to every widget; its position is read relative to whichever widget
        // receives it.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.PushButton1, &move);
        QCOMPARE(w.form.pointer(), PointerKind::Custom);
        QApplication::sendEvent(w.form.Frame1, &move);
        QCOMPARE(w.form.pointer(), PointerKind::Default);
        // Once the hourglass is set, moving over a button or a frame no longer changes the
        // pointer.
        w.form.setPointer(PointerKind::Hourglass);
        QApplication::sendEvent(w.form.PushButton1, &move);
        QApplication::sendEvent(w.form.Frame5, &move);
        QCOMPARE(w.form.pointer(), PointerKind::Hourglass);
    }
};

QTEST_MAIN(TestForm1Options)
#include "tst_form1_options.moc"
