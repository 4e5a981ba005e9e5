#pragma once

#include "ComponentRegistry.h"

// Puts an empty component registry in place for as long as it lives.
struct EmptyRegistry {
    components::ComponentRegistry registry;
    EmptyRegistry() { components::setComponentRegistry(&registry); }
    ~EmptyRegistry() { components::setComponentRegistry(nullptr); }
};
