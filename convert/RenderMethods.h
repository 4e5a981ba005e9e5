#pragma once

#include <QString>

#include <optional>
#include <vector>

// The ways a document can be rendered into page images.
enum class RenderMethod { Ghostscript, BlackWhite, Acrobat, GflAx };

// The method chosen on a fresh account, and by the command line unless told otherwise.
constexpr RenderMethod kDefaultRenderMethod = RenderMethod::Ghostscript;

// The load sequence's steps for one method: the stored code is tested, the method's option
// is selected, the option boxes are set to suit it.
struct MethodLoadSteps {
    int test;
    int select;
    int apply;
};

// Everything the program knows of one method, but its renderer (rasteriserFor() beside the
// renderers) and its option button (the main window).
struct RenderMethodRow {
    RenderMethod method;
    // Stored in the user's settings when the method is chosen and read back on every start:
    // a code never changes, and a new method takes a new one.
    QString settingCode;
    // The command line's name for it: --method WORD.
    QString word;
    // The run's step of the renderer call, and the load sequence's steps. Step numbers
    // appear in the error boxes users see (and send in), and tests assert them: they never
    // change.
    int renderStep;
    MethodLoadSteps loadSteps;
    // Renders pages 1 to the number in the pages box, at the resolution in the resolution
    // box. The window enables those boxes (the "GflAx Option" frame) only for such a
    // method; the command line fills the pages box with each document's page count.
    bool readsPageBoxes;
    // May be chosen together with "Convert First Page Only"; the window takes the default
    // method instead of one that may not (Acrobat always renders every page).
    bool allowsFirstPageOnly;
};

// Every method, in the order of their setting codes, which is the order the load sequence
// tests them in.
const std::vector<RenderMethodRow>& renderMethods();

const RenderMethodRow& renderMethodRow(RenderMethod method);

// The method stored as `code`, or none for a code no method has.
std::optional<RenderMethod> renderMethodWithCode(const QString& code);

// The method the command line calls `word` (exact spelling), or none.
std::optional<RenderMethod> renderMethodNamed(const QString& word);
