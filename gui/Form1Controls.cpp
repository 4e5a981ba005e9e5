// Builds the main window's controls at their fixed places. Positions are given in twips
// (15 twips = 1 pixel at 96 dots per inch), relative to each control's container.
#include "FileListView.h"
#include "Form1.h"
#include "Frame.h"
#include "DevicePresets.h"
#include "NamedComboBox.h"
#include "OutputControls.h"
#include "PcxKinds.h"
#include "ProgressBarWithText.h"
#include "RunTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Converts twips to whole pixels at 15 twips per pixel, rounding to the nearest: 405 twips gives
// 27 pixels, and 225 gives 15.
int px(int twips) {
    return qRound(twips / 15.0);
}

// Gives the control the name that style sheet selectors and lookups by name use, and places it in
// twips relative to its parent.
template <typename Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(px(left), px(top), px(width), px(height));
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height) {
    auto* widget = place(new QPushButton(caption, parent), name, left, top, width, height);
    widget->setAutoDefault(false);
    return widget;
}

// Uses Frame rather than a plain QGroupBox, so the border runs through the middle of the caption
// and the child positions below fit inside it.
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height) {
    return place(new Frame(caption, parent), name, left, top, width, height);
}

QRadioButton* option(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width, int height) {
    return place(new QRadioButton(caption, parent), name, left, top, width, height);
}

// The output frame's height and the gap above it: what moves "Start Converting" and the
// bar down.
constexpr int kOutputFrameTop = 8445;
constexpr int kOutputFrameHeight = 1125;
// The room is the output frame's bottom minus the bottom of the save frame (6570 + 1815 = 8385):
// 8445 + 1125 - 8385 = 1185 twips, or 79 pixels. Every control below the save frame moves down by
// this amount.
constexpr int kOutputFrameRoom = kOutputFrameTop + kOutputFrameHeight - 8385;

} // namespace

