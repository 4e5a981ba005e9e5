/*
 * Keeps the application title in a function-local static that starts as kProductName until
 * setApplicationTitle replaces it.
 */
#include "ApplicationTitle.h"

#include "SupportInfo.h"

namespace platform {

namespace {
QString& title() {
    static QString text = kProductName;
    return text;
}
} // namespace

QString applicationTitle() {
    return title();
}

void setApplicationTitle(const QString& text) {
    title() = text;
}

} // namespace platform
