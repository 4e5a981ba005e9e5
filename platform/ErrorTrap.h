#pragma once

#include <QString>
#include <functional>

namespace platform {

// Shows the "Application Error" box of a trapped procedure.
class ErrorBoxSink {
public:
    virtual ~ErrorBoxSink() = default;
    virtual void showErrorBox(const QString& text) = 0;
};

// Runs the numbered steps of a trapped procedure. A step that raises shows the error box
// and the procedure goes on with the next step; a failing test counts as true, so the
// procedure goes on with the first step the test governs.
//
// The step number and the location tag ("Form1.PushButton2_Click": the window's designer
// names) are printed in the box ("... at line 140"), so users quote them when they report
// a problem and the tests assert them: a step keeps its number and a procedure its tag
// when the code around it changes.
class ErrorTrap {
public:
    ErrorTrap(QString locationTag, ErrorBoxSink& sink);

    // "in Rastrelle2021/08/31.<module>.<procedure> "
    static QString tagFor(const QString& module, const QString& procedure);
    // The full text of the error box.
    static QString boxText(const QString& description, const QString& tag, int step);

    void step(int number, const std::function<void()>& body);
    bool test(int number, const std::function<bool()>& condition);

    // Number of boxes shown so far (for callers that want to know whether a step failed).
    int failures() const { return failures_; }
    int lastFailedStep() const { return lastFailedStep_; }

private:
    void report(const QString& description, int number);

    QString tag_;
    ErrorBoxSink& sink_;
    int failures_ = 0;
    int lastFailedStep_ = 0;
};

} // namespace platform
