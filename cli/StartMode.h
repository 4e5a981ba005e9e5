#pragma once

// What the arguments ask the program to start as.
enum class StartMode {
    Window,      // no option of the command line's, and a display to show it on
    CommandLine, // an option of ours (--convert, --help, ...) or one nobody knows
    NoDisplay,   // the window was asked for, but there is no display
};

// Options of the command line and options nobody knows start the command line; Qt's own
// options for the window (-style, -platform, -reverse, ...) and file names do not.
// Arguments after "--" are file names. A display is there when DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM is set, or -platform is given.
StartMode startModeFor(int argc, char* argv[]);