void Form1::createControls() {
    // The skin's style sheet selects the window as QWidget#Form1, so the name must stay "Form1".
    setObjectName(QStringLiteral("Form1"));
    // The layout's 8040 x 9555, with the output frame below the save options.
    setFixedSize(px(8040), px(9555 + kOutputFrameRoom));
    // The layout was drawn for an 8-point dialog font; keep the captions inside their boxes.
    QFont dialogFont = font();
    // A fixed 8-point size, because the twip positions leave no room for a larger font.
    dialogFont.setPointSizeF(8.0);
    setFont(dialogFont);

    PushButton8 = button(this, "PushButton8", QStringLiteral("Help"), 120, 120, 7800, 405);

    Frame3 = frame(this, "Frame3", QStringLiteral("First Page Option"), 120, 5820, 7800, 690);
    Check5 = place(new QCheckBox(QStringLiteral("Convert First Page Only"), Frame3), "Check5", 240,
                   300, 2490, 225);

    Frame1 = frame(this, "Frame1", QStringLiteral("Conversion Method"), 120, 3240, 7800, 2535);
    // Frame2 starts greyed out. Only a method whose row reads the page boxes enables it, through
    // enablePageBoxes.
    Frame2 = frame(Frame1, "Frame2", QStringLiteral("GflAx Option"), 480, 1600, 5760, 700);
    Frame2->setEnabled(false);
    Combo_Resolution = place(new NamedComboBox(Frame2), "Combo_Resolution", 4440, 240, 1095, 345);
    // Editable with NoInsert: a typed value stays in the edit text and is never added as a list
    // item. The text "144" is kept when Form_Load refills the list.
    Combo_Resolution->setEditable(true);
    Combo_Resolution->setInsertPolicy(QComboBox::NoInsert);
    Combo_Resolution->setEditText(QStringLiteral("144"));
    Txt_Pages = place(new QLineEdit(Frame2), "Txt_Pages", 1920, 225, 855, 375);
    Label1 =
        place(new QLabel(QStringLiteral("Resolution:"), Frame2), "Label1", 3240, 270, 945, 225);
    Label3 = place(new QLabel(QStringLiteral("Number of Pages:"), Frame2), "Label3", 225, 270, 1515,
                   225);
    // Created in this order, but they stand top to bottom as Option2 (300), Option3 (650), Option1
    // (1000) and Option4 (1350). readingOrder follows these positions.
    Option4 = option(Frame1, "Option4", QStringLiteral("GflAx Method"), 240, 1350, 3060, 225);
    Option3 = option(Frame1, "Option3", QStringLiteral("Black/White Method"), 240, 650, 3135, 225);
    Option2 = option(Frame1, "Option2", QStringLiteral("Ghostscript Method"), 240, 300, 2775, 225);
    Option1 =
        option(Frame1, "Option1",
               QStringLiteral("Adobe Acrobat Pro Method (You must have Acrobat Pro installed)"),
               240, 1000, 6735, 225);
    // Ghostscript is selected until Form_Load finds a stored method code that matches a row.
    Option2->setChecked(true);

    ListView1 = place(new FileListView(this), "ListView1", 120, 630, 7800, 1575);

    // The bar's top is 9045 + 1185 = 10230 twips, which is 682 pixels.
    ProgressBar1 = place(new ProgressBarWithText(this), "ProgressBar1", 120,
                         9045 + kOutputFrameRoom, 7800, 405);
    ProgressBar1->setBarText(runtexts::idleBar());

    PushButton1 =
        button(this, "PushButton1", QStringLiteral("Add PDF File(s)"), 120, 2295, 3840, 405);
    PushButton4 = button(this, "PushButton4", QStringLiteral("Add All PDF File(s) In Folder"), 4080,
                         2295, 3840, 405);
    // Start Converting's top is 8520 + 1185 = 9705 twips, or 647 pixels, so it sits below the
    // output frame.
    PushButton2 = button(this, "PushButton2", QStringLiteral("Start Converting"), 120,
                         8520 + kOutputFrameRoom, 7800, 405);
    PushButton5 = button(this, "PushButton5", QStringLiteral("Clear List"), 120, 2790, 3840, 405);
    PushButton6 = button(this, "PushButton6", QStringLiteral("Load Sample/Example Files"), 4080,
                         2790, 3840, 405);

    Frame5 = frame(this, "Frame5", QStringLiteral("Save Option"), 120, 6570, 7800, 1815);
    // Option6 lies below Frame4, which ends at 510 + 810 = 1320 twips inside Frame5. Option5 and
    // Option6 share Frame5 as parent, so selecting one deselects the other.
    Option6 = option(Frame5, "Option6", QStringLiteral("Save results in folder of original file"),
                     240, 1410, 3615, 255);
    // 14 pixels high, so that it ends where the output folder's frame begins.
    Option5 = option(Frame5, "Option5", QStringLiteral("Save results to this folder:"), 240, 300,
                     3615, 210);
    Option5->setChecked(true);
    // With no caption, Frame draws its border over the whole rectangle.
    Frame4 = frame(Frame5, "Frame4", QString(), 480, 510, 6840, 810);
    Text1 = place(new QLineEdit(Frame4), "Text1", 240, 300, 5670, 345);
    PushButton7 = button(Frame4, "PushButton7", QStringLiteral("..."), 6000, 300, 600, 345);

    // The output frame is built last. Its top and height are the ones that gave the room above.
    createOutputFrame();

    // White backgrounds unless a skin says otherwise.
    setAutoFillBackground(true);
    // The white window background applies only while no style sheet is set. A skin's style sheet
    // replaces it with its own colours.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void Form1::createOutputFrame() {
    // The frame's top is 60 twips (4 pixels) below the save frame's bottom at 8385.
    Frame6 = frame(this, "Frame6", QStringLiteral("Output Option"), 120, kOutputFrameTop, 7800,
                   kOutputFrameHeight);
    // Top row: the device, and the kind of PCX file.
    Label_Device =
        place(new QLabel(QStringLiteral("&Device:"), Frame6), "Label_Device", 240, 300, 645, 225);
    Combo_Device = place(new NamedComboBox(Frame6), "Combo_Device", 900, 255, 3240, 345);
    // "Custom" is always item 0 and carries empty data. Each preset follows with its name as the
    // item data, which identifies the choice.
    Combo_Device->addItem(QStringLiteral("Custom"), QString());
    for (const DevicePreset& preset : devicePresets())
        Combo_Device->addItem(preset.label, preset.name);
    Label_Kind =
        place(new QLabel(QStringLiteral("PCX &Kind:"), Frame6), "Label_Kind", 4260, 300, 825, 225);
    Combo_Kind = place(new NamedComboBox(Frame6), "Combo_Kind", 5115, 255, 2565, 345);
    // Each PCX kind shows its label and carries its word as data.
    for (const PcxKindRow& row : pcxKinds())
        Combo_Kind->addItem(row.label, row.word);

    // Second row: the resolution every method renders at, the threshold, DCX.
    Label_OutputResolution = place(new QLabel(QStringLiteral("&Resolution:"), Frame6),
                                   "Label_OutputResolution", 240, 720, 945, 225);
    Combo_OutputResolution =
        place(new NamedComboBox(Frame6), "Combo_OutputResolution", 1215, 675, 1290, 345);
    Combo_OutputResolution->setEditable(true);
    Combo_OutputResolution->setInsertPolicy(QComboBox::NoInsert);
    // The entries are either a single number or two numbers joined by "x". Because the box is
    // editable, any other text can also be typed.
    for (const char* dpi : {"72", "144", "203", "204x98", "204x196", "288", "300", "600"})
        Combo_OutputResolution->addItem(QLatin1String(dpi));
    Combo_OutputResolution->setEditText(defaultResolutionText());
    Label_Threshold = place(new QLabel(QStringLiteral("&Threshold:"), Frame6), "Label_Threshold",
                            2655, 720, 900, 225);
    Spin_Threshold = place(new QSpinBox(Frame6), "Spin_Threshold", 3585, 675, 900, 345);
    // The threshold is a percentage from 0 to 100. It starts at kDefaultThreshold.
    Spin_Threshold->setRange(0, 100);
    Spin_Threshold->setSuffix(QStringLiteral("%"));
    Spin_Threshold->setValue(kDefaultThreshold);
    // Only black and white (1 bit) is cut at a threshold.
    Spin_Threshold->setEnabled(false);
    Label_Threshold->setEnabled(false);
    // DCX is unchecked by default.
    Check_Dcx = place(new QCheckBox(QStringLiteral("One DCX file per document"), Frame6),
                      "Check_Dcx", 4680, 735, 2775, 225);
}
