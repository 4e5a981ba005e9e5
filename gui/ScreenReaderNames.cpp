// What screen readers announce: every control has a name, and a description where its
// caption alone does not say what it does. Captioned controls are named by their caption.
#include "FileListView.h"
#include "Form1.h"
#include "ProgressBarWithText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// The two combo boxes' own names and descriptions must be set before the loop below copies them
// onto their edit fields.
void Form1::nameControlsForScreenReaders() {
    ListView1->setAccessibleName(QStringLiteral("PDF files to convert"));
    ListView1->setAccessibleDescription(
        QStringLiteral("Every PDF file listed is converted, top to bottom. Delete or a "
                       "double-click removes the selected file; files can be dropped here."));
    ProgressBar1->setAccessibleName(QStringLiteral("Conversion progress"));
    // The Esc named here is the window shortcut of the Stop converting action that setUpStopping
    // adds.
    ProgressBar1->setAccessibleDescription(
        QStringLiteral("The file being converted. Esc stops the run after the page being "
                       "converted."));
    Text1->setAccessibleName(QStringLiteral("Output folder"));
    // Text1 is the output folder's field and PushButton7 its picker; the description points at the
    // caption of the choice that makes the folder count.
    Text1->setAccessibleDescription(
        QStringLiteral("The PCX files are written into this folder while \"Save results to "
                       "this folder:\" is selected."));
    PushButton7->setAccessibleName(QStringLiteral("Choose the output folder"));
    PushButton7->setAccessibleDescription(
        QStringLiteral("Opens a folder picker for the output folder."));
    Frame4->setAccessibleName(QStringLiteral("Folder to save to"));
    Combo_Resolution->setAccessibleName(QStringLiteral("Resolution in dots per inch"));
    // The two resolution boxes mirror each other through ResolutionBoxes, which is why each
    // description names the other.
    Combo_Resolution->setAccessibleDescription(
        QStringLiteral("The resolution the GflAx method renders at; the same as the output "
                       "resolution below, which changes with it."));
    // The example shows the across-by-down form that the box accepts alongside a single number.
    Combo_OutputResolution->setAccessibleName(QStringLiteral("Output resolution in dots per inch"));
    Combo_OutputResolution->setAccessibleDescription(
        QStringLiteral("The resolution every method renders at, or across by down (204x196); "
                       "the GflAx Option's resolution changes with it."));
    // The box's edit field takes the focus and is what a screen reader lands in.
    for (QComboBox* box : {Combo_Resolution, Combo_OutputResolution}) {
        box->lineEdit()->setAccessibleName(box->accessibleName());
        box->lineEdit()->setAccessibleDescription(box->accessibleDescription());
    }
    Combo_Device->setAccessibleName(QStringLiteral("Device"));
    // Changing a control sets the choice back to Custom through Form1::outputControlChanged, as
    // this text says; the values a preset sets itself do not.
    Combo_Device->setAccessibleDescription(
        QStringLiteral("A device sets the PCX kind, threshold, resolution and DCX file below, "
                       "and may fit the pages to its size and turn them; changing any of them "
                       "makes the choice Custom."));
    Combo_Kind->setAccessibleName(QStringLiteral("PCX kind"));
    // The list follows the labels in the pcxKinds table, so a kind added there needs naming here
    // too.
    Combo_Kind->setAccessibleDescription(
        QStringLiteral("The colours of the PCX files: 24-bit colour, grey, a palette of 256 "
                       "or 16 colours, or black and white."));
    Spin_Threshold->setAccessibleName(QStringLiteral("Threshold in percent"));
    // The spin box is enabled only for the kind that takes a threshold, as Combo_Kind_Click sets
    // it.
    Spin_Threshold->setAccessibleDescription(
        QStringLiteral("For black and white (1 bit): grey lighter than this share of white "
                       "becomes white, darker becomes black."));
    Check_Dcx->setAccessibleDescription(
        QStringLiteral("Puts the pages of each document into one DCX file instead of one PCX "
                       "file per page."));
    Txt_Pages->setAccessibleName(QStringLiteral("Number of pages"));
    Txt_Pages->setAccessibleDescription(
        QStringLiteral("How many pages of each document the GflAx method converts."));
    // PushButton2 starts a run through PushButton2_Click; its Esc is the same window shortcut as
    // the progress bar's.
    PushButton2->setAccessibleDescription(
        QStringLiteral("Converts every listed PDF file to PCX files. Esc stops the run."));
    PushButton5->setAccessibleDescription(QStringLiteral("Removes every file from the list."));
    PushButton6->setAccessibleDescription(
        QStringLiteral("Adds the sample PDF files of the installation to the list."));
    PushButton8->setAccessibleDescription(QStringLiteral("Shows how to reach Team Kestrune."));
}
