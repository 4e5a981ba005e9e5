// The main window's load sequence: first start, restored settings, failing steps.
#include "ApplicationTitle.h"
#include "Environment.h"
#include "FileListView.h"
#include "Form1.h"
#include "Frame.h"
#include "PlatformDoubles.h"
#include "ProgressBarWithText.h"
#include "ScriptedDialogs.h"
#include "Separator.h"
#include "StartupOps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using StoredSettings = QMap<QString, QString>;

// Every test loads a fresh Form1 against a new PlatformDoubles and ScriptedDialogs; the settings
// double's map is filled before Form_Load with the settings to restore and read afterwards to see
// what the load wrote back.
class TestForm1Load : public QObject {
    Q_OBJECT

private:
    QTemporaryDir installation_;
    // The expected default output folder, before the separator the form appends to it.
    QString desktop_;

private slots:
    void initTestCase() {
        platform::setApplicationFolder(installation_.path());
        desktop_ = installation_.path() + platform::separator() + QStringLiteral("Desktop");
        // Sets the desktop lookup for every test; unknownDesktopReportsStep188 swaps it briefly
        // and sets this one back.
        setDesktopLocationProvider([this] { return desktop_; });
    }

    // With an empty settings map, checks the defaults Form_Load shows and which of them it writes
    // back.
    void firstStart() {
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();

        QVERIFY(dialogs.boxes.empty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Rastrelle"));
        QCOMPARE(platform::applicationTitle(), QStringLiteral("Rastrelle"));
        QVERIFY(form.Option2->isChecked());
        // Frame2 is enabled only when Option4 is chosen, as the gflax row of storedSettings shows.
        QVERIFY(!form.Frame2->isEnabled());
        // 144 is the default among the five listed resolutions.
        QCOMPARE(form.Combo_Resolution->currentText(), QStringLiteral("144"));
        QCOMPARE(form.Combo_Resolution->count(), 5);
        QCOMPARE(form.Txt_Pages->text(), QStringLiteral("1"));
        QVERIFY(!form.Check5->isChecked());
        QCOMPARE(form.Text1->text(), desktop_ + platform::separator());
        QVERIFY(form.Option5->isChecked());
        QVERIFY(form.Frame4->isEnabled());
        // The text handlers ran while the boxes were restored.
        QCOMPARE(doubles.settings.values().value(QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(doubles.settings.values().value(QStringLiteral("Output Folder")),
                 desktop_ + platform::separator());
        // The chosen method is not written on a first start, unlike Pages and Output Folder.
        QVERIFY(!doubles.settings.values().contains(QStringLiteral("Option")));
        // The output frame at the program's own output, nothing of it stored.
        QCOMPARE(form.Combo_Device->currentText(), QStringLiteral("Custom"));
        QCOMPARE(form.Combo_Kind->currentText(), QStringLiteral("24-bit colour"));
        QCOMPARE(form.Spin_Threshold->value(), 50);
        QVERIFY(!form.Spin_Threshold->isEnabled());
        QCOMPARE(form.Combo_OutputResolution->currentText(), QStringLiteral("144"));
        QVERIFY(!form.Check_Dcx->isChecked());
        // The output frame's choices equal a default-constructed OutputChoices.
        QCOMPARE(form.outputChoices(), OutputChoices());
        for (const char* name : {"Device", "PCX Kind", "Threshold", "DCX", "Resolution"})
            QVERIFY2(!doubles.settings.values().contains(QLatin1String(name)), name);
        QCOMPARE(form.ListView1->headerItem()->text(0), QStringLiteral("PDF File(s)"));
        QCOMPARE(form.ProgressBar1->barText(), QStringLiteral("Progress Bar"));
        // The width is checked after the window is shown and exposed, when the viewport has its
        // real size.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.ListView1->columnWidth(0), form.ListView1->viewport()->width());
    }

    // The first-page choice is read as a whole number with halves going to the even
    // neighbour; what is no 0 or 1 after that is refused at step 186.
    void storedFirstPageChoiceRoundsHalvesToEven_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("refused");
        QTest::newRow("0.5 reads as 0") << "0.5" << false << false;
        QTest::newRow("-0.5 reads as 0") << "-0.5" << false << false;
        QTest::newRow("0.51 reads as 1") << "0.51" << true << false;
        // 1.5 goes to the even 2, which is neither 0 nor 1 and so is refused.
        QTest::newRow("1.5 reads as 2") << "1.5" << false << true;
        // Surrounding spaces do not stop the read.
        QTest::newRow("spaced 1") << " 1 " << true << false;
        // 32767.5 rounds to the even 32768, which the row expects to be refused as an overflow
        // rather than read.
        QTest::newRow("32767.5 overflows") << "32767.5" << false << true;
    }

    void storedFirstPageChoiceRoundsHalvesToEven() {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        QFETCH(bool, refused);
        PlatformDoubles doubles;
        // Only Check5 is stored; every other setting keeps its default.
        doubles.settings.values()[QStringLiteral("Check5")] = stored;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        QCOMPARE(form.Check5->isChecked(), checked);
        const QStringList errors = dialogs.errorTexts();
        // A refusal shows exactly one error box and leaves the box unchecked.
        QCOMPARE(errors.size(), refused ? 1 : 0);
        if (refused)
            QVERIFY(errors.first().contains(QStringLiteral("at line 186")));
    }

    void storedSettings_data() {
        QTest::addColumn<StoredSettings>("stored");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("gflaxFrame");
        // optionAfter is the stored Option value after the load; an empty string means no Option
        // key, since value() gives an empty QString for a missing key.
        QTest::addColumn<QString>("optionAfter");
        QTest::addColumn<bool>("acrobatEnabled");
        QTest::addColumn<bool>("toFolder");

        using Map = StoredSettings;
        QTest::newRow("gflax") << Map{{"Option", "4"}} << "Option4" << true << "4" << true << true;
        // Method 3 together with first-page-only falls back to Option2, rewrites the stored Option
        // to 1 and disables Option1.
        QTest::newRow("acrobat with first page only")
            << Map{{"Option", "3"}, {"Check5", "1"}} << "Option2" << false << "1" << false << true;
        // An unknown method number selects Option2, but the stored 9 is left as it is.
        QTest::newRow("unknown method")
            << Map{{"Option", "9"}} << "Option2" << false << "9" << true << true;
        // The stored number is not the radio's number: Option 2 selects Option3.
        QTest::newRow("black/white")
            << Map{{"Option", "2"}} << "Option3" << false << "2" << true << true;
        // Option6 chosen over Option5 disables Frame4 and writes nothing under Option.
        QTest::newRow("beside the sources") << Map{{"Option5", "False"}, {"Option6", "True"}}
                                            << "Option2" << false << "" << true << false;
    }

    void storedSettings() {
        QFETCH(StoredSettings, stored);
        QFETCH(QString, selected);
        QFETCH(bool, gflaxFrame);
        QFETCH(QString, optionAfter);
        QFETCH(bool, acrobatEnabled);
        QFETCH(bool, toFolder);

        PlatformDoubles doubles;
        doubles.settings.values() = stored;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();

        QVERIFY(dialogs.boxes.empty());
        QVERIFY(form.findChild<QRadioButton*>(selected)->isChecked());
        QCOMPARE(form.Frame2->isEnabled(), gflaxFrame);
        // Label1 is black only while Frame2 is enabled, and Label3 always takes Label1's colour.
        const QColor labelColour = form.Label1->palette().color(QPalette::WindowText);
        QCOMPARE(labelColour == QColor(Qt::black), gflaxFrame);
        QCOMPARE(form.Label3->palette().color(QPalette::WindowText), labelColour);
        QCOMPARE(doubles.settings.values().value(QStringLiteral("Option")), optionAfter);
        QCOMPARE(form.Option1->isEnabled(), acrobatEnabled);
        QCOMPARE(form.Option5->isChecked(), toFolder);
        QCOMPARE(form.Option6->isChecked(), !toFolder);
        QCOMPARE(form.Frame4->isEnabled(), toFolder);
        // The stored choices keep their text form, False and True.
        if (!toFolder) {
            QCOMPARE(doubles.settings.values().value(QStringLiteral("Option5")),
                     QStringLiteral("False"));
            QCOMPARE(doubles.settings.values().value(QStringLiteral("Option6")),
                     QStringLiteral("True"));
        }
    }

    // A stored resolution that is not one of the five entries is shown as the current text without
    // being added to the list.
    void storedResolutionOutsideTheList() {
        PlatformDoubles doubles;
        doubles.settings.values()[QStringLiteral("Resolution")] = QStringLiteral("600");
        // A stored but empty output folder stays empty instead of taking the desktop default that
        // a missing key gets.
        doubles.settings.values()[QStringLiteral("Output Folder")] = QString();
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        QCOMPARE(form.Combo_Resolution->currentText(), QStringLiteral("600"));
        QCOMPARE(form.Combo_Resolution->count(), 5);
        QCOMPARE(form.Text1->text(), QString()); // an emptied box stays empty
    }

    // Check5 holding text that is no number makes step 186 fail; the load reports it once and goes
    // on, so the later Option6 setting still takes effect.
    void corruptSettingShowsOneBoxAndLaterStepsRun() {
        PlatformDoubles doubles;
        doubles.settings.values()[QStringLiteral("Check5")] = QStringLiteral("abc");
        doubles.settings.values()[QStringLiteral("Option6")] = QStringLiteral("True");
        doubles.settings.values()[QStringLiteral("Option5")] = QStringLiteral("False");
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();

        const QStringList errors = dialogs.errorTexts();
        QCOMPARE(errors.size(), 1);
        // The whole message is compared, line breaks included, so any change to its wording or
        // separators fails here.
        QCOMPARE(
            errors.first(),
            QStringLiteral("Type mismatch\r\nin Rastrelle2021/08/31.Form1.Form_Load at line 186"
                           "\r\rPlease email screenshot of this message to "
                           "support@kestrune.example"));
        QCOMPARE(dialogs.boxes.front().icon, platform::BoxIcon::Warning);
        QVERIFY(form.Option6->isChecked()); // steps after 186 still ran
        QVERIFY(!form.Frame4->isEnabled());
    }

    void unknownDesktopReportsStep188() {
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        setDesktopLocationProvider([] { return QString(); });
        Form1 form(&dialogs);
        form.Form_Load();
        // Restored right after loading so later tests see the desktop path again.
        setDesktopLocationProvider([this] { return desktop_; });

        const QStringList errors = dialogs.errorTexts();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QStringLiteral("at line 188")));
        // An empty desktop path leaves the output box empty and reports step 188 once.
        QCOMPARE(form.Text1->text(), QString());
    }

