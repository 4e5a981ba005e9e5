#pragma once

#include "RunInterfaces.h"

#include <QByteArray>
#include <QString>

// The password of --password-file: the first line of the file, without its line end.
struct PasswordRead {
    QByteArray password;
    QString error; // one line saying what is wrong with the file; empty when read
};

// Reads the first line of the file at path ("-": of standard input, up to its first line
// end). A missing, unreadable or empty file (or first line) is an error.
PasswordRead readPasswordFile(const QString& path);

// The command line's answer: the one password given, for every document that needs one.
class GivenPassword : public PasswordSource {
public:
    explicit GivenPassword(QByteArray password) : password_(std::move(password)) {}
    ~GivenPassword() override { password_.fill('\0'); }
    std::optional<QByteArray> passwordFor(const QString&) override { return password_; }

private:
    QByteArray password_;
};
