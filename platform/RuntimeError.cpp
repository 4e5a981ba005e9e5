/*
 * Builds the program's exception from a number, description and source, and maps the known error
 * numbers to fixed English descriptions; standard() joins the two so a caller needs only a number.
 */
#include "RuntimeError.h"

namespace platform {

// what_ is declared after description_, so it is built from the stored description and keeps a
// UTF-8 copy alive as long as the error for what() to point into.
RuntimeError::RuntimeError(int number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      what_(description_.toUtf8()) {}

QString RuntimeError::standardDescription(int number) {
    switch (number) {
    case ErrInvalidArgument:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow:
        return QStringLiteral("Overflow");
    case ErrOutOfMemory:
        return QStringLiteral("Out of memory");
    case ErrTypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrFileNotFound:
        return QStringLiteral("File not found");
    case ErrPermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrPathFileAccess:
        return QStringLiteral("Path/File access error");
    case ErrPathNotFound:
        return QStringLiteral("Path not found");
    case ErrObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case ErrCannotCreateObject:
        return QStringLiteral("ActiveX component can't create object");
    // Any number not listed, such as 0 or 1000, gets this generic text rather than failing.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

RuntimeError RuntimeError::standard(int number, const QString& source) {
    return RuntimeError(number, standardDescription(number), source);
}

} // namespace platform
