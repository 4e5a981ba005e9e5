/*
 * Runs numbered steps of a procedure and shows each failure as a box through the sink, counting
 * failures and keeping the last failed step.
 */
#include "ErrorTrap.h"

#include "RuntimeError.h"
#include "SupportInfo.h"

namespace platform {

ErrorTrap::ErrorTrap(QString locationTag, ErrorBoxSink& sink)
    : tag_(std::move(locationTag)), sink_(sink) {}

QString ErrorTrap::tagFor(const QString& module, const QString& procedure) {
    return QStringLiteral("in ") + kProductName + kBuildTag + module + QLatin1Char('.') +
           procedure + QLatin1Char(' ');
}

QString ErrorTrap::boxText(const QString& description, const QString& tag, int step) {
    return description + QStringLiteral("\r\n") + tag + QStringLiteral("at line ") +
           QString::number(step) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") + kSupportEmail;
}

void ErrorTrap::report(const QString& description, int number) {
    ++failures_;
    lastFailedStep_ = number;
    sink_.showErrorBox(boxText(description, tag_, number));
}

void ErrorTrap::step(int number, const std::function<void()>& body) {
    try {
        body();
    } catch (const RuntimeError& error) {
        report(error.description(), number);
    } catch (const std::bad_alloc&) {
        report(RuntimeError::standardDescription(ErrOutOfMemory), number);
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()), number);
    }
}

// A condition that throws counts as true, since result keeps its initial value, after the failure
// is reported.
bool ErrorTrap::test(int number, const std::function<bool()>& condition) {
    bool result = true;
    step(number, [&] { result = condition(); });
    return result;
}

} // namespace platform
