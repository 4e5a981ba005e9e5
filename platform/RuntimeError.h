#pragma once

#include <QString>
#include <exception>

namespace platform {

// Error numbers of the runtime's error state, as the rest of the program knows them.
enum ErrorNumber : int {
    ErrInvalidArgument = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrObjectNotSet = 91,
    ErrCannotCreateObject = 429,
};

// The one exception type of the program: number, description and source, like the
// runtime's error state.
class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString description, QString source = QString());

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.constData(); }

    // Standard descriptions for the numbers above.
    static QString standardDescription(int number);
    static RuntimeError standard(int number, const QString& source = QString());

private:
    int number_;
    QString description_;
    QString source_;
    QByteArray what_;
};

} // namespace platform
