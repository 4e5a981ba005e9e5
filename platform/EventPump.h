#pragma once

namespace platform {

// Lets pending window events run ("process pending messages"). Does nothing when no
// application object exists.
void processPendingEvents();

// Pauses for the given time while the window's events keep running (a plain sleep when
// there is no application object).
void waitKeepingWindowResponsive(int milliseconds);

} // namespace platform
