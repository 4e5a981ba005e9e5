#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <functional>

// Standard error as the command line writes it: whole lines, and on a terminal one status
// line under them that is rewritten in place (progress). A line written while the status
// shows goes above it; the status comes back under it.
class ConsoleLines {
public:
    static ConsoleLines& standardError();

    ConsoleLines(std::FILE* stream, bool terminal, int columns = 80);

    bool isTerminal() const { return terminal_; }
    void line(const QString& text);
    // Replaces the status line; nothing happens unless the stream is a terminal.
    void status(const QString& text);
    void clearStatus();
    // Clears the status line for good: later status lines are not shown (the run is
    // stopping, and whatever comes last must end the output with a newline).
    void endStatus();
    // Runs `write`, which writes to another stream of the same terminal (the paths on
    // standard output), with the status line out of the way, and shows it again after.
    void aboveStatus(const std::function<void()>& write);
    // Output of another program, with its own line ends.
    void raw(const QByteArray& bytes);

private:
    void hideStatus();
    void showStatus();

    std::FILE* stream_;
    bool terminal_;
    int columns_;
    QString status_;
    bool shown_ = false;
    bool ended_ = false;   // endStatus was called
    bool midLine_ = false; // raw output ended without a line end
};
