#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace components {

// Base of every object the program creates by its programmatic identifier.
class AutomationObject {
public:
    virtual ~AutomationObject();
};

using ObjectFactory = std::function<std::shared_ptr<AutomationObject>()>;

// Maps programmatic identifiers ("AcroExch.app", ...) to the factories that create their
// objects. Identifiers compare case-insensitively, as the desktop's component system does.
class ComponentRegistry {
public:
    void add(const QString& progId, ObjectFactory factory);
    void remove(const QString& progId);
    void clear();
    bool contains(const QString& progId) const;

    // Raises RuntimeError 429 for an identifier nobody registered (or a factory that
    // produced nothing).
    std::shared_ptr<AutomationObject> create(const QString& progId) const;

private:
    QHash<QString, ObjectFactory> factories_;
};

// The process-wide registry; by default it holds the program's own stand-ins for
// "AcroExch.app", "AcroExch.PDDoc" and "GflAx.GflAx".
ComponentRegistry& componentRegistry();
// Puts another registry in place (tests: an empty one); nullptr: back to the default.
void setComponentRegistry(ComponentRegistry* registry);

// componentRegistry().create(progId).
std::shared_ptr<AutomationObject> CreateObject(const QString& progId);

} // namespace components
