#pragma once

#include "ConversionRun.h"
#include "Dialogs.h"
#include "PointerKind.h"
#include "RunInterfaces.h"
#include "UsableCores.h"

#include <QCursor>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class BarByPages;
class FileListView;
class ProgressBarWithText;
class ResolutionBoxes;
struct OutputControls;

// The main window: every control under its designer name, the load sequence, the option
// handlers and the buttons. It answers the run's questions by reading its controls at the
// moment of asking, and shows the run's reports.
class Form1 : public QWidget, public RunChoices, public RunFeedback {
    Q_OBJECT
public:
    // dialogs: where boxes go (nullptr: the real Qt dialogs owned by this window).
    explicit Form1(platform::Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    // The numbered load sequence; runs once before the window is first shown.
    void Form_Load();

    // Button handlers.
    void PushButton1_Click(); // Add PDF File(s)
    void PushButton2_Click(); // Start Converting
    void PushButton4_Click(); // Add All PDF File(s) In Folder
    void PushButton5_Click(); // Clear List
    void PushButton6_Click(); // Load Sample/Example Files
    void PushButton7_Click(); // output folder "..."
    void PushButton8_Click(); // Help

    // Option handlers, run whenever their control changes.
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void Check5_Click();
    void Text1_Change();
    void Txt_Pages_Change();
    // The output frame's controls.
    void Combo_Device_Click();
    void Combo_Kind_Click();
    void Spin_Threshold_Change();
    void Check_Dcx_Click();
    void Resolution_Change(); // either resolution box

    // Adds paths exactly as a drop of them onto the list would.
    void addPathsAsDropped(const QStringList& paths);

    // RunChoices: the controls at the moment of asking, but for the resolution and the
    // output frame, which stay as they were when the run started.
    bool saveToFolderSelected() const override;
    bool saveBesideSourceSelected() const override;
    QString outputFolderText() const override;
    std::optional<RenderMethod> method() const override;
    int firstPageOnlyState() const override;
    QString resolutionText() const override;
    QString pagesText() const override;
    // What the output frame asks for, read as the command line reads the same options;
    // during a run, what it asked for when the run started.
    OutputChoices outputChoices() const override;
    double resolutionDown() const override;
    QStringList converterOptions() const override;
    bool dcxSelected() const override;
    // One document's pages on every core.
    int renderersPerDocument() const override { return platform::usableCores(); }

    // RunFeedback
    double progressValue() const override;
    void setProgressValue(double percent) override;
    QString progressText() const override;
    void setProgressText(const QString& text) override;
    void showErrorBox(const QString& text) override;
    platform::PointerKind pointer() const override { return pointerKind_; }
    void setPointer(platform::PointerKind kind) override;
    void showMessage(const QString& text) override;
    void processEvents() override;

    bool isConverting() const { return run_->isConverting(); }
    // Esc and the progress bar's "Stop converting": enabled while a run is under way.
    QAction* stopConvertingAction() const { return stopConverting_; }
    // The controls Tab visits, in the window's reading order (disabled ones and the
    // option buttons not selected are passed over).
    QList<QWidget*> readingOrder() const;
    ConversionRun& run() { return *run_; }
    platform::Dialogs& dialogs() { return *dialogs_; }
    bool hasCustomPointerImage() const { return hasCustomCursor_; }

    // Controls, under their designer names.
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QCheckBox* Check5 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Txt_Pages = nullptr;
    QComboBox* Combo_Resolution = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    FileListView* ListView1 = nullptr;
    ProgressBarWithText* ProgressBar1 = nullptr;
    // The output frame: device, PCX kind, threshold, resolution for every method, DCX.
    QGroupBox* Frame6 = nullptr;
    QLabel* Label_Device = nullptr;
    QComboBox* Combo_Device = nullptr;
    QLabel* Label_Kind = nullptr;
    QComboBox* Combo_Kind = nullptr;
    QLabel* Label_Threshold = nullptr;
    QSpinBox* Spin_Threshold = nullptr;
    QLabel* Label_OutputResolution = nullptr;
    QComboBox* Combo_OutputResolution = nullptr;
    QCheckBox* Check_Dcx = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createOutputFrame();
    void connectOutputHandlers();
    // Restores the output frame from the settings, each control as if the user chose it;
    // a stored value the window does not know leaves the control at its default.
    void restoreOutputControls();
    // What the output frame's controls hold.
    OutputControls outputControls() const;
    // Shows `controls` in the output frame (a preset's values).
    void showOutputControls(const OutputControls& controls);
    // A control below the device choice changed: the choice becomes "Custom".
    void outputControlChanged();
    void connectHandlers();
    void setUpStopping();
    void setUpKeyboardAccess();
    void nameControlsForScreenReaders();
    // The option button of each method.
    QRadioButton* methodOption(RenderMethod method) const;
    // Stores the code of the method whose option was selected and sets the page boxes for it.
    void methodOptionSelected(const QRadioButton* option);
    // Enables the GflAx frame's page boxes and their labels, or greys them out.
    void enablePageBoxes(bool enabled);
    void ApplySkin();
    void hoverPointer(platform::PointerKind kind);

    std::unique_ptr<platform::Dialogs> ownDialogs_;
    std::unique_ptr<PasswordSource> passwords_; // asks for a document's password
    platform::Dialogs* dialogs_;
    std::unique_ptr<ConversionRun> run_;
    platform::PointerKind pointerKind_ = platform::PointerKind::Default;
    QCursor customCursor_;
    bool hasCustomCursor_ = false;
    QAction* stopConverting_ = nullptr;
    ResolutionBoxes* resolution_ = nullptr;
    std::unique_ptr<BarByPages> barByPages_;
    bool showingPreset_ = false; // a preset's values are being shown
    // The output choices of the run under way, fixed at its start.
    std::optional<OutputChoices> runOutput_;
    QString runResolutionText_; // the GflAx box's resolution of the run under way
};

// Selects or deselects an option button the way the window's code does: deselecting the
// selected one leaves its group with none selected.
void setOptionSelected(QRadioButton* option, bool selected);
