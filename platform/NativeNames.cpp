/*
 * Converts file names between bytes and text without losing bytes. Decoding tries strict UTF-8
 * first. On error it falls back to a byte-by-byte pass that turns each byte outside a valid
 * sequence into the unit U+DC00 plus that byte. Encoding writes ordinary text as UTF-8 and each
 * lone escape unit as its byte. The terminal, argument and URL helpers go through the same pair,
 * so paths keep their bytes.
 */
#include "NativeNames.h"

#include <QStringDecoder>

namespace platform {

namespace {

// Only bytes 0x80..0xFF are ever escaped, because ASCII bytes always decode as themselves; so
// escapes span exactly this range.
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isEscape(char16_t unit) {
    return unit >= kFirstEscape && unit <= kLastEscape;
}

// Length of the valid UTF-8 sequence at `at` (and its code point), 0 when it is not one.
int validSequence(const unsigned char* s, qsizetype left, char32_t* codePoint) {
    // Lead bytes 0xC2..0xF4 start sequences of 2, 3 or 4 bytes; 0xC0, 0xC1 and 0xF5 upward could
    // only start overlong or out-of-range forms and are rejected.
    const unsigned char lead = s[0];
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (s[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    *codePoint = value;
    return length;
}

QString decodeByteByByte(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (s[i] < 0x80) {
            name += QChar(s[i++]);
            continue;
        }
        char32_t codePoint = 0;
        const int length = validSequence(s + i, size - i, &codePoint);
        if (length == 0) {
            // Only the first byte is escaped and the scan resumes at the next one, so a bad byte
            // does not swallow valid bytes after it: a lone 0xE9 becomes U+DCE9.
            name += QChar(char16_t(0xDC00 + s[i++]));
            continue;
        }
        name += QString::fromUcs4(&codePoint, 1);
        i += length;
    }
    return name;
}

} // namespace

QString decodeFileName(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8.decode(bytes);
    // The strict result is kept unless the decoder reported an error; only then does the slower
    // byte-by-byte pass run.
    return utf8.hasError() ? decodeByteByByte(bytes) : name;
}

bool holdsUndecodedBytes(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        // A unit in the escape range right after a high surrogate is the low half of a real
        // character, not an escape.
        if (isEscape(unit) && (i == 0 || !name.at(i - 1).isHighSurrogate()))
            return true;
    }
    return false;
}

QByteArray encodeFileName(const QString& name) {
    // Names without escape units take the plain UTF-8 path.
    if (!holdsUndecodedBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        if (!isEscape(unit) || (i > 0 && name.at(i - 1).isHighSurrogate()))
            continue;
        // The text since the previous escape goes out as UTF-8, then the escape's byte; the tail
        // after the last escape is added after the loop.
        bytes += QStringView(name).mid(runStart, i - runStart).toUtf8();
        bytes += char(unit - 0xDC00);
        runStart = i + 1;
    }
    bytes += QStringView(name).mid(runStart).toUtf8();
    return bytes;
}

QByteArray textForTerminal(const QString& text) {
#ifdef Q_OS_WIN
    return text.toLocal8Bit();
#else
    return encodeFileName(text);
#endif
}

QString localFileOf(const QUrl& url) {
#ifdef Q_OS_WIN
    return url.toLocalFile();
#else
    // toLocalFile() replaces bytes that are not UTF-8; the encoded path keeps them.
    if (!url.isLocalFile())
        return QString();
    // The fully encoded path keeps raw bytes as percent escapes; turning them back into bytes and
    // decoding with decodeFileName preserves them.
    return decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
#endif
}

QStringList decodedArguments(int argc, char* argv[]) {
    QStringList arguments;
    // Argument 0, the program name, is skipped.
    for (int i = 1; i < argc; ++i)
        arguments << decodeFileName(QByteArray(argv[i]));
    return arguments;
}

} // namespace platform
