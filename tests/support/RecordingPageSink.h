#pragma once

#include "RasteriserContext.h"

#include <QStringList>
#include <functional>

// Takes the pages a renderer hands over, noting their names in order.
class RecordingPageSink : public PageSink {
public:
    void pageReady(const QString& name) override {
        names << name;
        if (onPage)
            onPage(name);
    }
    QStringList names;
    std::function<void(const QString&)> onPage;
};
