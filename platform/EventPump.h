#pragma once

namespace platform {

// Lets pending window events run ("process pending messages"). Does nothing when no
// application object exists.
void processPendingEvents();

} // namespace platform
