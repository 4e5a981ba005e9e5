// The window's output frame: each control stores its setting and is restored from it, a
// device's preset sets the controls and a change makes it "Custom", the choices are those
// the command line makes of the same options, and stored values the window does not know
// give the defaults without a word.
#include "CommandLineOptions.h"
#include "DevicePresets.h"
#include "Environment.h"
#include "Form1.h"
#include "PlatformDoubles.h"
#include "ScriptedDialogs.h"
#include "StartupOps.h"
#include "WindowChoices.h"

#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using testsupport::choose;
using testsupport::chooseAll;
using testsupport::shownIn;

namespace {

// What `rastrelle --convert OPTIONS x.pdf` makes of each page.
OutputChoices commandLineChoices(const QStringList& options) {
    // Puts "--convert" before the options and a source name after them, as a user would type them.
    // "x.pdf" is only parsed and never opened, so no such file has to exist.
    const ParsedCommandLine parsed = parseCommandLine(
        QStringList{QStringLiteral("--convert")} + options + QStringList{QStringLiteral("x.pdf")});
    // Only the output part of the parsed command line is returned, so a comparison with the
    // window's outputChoices() leaves out every other option the command line sets.
    return parsed.options.output;
}

// Turns a preset's name, as stored under "Device" and given to --device, into the text its entry
// shows in Combo_Device. The tests choose presets by that text and expect the name back in the
// settings.
QString labelOf(const QString& preset) {
    return devicePresetNamed(preset)->label;
}

} // namespace

// Drives the output controls of Form1, with ScriptedDialogs recording boxes instead of showing
// them. An empty dialogs.boxes at the end of a test means the window showed no box at all.
class TestWindowOutput : public QObject {
    Q_OBJECT

    QTemporaryDir installation_;

    // Holds what one window needs. Members are built in declaration order, so doubles and dialogs
    // exist before form takes &dialogs, and they are destroyed after it. The constructor runs
    // Form_Load, as on the program's start.
    struct Window {
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form{&dialogs};
        Window() { form.Form_Load(); }
        // Reads a setting as the window last stored it. QMap::value gives an empty string for a
        // name that was never stored.
        QString stored(const QString& name) const { return doubles.settings.values().value(name); }
    };

private slots:
    // Points the application folder and the desktop at one temporary folder, which lives as long
    // as the test object and so serves every test below.
    void initTestCase() {
        platform::setApplicationFolder(installation_.path());
        setDesktopLocationProvider([this] { return installation_.path(); });
    }

