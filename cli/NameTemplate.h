#pragma once

#include <QList>
#include <QString>

#include <optional>

// The names --name gives the PCX files: text with fields in braces, ".pcx" added.
//   {name}       the document's base name, as the method names its files (report)
//   {page}       the page number; {page:03} with zeros in front up to 3 digits
//   {pages}      the document's page count (also {pages:03})
//   {method}     the method's command-line word (gs, bw, acrobat, gflax)
//   {{ and }}    a brace
// "{name}_p{page:04}" gives report_p0001.pcx, report_p0002.pcx, ...
class NameTemplate {
public:
    // The template, or why it cannot be one (error set, nothing returned): an unknown field,
    // a brace not closed or not opened, a separator or a NUL character, nothing at all.
    static std::optional<NameTemplate> parse(const QString& text, QString* error);

    // The file name (with ".pcx") of one page.
    QString fileName(const QString& name, int page, int pages, const QString& method) const;
    // Whether it tells the pages apart ({page} in it).
    bool hasPage() const;

private:
    enum class Field { Text, Name, Page, Pages, Method };
    struct Part {
        Field field;
        QString text; // for Text
        int width;    // for numbers: zeros in front up to this many digits
    };
    QList<Part> parts_;
};
