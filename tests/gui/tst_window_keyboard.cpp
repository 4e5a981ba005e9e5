// The window by keyboard and through a screen reader: the Tab chain follows the reading
// order, option groups are one stop each, every control has a name, and a run can be
// stopped from the keyboard and from the progress bar.
#include "Environment.h"
#include "FileListView.h"
#include "Form1.h"
#include "PlatformDoubles.h"
#include "ProgressBarWithText.h"
#include "ScriptedDialogs.h"
#include "StartupOps.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The control of `controls` that holds the focus (a control's inner editor counts as it).
QWidget* focusedControl(const QList<QWidget*>& controls) {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (controls.contains(widget))
            return widget;
    return QApplication::focusWidget();
}

QStringList names(const QList<QWidget*>& widgets) {
    QStringList list;
    for (const QWidget* widget : widgets)
        list << (widget ? widget->objectName() : QStringLiteral("(none)"));
    return list;
}

} // namespace

class TestWindowKeyboard : public QObject {
    Q_OBJECT

    QTemporaryDir installation_;

    struct Window {
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form{&dialogs};
        Window() {
            form.Form_Load();
            form.show();
            form.activateWindow();
        }
        // Every control of the window.
        QList<QWidget*> controls() const {
            return {form.PushButton8, form.ListView1,   form.PushButton1, form.PushButton4,
                    form.PushButton5, form.PushButton6, form.Frame1,      form.Option2,
                    form.Option3,     form.Option1,     form.Option4,     form.Frame2,
                    form.Label3,      form.Txt_Pages,   form.Label1,      form.Combo_Resolution,
                    form.Frame3,      form.Check5,      form.Frame5,      form.Option5,
                    form.Frame4,      form.Text1,       form.PushButton7, form.Option6,
                    form.Frame6,      form.Label_Device, form.Combo_Device, form.Label_Kind,
                    form.Combo_Kind,  form.Label_OutputResolution, form.Combo_OutputResolution,
                    form.Label_Threshold, form.Spin_Threshold, form.Check_Dcx,
                    form.PushButton2, form.ProgressBar1};
        }
        // Where the focus goes from the first control on, `count` presses of `key`.
        QList<QWidget*> walk(Qt::Key key, int count) const {
            form.PushButton8->setFocus(Qt::OtherFocusReason);
            QList<QWidget*> visited{focusedControl(controls())};
            for (int i = 0; i < count; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                visited << focusedControl(controls());
            }
            return visited;
        }
    };

private slots:
    void initTestCase() {
        platform::setApplicationFolder(installation_.path());
        setDesktopLocationProvider([this] { return installation_.path(); });
    }

