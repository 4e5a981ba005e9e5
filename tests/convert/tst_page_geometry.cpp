// How a page is rendered for a size, a resolution and a turn; the devices' presets; what
// the choices ask of the converter.
#include "DevicePresets.h"
#include "OutputChoices.h"
#include "PageGeometry.h"

#include <QSet>
#include <QTest>

// Registers PageTurn with Qt's meta-type system so it can be a data column in geometry_data and be
// read back with QFETCH; addColumn<PageTurn> needs it to compile.
Q_DECLARE_METATYPE(PageTurn)

class PageGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void presets();
    void converterOptions_data();
    void converterOptions();
    void problems();
};

namespace {
// Page sizes in points, 72 to the inch, so 1728 dots across kLetter render at 1728 * 72 / 612 ≈
// 203.3 dots per inch.
constexpr PagePoints kLetter{612, 792};
constexpr PagePoints kA4{595, 842};
// Wider than tall: the page the automatic-turn rows use.
constexpr PagePoints kLabel6x4{432, 288};
} // namespace

// Each row gives a page in points and the size, resolution and turn chosen, then what is expected:
// whether a quarter turn is made, the dots across and down before turning, the render resolution
// per axis, and the header's resolution. In dots or header, 0 means that value is left unset.
void PageGeometryTest::geometry_data() {
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<int>("width"); // --size
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<PageTurn>("turn");
    QTest::addColumn<bool>("quarter");
    // Rendered (unturned): dots, resolution; the header's resolution (0: the render's).
    QTest::addColumn<int>("dotsAcross");
    QTest::addColumn<int>("dotsDown");
    QTest::addColumn<double>("renderAcross");
    QTest::addColumn<double>("renderDown");
    QTest::addColumn<double>("headerAcross");
    QTest::addColumn<double>("headerDown");
    const auto none = PageTurn::None;
    QTest::newRow("no size: the page's own at 144")
        << kLetter.width << kLetter.height << 0 << 0 << "" << none << false << 0 << 0 << 144.0
        << 144.0 << 0.0 << 0.0;
    QTest::newRow("no size, XxY") << kLetter.width << kLetter.height << 0 << 0 << "204x98" << none
                                  << false << 0 << 0 << 204.0 << 98.0 << 0.0 << 0.0;
    // A quarter turn swaps the two resolutions for the render of the unturned page; the half turn
    // in the last row does not.
    QTest::newRow("no size, XxY turned a quarter: rendered YxX")
        << kLetter.width << kLetter.height << 0 << 0 << "204x98" << PageTurn::Quarter << true
        << 0 << 0 << 98.0 << 204.0 << 0.0 << 0.0;
    // The other side follows the page's shape, rounded: 1728 * 792 / 612 = 2236.2 gives 2236, and
    // for A4 1728 * 842 / 595 = 2445.4 gives 2445.
    QTest::newRow("width of a Letter page")
        << kLetter.width << kLetter.height << 1728 << 0 << "" << none << false << 1728 << 2236
        << 1728 * 72 / 612.0 << 1728 * 72 / 612.0 << 1728 * 72 / 612.0 << 1728 * 72 / 612.0;
    QTest::newRow("width of an A4 page")
        << kA4.width << kA4.height << 1728 << 0 << "" << none << false << 1728 << 2445
        << 1728 * 72 / 595.0 << 1728 * 72 / 595.0 << 1728 * 72 / 595.0 << 1728 * 72 / 595.0;
    // 1734 dots across at 204 dpi scaled by 1728/1734; the header keeps 204 x 196.
    QTest::newRow("fax: Letter at 204x196")
        << kLetter.width << kLetter.height << 1728 << 0 << "204x196" << none << false << 1728
        << 2149 << 204 * 1728 / 1734.0 << 196 * 1728 / 1734.0 << 204.0 << 196.0;
    // With only a height the width is derived: 1000 * 612 / 792 = 772.7, rounded to 773.
    QTest::newRow("height only") << kLetter.width << kLetter.height << 0 << 1000 << "" << none
                                 << false << 773 << 1000 << 1000 * 72 / 792.0
                                 << 1000 * 72 / 792.0 << 1000 * 72 / 792.0 << 1000 * 72 / 792.0;
    // With both sides given the page fits inside: 1000 wide needs 1294 down, within 2000, so the
    // width decides; in the next row 2000 wide would need 2588 down, so the height decides.
    QTest::newRow("fits inside: the width limits")
        << kLetter.width << kLetter.height << 1000 << 2000 << "" << none << false << 1000 << 1294
        << 1000 * 72 / 612.0 << 1000 * 72 / 612.0 << 1000 * 72 / 612.0 << 1000 * 72 / 612.0;
    QTest::newRow("fits inside: the height limits")
        << kLetter.width << kLetter.height << 2000 << 1000 << "" << none << false << 773 << 1000
        << 1000 * 72 / 792.0 << 1000 * 72 / 792.0 << 1000 * 72 / 792.0 << 1000 * 72 / 792.0;
    // At 203 dpi the 6 by 4 inch label is 1218 by 812 dots, given before the quarter turn that
    // makes it fit the portrait 812x1218.
    QTest::newRow("landscape label turned to a portrait size")
        << kLabel6x4.width << kLabel6x4.height << 812 << 1218 << "203" << PageTurn::Auto << true
        << 1218 << 812 << 203.0 << 203.0 << 203.0 << 203.0;
    // Unturned, 1218 by 812 must fit 406x203: the width scale is 406 / 1218 = 1/3, the height
    // scale 203 / 812 = 0.25; the smaller wins, giving 305 by 203 dots rendered at 50.75, while
    // the header keeps 203.
    QTest::newRow("landscape label to a landscape size: not turned")
        << kLabel6x4.width << kLabel6x4.height << 406 << 203 << "203" << PageTurn::Auto << false
        << 305 << 203 << 203 * 0.25 << 203 * 0.25 << 203.0 << 203.0;
    QTest::newRow("portrait page, auto without a size: not turned")
        << kLetter.width << kLetter.height << 0 << 0 << "" << PageTurn::Auto << false << 0 << 0
        << 144.0 << 144.0 << 0.0 << 0.0;
    QTest::newRow("half a turn keeps the axes")
        << kLetter.width << kLetter.height << 0 << 0 << "204x98" << PageTurn::Half << false << 0
        << 0 << 204.0 << 98.0 << 0.0 << 0.0;
}

