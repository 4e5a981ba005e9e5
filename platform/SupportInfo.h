#pragma once

#include <QString>

namespace platform {

// The maker's addresses, in one place.
inline const QString kSupportEmail = QStringLiteral("support@kestrune.example");
inline const QString kHomePage = QStringLiteral("https://www.kestrune.example/");
inline const QString kContactPage = QStringLiteral("https://www.kestrune.example/contact");

// The product and the name under which its settings are kept.
inline const QString kProductName = QStringLiteral("Rastrelle");
inline const QString kSettingsApplication = QStringLiteral("Kestrune");
inline const QString kSettingsSection = QStringLiteral("Rastrelle");
inline const QString kBuildTag = QStringLiteral("2021/08/31.");

} // namespace platform
