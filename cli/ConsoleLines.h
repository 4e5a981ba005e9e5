#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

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
    bool midLine_ = false; // raw output ended without a line end
};