// Runs pageGeometry once on the row's page and choices; QTEST compares a value with the row's
// column of that name.
void PageGeometryTest::geometry() {
    QFETCH(double, pageWidth);
    QFETCH(double, pageHeight);
    OutputChoices choices;
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, resolution);
    QFETCH(PageTurn, turn);
    choices.width = width;
    choices.height = height;
    choices.resolution = resolution;
    choices.turn = turn;
    const PageGeometry g = pageGeometry({pageWidth, pageHeight}, choices);
    QTEST(g.quarterTurn, "quarter");
    QTEST(g.width, "dotsAcross");
    QTEST(g.height, "dotsDown");
    QFETCH(double, renderAcross);
    QFETCH(double, renderDown);
    QFETCH(double, headerAcross);
    QFETCH(double, headerDown);
    // On failure the actual resolution is printed.
    QVERIFY2(qFuzzyCompare(g.render.across, renderAcross), qPrintable(QString::number(g.render.across)));
    QVERIFY2(qFuzzyCompare(g.render.down, renderDown), qPrintable(QString::number(g.render.down)));
    // qFuzzyCompare fails whenever one side is exactly 0, so an expected 0 is checked with a plain
    // comparison.
    QVERIFY(headerAcross == 0 ? g.header.across == 0 : qFuzzyCompare(g.header.across, headerAcross));
    QVERIFY(headerDown == 0 ? g.header.down == 0 : qFuzzyCompare(g.header.down, headerDown));
}