    void tabFollowsTheReadingOrder_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("saveToFolder");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("Ghostscript, into a folder")
            << "Option2" << true << "24-bit colour"
            << QStringList{"PushButton8", "ListView1",    "PushButton1", "PushButton4",
                           "PushButton5", "PushButton6",  "Option2",     "Check5",
                           "Option5",     "Text1",        "PushButton7", "Combo_Device",
                           "Combo_Kind",  "Combo_OutputResolution",      "Check_Dcx",
                           "PushButton2"};
        // The page boxes take part once their frame is enabled; without the output folder
        // box the second group's stop is its selected button, below it; the threshold once
        // the kind is cut at one.
        QTest::newRow("GflAx, beside the originals, black and white")
            << "Option4" << false << "Black and white (1 bit)"
            << QStringList{"PushButton8",      "ListView1",    "PushButton1", "PushButton4",
                           "PushButton5",      "PushButton6",  "Option4",     "Txt_Pages",
                           "Combo_Resolution", "Check5",       "Option6",     "Combo_Device",
                           "Combo_Kind",       "Combo_OutputResolution",      "Spin_Threshold",
                           "Check_Dcx",        "PushButton2"};
    }

    void tabFollowsTheReadingOrder() {
        QFETCH(QString, method);
        QFETCH(bool, saveToFolder);
        QFETCH(QString, kind);
        QFETCH(QStringList, chain);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        w.form.findChild<QRadioButton*>(method)->click();
        (saveToFolder ? w.form.Option5 : w.form.Option6)->click();
        w.form.Combo_Kind->setCurrentText(kind);

        // Tab goes round the chain and back to its start; Shift+Tab goes the other way.
        QStringList forward = chain;
        forward << chain.first();
        QCOMPARE(names(w.walk(Qt::Key_Tab, int(chain.size()))), forward);
        QStringList backward{chain.first()};
        for (qsizetype i = chain.size() - 1; i >= 0; --i)
            backward << chain.at(i);
        QCOMPARE(names(w.walk(Qt::Key_Backtab, int(chain.size()))), backward);

        // The chain is the reading order, less what Tab passes over.
        QStringList order = names(w.form.readingOrder());
        order.removeIf([&](const QString& name) { return !chain.contains(name); });
        QCOMPARE(order, chain);
    }

    // Inside a group the arrow keys move the selection, and the group's Tab stop with it.
    void arrowKeysMoveInsideAGroup() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        w.form.Option2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.form.Option2, Qt::Key_Down);
        QVERIFY(w.form.Option3->isChecked());
        QCOMPARE(QApplication::focusWidget(), w.form.Option3);
        QCOMPARE(w.doubles.settings.values().value(QStringLiteral("Option")), QStringLiteral("2"));
        w.form.PushButton6->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w.form.PushButton6, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.form.Option3);
    }

    // Alt and a letter press a push button; the captions stay as they are, and so does
    // the buttons' look until Alt is held.
    void mnemonicsLeaveTheCaptions() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QCOMPARE(w.form.PushButton8->text(), QStringLiteral("Help"));
        QCOMPARE(w.form.PushButton4->text(), QStringLiteral("Add All PDF File(s) In Folder"));
        QCOMPARE(w.form.PushButton2->text(), QStringLiteral("Start Converting"));
        QCOMPARE(w.form.PushButton7->text(), QStringLiteral("..."));

        QPushButton plain(w.form.PushButton4->text(), w.form.PushButton4->parentWidget());
        plain.setGeometry(w.form.PushButton4->geometry());
        plain.setAutoDefault(false);
        const QImage look = w.form.PushButton4->grab().toImage();
        QCOMPARE(look, plain.grab().toImage());
        QTest::keyPress(&w.form, Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(w.form.PushButton4->grab().toImage() != look); // "I" underlined
        QTest::keyRelease(&w.form, Qt::Key_Alt, Qt::NoModifier);
        QCOMPARE(w.form.PushButton4->grab().toImage(), look);

        QTest::keyClick(&w.form, Qt::Key_H, Qt::AltModifier);
        QTRY_COMPARE(w.dialogs.messageTexts().size(), 1);
        QVERIFY(w.dialogs.messageTexts().first().startsWith(QStringLiteral("Questions?")));
    }

    // Alt and a letter take the focus to each box of the output frame, or press its check
    // box; no two controls share a letter; a label's letter is underlined only while Alt
    // is held.
    void outputFrameMnemonics_data() {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<QString>("control");
        QTest::newRow("Device") << QChar('D') << "Combo_Device";
        QTest::newRow("PCX Kind") << QChar('K') << "Combo_Kind";
        QTest::newRow("Resolution") << QChar('R') << "Combo_OutputResolution";
        QTest::newRow("Threshold") << QChar('T') << "Spin_Threshold";
        QTest::newRow("One DCX file") << QChar('O') << "Check_Dcx";
    }

    void outputFrameMnemonics() {
        QFETCH(QChar, letter);
        QFETCH(QString, control);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        w.form.Combo_Kind->setCurrentText(QStringLiteral("Black and white (1 bit)"));
        QWidget* target = w.form.findChild<QWidget*>(control);
        QVERIFY(target);
        const bool checkBox = target == w.form.Check_Dcx;
        w.form.PushButton8->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&w.form, Qt::Key(letter.unicode()), Qt::AltModifier);
        if (checkBox)
            QTRY_VERIFY(w.form.Check_Dcx->isChecked()); // pressed as by a click
        else
            QCOMPARE(focusedControl(w.controls()), target);

        // Every Alt letter of the window once.
        QStringList letters;
        for (QAbstractButton* button : w.form.findChildren<QAbstractButton*>())
            if (!button->shortcut().isEmpty())
                letters << button->shortcut().toString();
        for (QLabel* label : w.form.findChildren<QLabel*>()) {
            const qsizetype amp = label->text().indexOf(QLatin1Char('&'));
            if (amp >= 0)
                letters << QStringLiteral("Alt+") + label->text().at(amp + 1).toUpper();
        }
        QStringList once = letters;
        once.removeDuplicates();
        QCOMPARE(letters.size(), once.size());
        QVERIFY(letters.contains(QStringLiteral("Alt+") + letter));
    }

    void labelLettersShowWithAlt() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        const QImage look = w.form.Label_Device->grab().toImage();
        QLabel plain(QStringLiteral("Device:"), w.form.Frame6);
        plain.setGeometry(w.form.Label_Device->geometry());
        QCOMPARE(look, plain.grab().toImage());
        QTest::keyPress(&w.form, Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(w.form.Label_Device->grab().toImage() != look);
        QTest::keyRelease(&w.form, Qt::Key_Alt, Qt::NoModifier);
        QCOMPARE(w.form.Label_Device->grab().toImage(), look);
    }

    // What a screen reader announces for each control: a name, never a bare "..." or
    // number; the boxes without captions say what they hold.
    void everyControlHasAnAccessibleName() {
        Window w;
        for (QWidget* control : w.controls()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(accessible, qPrintable(control->objectName()));
            const QString name = accessible->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(name != QLatin1String("..."), qPrintable(control->objectName()));
            bool number = false;
            name.toDouble(&number);
            QVERIFY2(!number, qPrintable(control->objectName() + ": " + name));
        }
        const auto nameOf = [](QWidget* control) {
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        };
        const auto descriptionOf = [](QWidget* control) {
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
        };
        QCOMPARE(nameOf(w.form.ListView1), QStringLiteral("PDF files to convert"));
        QCOMPARE(nameOf(w.form.ProgressBar1), QStringLiteral("Conversion progress"));
        QCOMPARE(nameOf(w.form.Text1), QStringLiteral("Output folder"));
        QCOMPARE(nameOf(w.form.PushButton7), QStringLiteral("Choose the output folder"));
        QCOMPARE(nameOf(w.form.Combo_Resolution), QStringLiteral("Resolution in dots per inch"));
        // The edit field inside the box, where the focus goes, carries the box's name.
        QCOMPARE(nameOf(w.form.Combo_Resolution->lineEdit()),
                 QStringLiteral("Resolution in dots per inch"));
        QVERIFY(!descriptionOf(w.form.Combo_Resolution->lineEdit()).isEmpty());
        QCOMPARE(nameOf(w.form.Txt_Pages), QStringLiteral("Number of pages"));
        // The output frame's boxes: named, and described, their edit fields too.
        const std::pair<QWidget*, QString> outputNames[] = {
            {w.form.Combo_Device, QStringLiteral("Device")},
            {w.form.Combo_Kind, QStringLiteral("PCX kind")},
            {w.form.Spin_Threshold, QStringLiteral("Threshold in percent")},
            {w.form.Combo_OutputResolution, QStringLiteral("Output resolution in dots per inch")},
            {w.form.Combo_OutputResolution->lineEdit(),
             QStringLiteral("Output resolution in dots per inch")},
            {w.form.Check_Dcx, QStringLiteral("One DCX file per document")},
            {w.form.Frame6, QStringLiteral("Output Option")},
            {w.form.Label_Kind, QStringLiteral("PCX Kind:")}};
        for (const auto& [control, name] : outputNames) {
            QCOMPARE(nameOf(control), name);
            if (control != w.form.Frame6 && !qobject_cast<QLabel*>(control))
                QVERIFY2(!descriptionOf(control).isEmpty(), qPrintable(name));
        }
        // Captioned controls are announced by their caption as it stands.
        QCOMPARE(nameOf(w.form.PushButton2), QStringLiteral("Start Converting"));
        QCOMPARE(nameOf(w.form.Option6), QStringLiteral("Save results in folder of original file"));
        for (QWidget* control :
             {static_cast<QWidget*>(w.form.ListView1), static_cast<QWidget*>(w.form.ProgressBar1),
              static_cast<QWidget*>(w.form.Text1), static_cast<QWidget*>(w.form.PushButton7)})
            QVERIFY2(!descriptionOf(control).isEmpty(), qPrintable(control->objectName()));
    }

    // "Stop converting" on the bar's context menu, named by the bar's tooltip, and Esc:
    // one action, usable only while a run is under way.
    void stopIsOfferedOnTheBar() {
        Window w;
        QAction* stop = w.form.stopConvertingAction();
        QCOMPARE(w.form.ProgressBar1->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(w.form.ProgressBar1->actions(), QList<QAction*>{stop});
        QCOMPARE(stop->text(), QStringLiteral("Stop converting"));
        QCOMPARE(stop->shortcut(), QKeySequence(Qt::Key_Escape));
        QVERIFY(w.form.ProgressBar1->toolTip().contains(QStringLiteral("\"Stop converting\"")));
        QVERIFY(w.form.ProgressBar1->toolTip().contains(QStringLiteral("Esc")));
        QVERIFY(!stop->isEnabled());
        // The bar itself looks as before.
        QCOMPARE(w.form.progressText(), QStringLiteral("Progress Bar"));
    }
};

QTEST_MAIN(TestWindowKeyboard)
#include "tst_window_keyboard.moc"
