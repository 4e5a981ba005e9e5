#pragma once

#include "ComponentRegistry.h"
#include "RuntimeError.h"

#include <memory>

namespace components {

// What a procedure does with its object variables, as the runtime would: calling a member
// through a variable that holds no object raises RuntimeError 91.
template <class T> T& required(const std::shared_ptr<T>& object) {
    if (!object)
        throw platform::RuntimeError::standard(platform::ErrObjectNotSet);
    return *object;
}

// Puts a created object into a variable of the expected kind: no object stays no object;
// an object of another kind raises RuntimeError 13.
template <class T> std::shared_ptr<T> objectAs(const std::shared_ptr<AutomationObject>& object) {
    if (!object)
        return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
    if (!typed)
        throw platform::RuntimeError::standard(platform::ErrTypeMismatch);
    return typed;
}

} // namespace components
