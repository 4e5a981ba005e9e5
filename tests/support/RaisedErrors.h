#pragma once

#include "RuntimeError.h"

#include <functional>

namespace testsupport {

// The number of the runtime error the body raises; 0 when it raises none.
inline int errorNumberOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const platform::RuntimeError& error) {
        return error.number();
    }
    return 0;
}

} // namespace testsupport
