#pragma once

#include "Dialogs.h"
#include "RunInterfaces.h"

// The window's answer to a document that needs a password: a box asks for it (once per
// document; Cancel skips the document). Nothing is kept: the run forgets each password
// when its document is done, and nothing goes to the settings.
class WindowPasswords : public PasswordSource {
public:
    explicit WindowPasswords(platform::Dialogs& dialogs) : dialogs_(dialogs) {}
    std::optional<QByteArray> passwordFor(const QString& source) override;

private:
    platform::Dialogs& dialogs_;
};
