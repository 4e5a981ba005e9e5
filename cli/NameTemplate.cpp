/*
 * Parses a --name template once into a list of parts: literal text and fields. fileName then
 * builds each page's name by walking those parts. The parser scans character by character, turning
 * doubled braces into single literal ones. At each single '{' it finds the matching '}', checks
 * the field and its optional width, and flushes any pending literal text before appending the
 * field. hasPage reports whether any {page} field exists.
 */
#include "NameTemplate.h"

#include "Separator.h"

#include <algorithm>

namespace {

// The widest zero padding a number field accepts: {page:09}, but not {page:10}.
constexpr int kMostWidth = 9;

QString number(int value, int width) {
    // The width is a minimum, not a cap. With width 3, 7 gives "007" and 1234 stays "1234". Width
    // 0 pads nothing.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

std::optional<NameTemplate> NameTemplate::parse(const QString& text, QString* error) {
    // Writes the reason through `error`, which therefore must not be null on any failing input,
    // and returns no template.
    const auto fail = [error](const QString& why) {
        *error = QStringLiteral("--name: ") + why;
        return std::nullopt;
    };
    if (text.isEmpty())
        return fail(QStringLiteral("the name is empty"));
    // The message names '/' when the text holds one; otherwise it names the platform separator.
    if (text.contains(platform::separatorChar()) || text.contains(QLatin1Char('/')))
        return fail(QStringLiteral("a name cannot hold '%1': the PCX files go into one folder")
                        .arg(text.contains(QLatin1Char('/')) ? QLatin1Char('/')
                                                              : platform::separatorChar()));
    if (text.contains(QChar(0)))
        return fail(QStringLiteral("a name cannot hold a NUL character"));
    NameTemplate result;
    QString literal;
    // Text goes into a part only when there is some, so adjacent fields such as "{name}{page}"
    // create no empty text parts.
    const auto flush = [&] {
        if (!literal.isEmpty())
            result.parts_.append(Part{Field::Text, literal, 0});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone '}' is an error; the position reported is 1-based.
        if (c == QLatin1Char('}')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            return fail(QStringLiteral("'}' at %1 closes no field (}} is a brace)").arg(i + 1));
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        const qsizetype nextOpen = text.indexOf(QLatin1Char('{'), i + 1);
        // A second '{' before the closing brace rejects nesting: "{na{me}" fails at 1.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close))
            return fail(QStringLiteral("'{' at %1 is not closed ({{ is a brace)").arg(i + 1));
        const QString inside = text.mid(i + 1, close - i - 1);
        // Only the first ':' splits the field from its width. "page:0:3" gives the width text
        // "0:3", which then fails the digit check.
        const QString field = inside.section(QLatin1Char(':'), 0, 0);
        const bool hasWidth = inside.contains(QLatin1Char(':'));
        const QString widthText = inside.section(QLatin1Char(':'), 1);
        Part part{Field::Text, QString(), 0};
        if (field == QLatin1String("name"))
            part.field = Field::Name;
        else if (field == QLatin1String("page"))
            part.field = Field::Page;
        else if (field == QLatin1String("pages"))
            part.field = Field::Pages;
        else if (field == QLatin1String("method"))
            part.field = Field::Method;
        else
            return fail(QStringLiteral("unknown field {%1} (the fields are {name}, {page}, "
                                       "{page:03}, {pages} and {method}; {{ and }} are braces)")
                            .arg(inside));
        if (hasWidth) {
            bool ok = false;
            const int width = widthText.toInt(&ok);
            // toInt alone would also accept a sign, as in "+3". The digit check rejects that.
            const bool digitsOnly = !widthText.isEmpty() &&
                                    std::all_of(widthText.begin(), widthText.end(),
                                                [](QChar d) { return d.isDigit(); });
            if (part.field != Field::Page && part.field != Field::Pages)
                return fail(QStringLiteral("{%1} takes no width").arg(inside));
            // "page:03" gives width 3; "page:0", "page:" and "page:10" are rejected. {name} and
            // {method} take no width at all.
            if (!ok || !digitsOnly || width < 1 || width > kMostWidth)
                return fail(QStringLiteral("{%1}: the width is a number of digits from 1 to %2, "
                                           "as in {page:03}")
                                .arg(inside)
                                .arg(kMostWidth));
            part.width = width;
        }
        flush();
        result.parts_.append(part);
        // Jumps to the closing brace; the loop's ++i resumes just after it.
        i = close;
    }
    // Keeps any text after the last field.
    flush();
    return result;
}

QString NameTemplate::fileName(const QString& name, int page, int pages,
                               const QString& method) const {
    QString text;
    for (const Part& part : parts_) {
        switch (part.field) {
        case Field::Text:
            text += part.text;
            break;
        case Field::Name:
            text += name;
            break;
        case Field::Page:
            text += number(page, part.width);
            break;
        case Field::Pages:
            text += number(pages, part.width);
            break;
        case Field::Method:
            text += method;
            break;
        }
    }
    // ".pcx" is always added, so the template itself never carries the extension.
    return text + QStringLiteral(".pcx");
}

bool NameTemplate::hasPage() const {
    return std::any_of(parts_.begin(), parts_.end(),
                       [](const Part& part) { return part.field == Field::Page; });
}
