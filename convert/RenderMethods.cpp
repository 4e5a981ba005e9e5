#include "RenderMethods.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const std::vector<RenderMethodRow>& renderMethods() {
    // Setting codes are stored in users' settings and never change. Step numbers are shown
    // in error boxes and asserted by tests; they never change either. Rows stay in the order
    // of their codes. Columns as in RenderMethodRow: boxes = readsPageBoxes, first =
    // allowsFirstPageOnly.
    // clang-format off
    static const std::vector<RenderMethodRow> rows{
        // method                   code    word          call  load steps        boxes  first
        {RenderMethod::Ghostscript, u"1"_s, u"gs"_s,      144,  {138, 140, 142},  false, true},
        {RenderMethod::BlackWhite,  u"2"_s, u"bw"_s,      148,  {146, 148, 150},  false, true},
        {RenderMethod::Acrobat,     u"3"_s, u"acrobat"_s, 140,  {154, 156, 158},  false, false},
        {RenderMethod::GflAx,       u"4"_s, u"gflax"_s,   152,  {162, 164, 166},  true,  true},
    };
    // clang-format on
    return rows;
}

const RenderMethodRow& renderMethodRow(RenderMethod method) {
    const auto& rows = renderMethods();
    // Every method has its row.
    return *std::find_if(rows.begin(), rows.end(),
                         [method](const RenderMethodRow& row) { return row.method == method; });
}

std::optional<RenderMethod> renderMethodWithCode(const QString& code) {
    for (const RenderMethodRow& row : renderMethods())
        if (row.settingCode == code)
            return row.method;
    return std::nullopt;
}

std::optional<RenderMethod> renderMethodNamed(const QString& word) {
    for (const RenderMethodRow& row : renderMethods())
        if (row.word == word)
            return row.method;
    return std::nullopt;
}
