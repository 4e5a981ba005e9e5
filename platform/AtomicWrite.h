#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Puts `bytes` at `path` so that no one ever sees a part of them: written to a temporary
// file in the same folder with the given permissions, flushed to the disk, then renamed
// over the path. Whatever was at the path (a file, or a symbolic link: replaced itself,
// never followed) is replaced in one step; a folder there is not. Raises RuntimeError 75
// saying what failed; the temporary file never stays behind.
void writeFileAtomically(const QString& path, const QByteArray& bytes, int permissions);

} // namespace platform
