#include "ComponentRegistry.h"

#include "RuntimeError.h"
#include "StandInComponents.h"

namespace components {

AutomationObject::~AutomationObject() = default;

namespace {

QString keyFor(const QString& progId) {
    // " AcroExch.App " and "acroexch.app" give the same key.
    return progId.trimmed().toLower();
}

ComponentRegistry*& overrideRegistry() {
    static ComponentRegistry* registry = nullptr;
    return registry;
}

} // namespace

void ComponentRegistry::add(const QString& progId, ObjectFactory factory) {
    factories_.insert(keyFor(progId), std::move(factory));
}

void ComponentRegistry::remove(const QString& progId) {
    factories_.remove(keyFor(progId));
}

void ComponentRegistry::clear() {
    factories_.clear();
}

bool ComponentRegistry::contains(const QString& progId) const {
    return factories_.contains(keyFor(progId));
}

std::shared_ptr<AutomationObject> ComponentRegistry::create(const QString& progId) const {
    const auto found = factories_.constFind(keyFor(progId));
    std::shared_ptr<AutomationObject> object;
    // An empty factory and a factory returning null both end in the error below.
    if (found != factories_.constEnd() && *found)
        object = (*found)();
    if (!object)
        throw platform::RuntimeError::standard(platform::ErrCannotCreateObject, progId);
    return object;
}

ComponentRegistry& componentRegistry() {
    // Built once, on the first call, by a static local initialiser.
    static ComponentRegistry standard = [] {
        ComponentRegistry registry;
        registerStandIns(registry);
        return registry;
    }();
    // The override is not owned; the registry it points to must outlive its use, until it is reset
    // with nullptr.
    return overrideRegistry() ? *overrideRegistry() : standard;
}

void setComponentRegistry(ComponentRegistry* registry) {
    overrideRegistry() = registry;
}

std::shared_ptr<AutomationObject> CreateObject(const QString& progId) {
    return componentRegistry().create(progId);
}

} // namespace components