    // Each row names a control, a value chosen in it, the setting it goes to and the text stored.
    // In "device" the combo shows a label while the setting holds the preset's name. "no
    // threshold" checks that 0 is stored as a value of its own.
    void eachControlStoresItsSettingAndIsRestored_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("stored");
        QTest::newRow("device") << "Combo_Device" << labelOf("label-4x6-203") << "Device"
                                << "label-4x6-203";
        QTest::newRow("kind") << "Combo_Kind"
                              << "16 colours"
                              << "PCX Kind"
                              << "16";
        QTest::newRow("threshold") << "Spin_Threshold"
                                   << "35"
                                   << "Threshold"
                                   << "35";
        QTest::newRow("no threshold") << "Spin_Threshold"
                                      << "0"
                                      << "Threshold"
                                      << "0";
        QTest::newRow("resolution") << "Combo_OutputResolution"
                                    << "300"
                                    << "Resolution"
                                    << "300";
        // Combo_Resolution and Combo_OutputResolution share the one "Resolution" setting, so these
        // two rows store into the same name.
        QTest::newRow("the GflAx box's resolution") << "Combo_Resolution"
                                                    << "204x196"
                                                    << "Resolution"
                                                    << "204x196";
        QTest::newRow("DCX") << "Check_Dcx"
                             << "1"
                             << "DCX"
                             << "1";
    }

    // Chooses a value in one window, checks what was stored, then opens a second window and checks
    // that it shows the same value.
    void eachControlStoresItsSettingAndIsRestored() {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, setting);
        QFETCH(QString, stored);
        // One settings store serves both windows. The form in the inner block is destroyed at its
        // closing brace, and only then does the second form load what the first one stored.
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        {
            Form1 form(&dialogs);
            form.Form_Load();
            choose(form, control, value);
            // Checked while the first form still exists, so the setting must be written on the
            // change itself, not when the window closes.
            QCOMPARE(doubles.settings.values().value(setting), stored);
        }
        Form1 restarted(&dialogs);
        restarted.Form_Load();
        // shownIn reads a check box as "0" or "1", as the DCX row shows.
        QCOMPARE(shownIn(restarted, control), value);
        // One resolution, in both boxes.
        QCOMPARE(restarted.Combo_OutputResolution->currentText(),
                 restarted.Combo_Resolution->currentText());
        // No box may appear, either while choosing or while restoring.
        QVERIFY(dialogs.boxes.empty());
    }

    // Choosing a preset sets the controls as the command line's --device sets the
    // options, and the whole choice is that of --device NAME.
    void aPresetSetsTheControls_data() {
        QTest::addColumn<QString>("preset");
        // One row per entry devicePresets() returns, each named after its preset.
        for (const DevicePreset& preset : devicePresets())
            QTest::newRow(qPrintable(preset.name)) << preset.name;
    }

    void aPresetSetsTheControls() {
        QFETCH(QString, preset);
        // The preset's own choices, taken from the preset table, give the expected control states
        // below.
        const OutputChoices& choices = devicePresetNamed(preset)->choices;
        Window w;
        choose(w.form, QStringLiteral("Combo_Device"), labelOf(preset));

        // The window's whole choice after picking the preset must equal what --device NAME gives
        // on the command line.
        QCOMPARE(w.form.outputChoices(), commandLineChoices({QStringLiteral("--device"), preset}));
        QCOMPARE(w.stored(QStringLiteral("Device")), preset);
        // A preset with an empty resolution leaves the window's default, 144, in both boxes. Only
        // a preset with a resolution of its own is expected to store it.
        const QString resolution =
            choices.resolution.isEmpty() ? QStringLiteral("144") : choices.resolution;
        QCOMPARE(w.form.Combo_OutputResolution->currentText(), resolution);
        QCOMPARE(w.form.Combo_Resolution->currentText(), resolution);
        if (!choices.resolution.isEmpty())
            QCOMPARE(w.stored(QStringLiteral("Resolution")), resolution);
        QCOMPARE(w.form.Check_Dcx->isChecked(), choices.dcx);
        // The threshold box is enabled only when the preset's pixels are PixelMode::Mono.
        QCOMPARE(w.form.Spin_Threshold->isEnabled(), choices.pixels == PixelMode::Mono);
        // Setting the other controls from the preset must not count as a user's change, which
        // would turn the choice into "Custom".
        QCOMPARE(w.form.Combo_Device->currentText(), labelOf(preset)); // still the preset
    }

    // A device stored without the values it sets (by hand, say) shows its preset whole.
    void aStoredDeviceAloneIsItsPreset() {
        PlatformDoubles doubles;
        // The setting is written before the form exists, so Form_Load finds "fax-fine" alone,
        // without any of the values that preset sets.
        doubles.settings.values()[QStringLiteral("Device")] = QStringLiteral("fax-fine");
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        QCOMPARE(form.Combo_Device->currentText(), labelOf(QStringLiteral("fax-fine")));
        // The whole preset is applied, exactly as --device fax-fine would apply it.
        QCOMPARE(form.outputChoices(),
                 commandLineChoices({QStringLiteral("--device"), QStringLiteral("fax-fine")}));
        QVERIFY(dialogs.boxes.empty());
    }

    // A change below the device choice makes it "Custom": what the controls show, without
    // the preset's size and turn.
    void aChangeMakesThePresetCustom_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("sameOptions");
        // fax-fine as these rows spell it out: 204x196, black and white, DCX. Each row changes one
        // control and lists the options that give the same choice. The kind row swaps --mono for
        // --colors 256, the resolution rows swap -r, the DCX row drops --dcx, and the threshold
        // row adds --threshold 40.
        const QStringList fax{"-r", "204x196", "--mono", "--dcx"};
        QTest::newRow("kind") << "Combo_Kind"
                              << "256 colours"
                              << QStringList{"-r", "204x196", "--colors", "256", "--dcx"};
        QTest::newRow("threshold") << "Spin_Threshold"
                                   << "40" << fax + QStringList{"--threshold", "40"};
        QTest::newRow("resolution") << "Combo_OutputResolution"
                                    << "300" << QStringList{"-r", "300", "--mono", "--dcx"};
        QTest::newRow("GflAx resolution") << "Combo_Resolution"
                                          << "203" << QStringList{"-r", "203", "--mono", "--dcx"};
        QTest::newRow("DCX") << "Check_Dcx"
                             << "0" << QStringList{"-r", "204x196", "--mono"};
    }

    void aChangeMakesThePresetCustom() {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QStringList, sameOptions);
        Window w;
        // The preset is chosen first and one control is changed after it.
        choose(w.form, QStringLiteral("Combo_Device"), labelOf(QStringLiteral("fax-fine")));
        choose(w.form, control, value);

        // Both the combo and the stored "Device" setting become "Custom", so a restart also shows
        // the custom choice.
        QCOMPARE(w.form.Combo_Device->currentText(), QStringLiteral("Custom"));
        QCOMPARE(w.stored(QStringLiteral("Device")), QStringLiteral("Custom"));
        // The choice is then exactly what the controls show, as the sameOptions of each row spell
        // out.
        QCOMPARE(w.form.outputChoices(), commandLineChoices(sameOptions));
    }

    // The window's choices are the command line's for the same options, struct for struct.
    void theCommandLinesChoices_data() {
        // steps are "Control=value" strings that chooseAll applies in order. options are what the
        // same choice takes on the command line.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("options");
        // Untouched controls match a command line with no output options at all.
        QTest::newRow("untouched") << QStringList() << QStringList();
        QTest::newRow("16 colours")
            << QStringList{"Combo_Kind=16 colours"} << QStringList{"--colors", "16"};
        QTest::newRow("256 colours, DCX") << QStringList{"Combo_Kind=256 colours", "Check_Dcx=1"}
                                          << QStringList{"--colors", "256", "--dcx"};
        QTest::newRow("grey at 300")
            << QStringList{"Combo_Kind=8-bit grey", "Combo_OutputResolution=300"}
            << QStringList{"--gray", "-r", "300"};
        QTest::newRow("black and white at 40%")
            << QStringList{"Combo_Kind=Black and white (1 bit)", "Spin_Threshold=40"}
            << QStringList{"--mono", "--threshold", "40"};
        // 50% is the converter's default threshold, so black and white with the threshold
        // untouched needs no --threshold.
        QTest::newRow("black and white at the converter's 50%")
            << QStringList{"Combo_Kind=Black and white (1 bit)"} << QStringList{"--mono"};
        // A threshold set while black and white was chosen is dropped once dithering is chosen, so
        // the choice equals plain --dither.
        QTest::newRow("a threshold left from black and white")
            << QStringList{"Combo_Kind=Black and white (1 bit)", "Spin_Threshold=40",
                           "Combo_Kind=Black and white dithered"}
            << QStringList{"--dither"};
        QTest::newRow("dithered fax") << QStringList{"Combo_Kind=Black and white dithered",
                                                     "Combo_Resolution=204x98", "Check_Dcx=1"}
                                      << QStringList{"--dither", "-r", "204x98", "--dcx"};
        // Choosing 144 is the same as giving no -r, so 144 counts as the default resolution.
        QTest::newRow("144 is the program's own")
            << QStringList{"Combo_OutputResolution=144"} << QStringList();
    }

    void theCommandLinesChoices() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, options);
        Window w;
        chooseAll(w.form, steps);
        QCOMPARE(w.form.outputChoices(), commandLineChoices(options));
        // The converter options the window derives from its choice and its DCX flag must also
        // match those the command line derives, not only the choice struct.
        QCOMPARE(w.form.converterOptions(), converterOptionsFor(commandLineChoices(options)));
        QCOMPARE(w.form.dcxSelected(), commandLineChoices(options).dcx);
    }

    // Values stored by hand that the window does not know: the control shows its default,
    // the run makes the program's own files, no box appears.
    void unknownStoredValuesGiveTheDefaults_data() {
        // Each row stores one value the window cannot use. It names the control that value belongs
        // to and the default shown instead: "Custom" for an unknown device, 24-bit colour,
        // threshold 50, resolution 144 and an unchecked DCX box.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shows");
        QTest::newRow("device") << "Device"
                                << "printer-9000"
                                << "Combo_Device"
                                << "Custom";
        QTest::newRow("kind") << "PCX Kind"
                              << "cmyk"
                              << "Combo_Kind"
                              << "24-bit colour";
        // The threshold runs from 0 to 100, with 0 kept as a value of its own in the first table,
        // so 101 and -1 lie just outside the range.
        QTest::newRow("threshold above 100") << "Threshold"
                                             << "101"
                                             << "Spin_Threshold"
                                             << "50";
        QTest::newRow("threshold below 0") << "Threshold"
                                           << "-1"
                                           << "Spin_Threshold"
                                           << "50";
        QTest::newRow("threshold in words") << "Threshold"
                                            << "half"
                                            << "Spin_Threshold"
                                            << "50";
        QTest::newRow("resolution 0") << "Resolution"
                                      << "0"
                                      << "Combo_OutputResolution"
                                      << "144";
        // A stored resolution that cannot be used falls back in whichever box is checked, since
        // both boxes show the same setting.
        QTest::newRow("resolution 99999") << "Resolution"
                                          << "99999"
                                          << "Combo_Resolution"
                                          << "144";
        // A resolution with a zero part, like 204x0, is refused just as a plain 0 is.
        QTest::newRow("resolution 204x0") << "Resolution"
                                          << "204x0"
                                          << "Combo_OutputResolution"
                                          << "144";
        QTest::newRow("resolution in words") << "Resolution"
                                             << "fine"
                                             << "Combo_OutputResolution"
                                             << "144";
        QTest::newRow("DCX") << "DCX"
                             << "yes"
                             << "Check_Dcx"
                             << "0";
    }

    void unknownStoredValuesGiveTheDefaults() {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QString, control);
        QFETCH(QString, shows);
        PlatformDoubles doubles;
        doubles.settings.values()[setting] = value;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        QCOMPARE(shownIn(form, control), shows);
        // A default-constructed OutputChoices holds all the defaults, so one bad stored value must
        // change no other choice either.
        QCOMPARE(form.outputChoices(), OutputChoices());
        QVERIFY(dialogs.boxes.empty());
    }

    // What is typed in one resolution box shows in the other; what is left half typed goes
    // back to the last resolution when a run starts.
    void theTwoResolutionBoxesNeverDisagree() {
        Window w;
        choose(w.form, QStringLiteral("Combo_Resolution"), QStringLiteral("288"));
        QCOMPARE(w.form.Combo_OutputResolution->currentText(), QStringLiteral("288"));
        // "204x" is half typed. The other box mirrors the text as it stands, while the setting
        // gets "204", the part before the trailing x.
        choose(w.form, QStringLiteral("Combo_OutputResolution"), QStringLiteral("204x"));
        QCOMPARE(w.form.Combo_Resolution->currentText(), QStringLiteral("204x"));
        QCOMPARE(w.stored(QStringLiteral("Resolution")), QStringLiteral("204"));
        // "0" is no resolution, so outputChoices() keeps the last usable one, 204.
        choose(w.form, QStringLiteral("Combo_OutputResolution"), QStringLiteral("0"));
        QCOMPARE(w.form.outputChoices().resolution, QStringLiteral("204"));
        // Letters, a second "x", a fifth digit cannot be typed.
        choose(w.form, QStringLiteral("Combo_Resolution"), QStringLiteral("3a0x1x2"));
        QCOMPARE(w.form.Combo_Resolution->currentText(), QStringLiteral("30x12"));
        // Leaves "0" in the output box, so that starting a run has to bring back the last
        // resolution.
        choose(w.form, QStringLiteral("Combo_OutputResolution"), QStringLiteral("0"));

        // With an empty list the run stops at the "No files added." message, yet both boxes must
        // already show 30x12 again.
        w.form.PushButton2->click(); // an empty list: "No files added."
        QCOMPARE(w.dialogs.messageTexts(), QStringList{QStringLiteral("No files added.")});
        QCOMPARE(w.form.Combo_Resolution->currentText(), QStringLiteral("30x12"));
        QCOMPARE(w.form.Combo_OutputResolution->currentText(), QStringLiteral("30x12"));
    }
};

QTEST_MAIN(TestWindowOutput)
#include "tst_window_output.moc"