    void homePageOnlyOnTheSeventhDraw_data() {
        QTest::addColumn<double>("draw");
        QTest::addColumn<bool>("opens");
        // Only the draw named n = 7 opens the home page; 0.059 and 0.07 lie just either side of
        // it.
        QTest::newRow("n = 7") << 0.06 << true;
        QTest::newRow("n = 6") << 0.059 << false;
        QTest::newRow("n = 8") << 0.07 << false;
    }

    void homePageOnlyOnTheSeventhDraw() {
        QFETCH(double, draw);
        QFETCH(bool, opens);
        PlatformDoubles doubles;
        // FixedRandom returns the given draw and counts how often it is seeded; one load must seed
        // exactly once.
        FixedRandom random(draw);
        platform::setRandomSource(&random);
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        QCOMPARE(random.seeds, 1);
        // Opening the home page shows up as an entry in the shell double's opened list.
        QCOMPARE(!doubles.shell.opened.isEmpty(), opens);
    }

    // A skin file at x/o.cjs under the application folder is read as a style sheet; without it the
    // form has no style sheet and a white window background.
    void skinFileColoursTheBackgrounds() {
        PlatformDoubles doubles;
        QDir(installation_.path()).mkpath(QStringLiteral("x"));
        QFile skin(installation_.path() + platform::separator() + QStringLiteral("x") +
                   platform::separator() + QStringLiteral("o.cjs"));
        QVERIFY(skin.open(QIODevice::WriteOnly));
        skin.write("QPushButton { font-weight: bold; }");
        skin.close();
        ScriptedDialogs dialogs;
        Form1 skinned(&dialogs);
        skinned.Form_Load();
        QVERIFY(skinned.styleSheet().contains(QStringLiteral("font-weight: bold")));
        // Removed before the second form loads, so that form shows the look without a skin.
        QVERIFY(skin.remove());

        Form1 plain(&dialogs);
        plain.Form_Load();
        QVERIFY(plain.styleSheet().isEmpty());
        QCOMPARE(plain.palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(dialogs.boxes.empty());
    }

    void controlsStandWhereTheLayoutPutsThem() {
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        // The layout's 536 x 637, with the output frame below the save options.
        QCOMPARE(form.size(), QSize(536, 716));
        // The list spans 8 to 528 across the 536-wide window, leaving 8 on each side.
        QCOMPARE(form.ListView1->geometry(), QRect(8, 42, 520, 105));
        QCOMPARE(form.PushButton4->geometry(), QRect(272, 153, 256, 27));
        QCOMPARE(form.Combo_Resolution->geometry(), QRect(296, 16, 73, 23));
        QCOMPARE(form.PushButton7->geometry(), QRect(400, 20, 40, 23));
        // Frame6 ends at 638 (563 + 75); PushButton2 starts 9 below it, ProgressBar1 starts 8
        // below PushButton2's end at 674, and the bar ends at 709, 7 short of the window's 716.
        QCOMPARE(form.Frame6->geometry(), QRect(8, 563, 520, 75));
        QCOMPARE(form.PushButton2->geometry(), QRect(8, 647, 520, 27));
        QCOMPARE(form.ProgressBar1->geometry(), QRect(8, 682, 520, 27));
        QCOMPARE(form.Option1->text(),
                 QStringLiteral("Adobe Acrobat Pro Method (You must have Acrobat Pro installed)"));
        // Child geometries are relative to the parent, so PushButton7's 400, 20 is measured inside
        // Frame4, and Frame2 lies within Frame1.
        QCOMPARE(form.PushButton7->parentWidget(), form.Frame4);
        QCOMPARE(form.Frame2->parentWidget(), form.Frame1);
    }

    // No two controls overlap; every control of a frame stands inside the frame's border
    // and clear of its caption; every caption has room for its whole text.
    void framesHoldTheirControlsWhole() {
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QList<Frame*> frames = form.findChildren<Frame*>();
        // Six frames in all, found at every depth, so Frame2 inside Frame1 is counted too.
        QCOMPARE(frames.size(), 6);
        QList<const QWidget*> containers{&form};
        for (const Frame* frame : frames)
            containers << frame;
        // Overlap is checked pairwise among direct children only, so controls in different frames,
        // whose coordinates belong to different parents, are never compared.
        for (const QWidget* container : containers) {
            const QList<QWidget*> controls =
                container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < controls.size(); ++i)
                for (int j = i + 1; j < controls.size(); ++j)
                    QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                             qPrintable(controls[i]->objectName() + " and " +
                                        controls[j]->objectName()));
        }
        for (const Frame* frame : frames) {
            // Shrunk by 2 on every side, so each control must stay 2 pixels clear of the border
            // line.
            const QRect inside = frame->borderRect().adjusted(2, 2, -2, -2);
            for (const QWidget* control :
                 frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QString where = frame->objectName() + '/' + control->objectName();
                QVERIFY2(inside.contains(control->geometry()), qPrintable(where));
                QVERIFY2(!frame->captionRect().intersects(control->geometry()), qPrintable(where));
            }
            // The caption area must be at least as wide as the frame title's advance in the
            // frame's font.
            QVERIFY2(frame->captionRect().width() >=
                         frame->fontMetrics().horizontalAdvance(frame->title()),
                     qPrintable(frame->objectName()));
        }
        for (const QWidget* caption : std::initializer_list<const QWidget*>{
                 form.Option1, form.Option2, form.Option3, form.Option4, form.Option5, form.Option6,
                 form.Check5, form.Label1, form.Label3, form.PushButton4, form.PushButton6,
                 form.Label_Device, form.Label_Kind, form.Label_Threshold,
                 form.Label_OutputResolution, form.Combo_Device, form.Combo_Kind,
                 form.Spin_Threshold, form.Combo_OutputResolution, form.Check_Dcx}) {
            // A control narrower than its size hint would cut off its text, so each listed control
            // must be at least as wide as its hint.
            QVERIFY2(caption->sizeHint().width() <= caption->width(),
                     qPrintable(caption->objectName()));
        }
    }
};

// QTEST_MAIN supplies main(); the .moc include follows because the QObject class is declared in
// this source file.
QTEST_MAIN(TestForm1Load)
#include "tst_form1_load.moc"