// Each preset needs a unique name, a label and a source, choices whose device is its own name, no
// problem from choicesProblem, and a lookup by name that finds it.
void PageGeometryTest::presets() {
    QSet<QString> names;
    for (const DevicePreset& preset : devicePresets()) {
        QVERIFY2(!names.contains(preset.name), qPrintable(preset.name));
        names.insert(preset.name);
        QVERIFY(!preset.label.isEmpty() && !preset.source.isEmpty());
        QCOMPARE(preset.choices.device, preset.name);
        QCOMPARE(choicesProblem(preset.choices), QString());
        // Compares addresses: the lookup must point at the very entry the loop visits.
        QCOMPARE(devicePresetNamed(preset.name), &preset);
    }
    for (const char* name : {"fax-fine", "fax-normal", "label-4x6-203", "label-4x6-300",
                             "label-2x1-203", "ega-16", "vga-256"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QVERIFY(!devicePresetNamed(QStringLiteral("list")));
    const OutputChoices& fax = devicePresetNamed(QStringLiteral("fax-fine"))->choices;
    QCOMPARE(fax.width, 1728);
    QCOMPARE(fax.resolution, QStringLiteral("204x196"));
    QVERIFY(fax.oneBit() && fax.dcx);
    // presetOptionsText gives the choices back as command-line options.
    QCOMPARE(presetOptionsText(fax), QStringLiteral("--size 1728 -r 204x196 --mono --dcx"));
    QCOMPARE(presetOptionsText(devicePresetNamed(QStringLiteral("label-4x6-203"))->choices),
             QStringLiteral("--size 812x1218 -r 203 --rotate auto --mono"));
    QCOMPARE(presetOptionsText(devicePresetNamed(QStringLiteral("fax-normal"))->choices),
             QStringLiteral("--size 1728 -r 204x98 --mono --dcx"));
}

// Each row names a change that converterOptions makes to default OutputChoices and the converter
// options then expected, in order; the defaults ask for none.
void PageGeometryTest::converterOptions_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("defaults") << "" << QStringList();
    QTest::newRow("quarter") << "turn90" << QStringList{"-rotate", "90"};
    QTest::newRow("auto, portrait") << "auto" << QStringList{"-rotate", "auto"};
    QTest::newRow("auto to a landscape size")
        << "autoLandscape"
        << QStringList{"-rotate", "auto-landscape", "-canvas", "406x203"};
    QTest::newRow("size with a resolution")
        << "fax" << QStringList{"-mono", "-dpi", "204x196", "-dpi-out", "204x196"};
    QTest::newRow("trim, inverted") << "trimInvert"
                                    << QStringList{"-mono", "-trim", "4", "-invert"};
    QTest::newRow("packed") << "packed" << QStringList{"-colors", "16", "-packed"};
}

// An empty or unknown change keeps the defaults.
void PageGeometryTest::converterOptions() {
    QFETCH(QString, change);
    OutputChoices c;
    if (change == QLatin1String("turn90")) {
        c.turn = PageTurn::Quarter;
    } else if (change == QLatin1String("auto")) {
        c.turn = PageTurn::Auto;
    } else if (change == QLatin1String("autoLandscape")) {
        c.turn = PageTurn::Auto;
        c.width = 406;
        c.height = 203;
    } else if (change == QLatin1String("fax")) {
        c.width = 1728;
        c.resolution = QStringLiteral("204x196");
        c.pixels = PixelMode::Mono;
    } else if (change == QLatin1String("trimInvert")) {
        c.trim = 4;
        c.invert = true;
        c.pixels = PixelMode::Mono;
    } else if (change == QLatin1String("packed")) {
        c.colors = 16;
        c.packed = true;
    }
    QTEST(converterOptionsFor(c), "options");
}

// Checks choicesProblem, where an empty string means no problem: invert alone is refused,
// dithering makes it acceptable, 16 colours refuse it again; packed alone is refused and accepted
// once a colour count is set.
void PageGeometryTest::problems() {
    OutputChoices c;
    c.invert = true;
    QVERIFY(!choicesProblem(c).isEmpty());
    c.pixels = PixelMode::Dither;
    QCOMPARE(choicesProblem(c), QString());
    c.colors = 16; // dithered onto a palette: no longer one bit
    QVERIFY(!choicesProblem(c).isEmpty());
    // Back to defaults so packed is checked alone.
    c = OutputChoices();
    c.packed = true;
    QVERIFY(!choicesProblem(c).isEmpty());
    c.colors = 16;
    QCOMPARE(choicesProblem(c), QString());
}

// Runs the tests without creating any application object.
QTEST_APPLESS_MAIN(PageGeometryTest)
#include "tst_page_geometry.moc"
