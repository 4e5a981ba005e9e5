#pragma once

#include "RunEvents.h"

#include <QString>

// Why a document gave no pages, as far as a look at the file tells: missing or unreadable,
// not a PDF at all, encrypted, or otherwise (the renderer failed on it).
FileOutcome diagnoseUnrenderedDocument(const QString& source);
