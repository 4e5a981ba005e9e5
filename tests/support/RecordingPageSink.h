#pragma once

#include "RasteriserContext.h"

#include <QStringList>
#include <functional>

// Takes the pages a renderer hands over, noting their names (and the PCX names given for
// them) in order.
class RecordingPageSink : public PageSink {
public:
    using PageSink::pageReady;
    void pageReady(const QString& name, const QString& pcxName) override {
        names << name;
        pcxNames << pcxName;
        if (onPage)
            onPage(name);
    }
    QStringList names;
    QStringList pcxNames;
    std::function<void(const QString&)> onPage;
};
