#include "StartMode.h"

#include <QtGlobal>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

bool isOneOf(const char* argument, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!std::strcmp(argument, name))
            return true;
    return false;
}

// The long name of an option with its dashes and any "=VALUE" taken off ("-style=x" and
// "--style x" both give "style").
std::string optionName(const char* argument) {
    const char* name = argument + (argument[1] == '-' ? 2 : 1);
    return std::string(name, std::strcspn(name, "="));
}

bool isOurOption(const char* argument) {
    if (isOneOf(argument, {"-h", "-?", "-m", "-o", "-r", "-f", "-l", "-q", "-v", "-0", "-j"}))
        return true;
    if (std::strncmp(argument, "--", 2) != 0)
        return false;
    const std::string name = optionName(argument);
    for (const char* option :
         {"convert",    "method",  "out",     "beside", "resolution", "from",  "to",   "pages",
          "first-page", "mono",    "dither",  "gray",   "grey",       "ext",   "jobs", "null",
          "quiet",      "verbose", "timeout", "help",   "version",    "worker"})
        if (name == option)
            return true;
    return false;
}

// Qt's own options for the window, with one dash or two; *takesValue when the next
// argument is its value.
bool isToolkitOption(const char* argument, bool* takesValue) {
    const std::string name = optionName(argument);
    const bool valueAttached = std::strchr(argument, '=') != nullptr;
    for (const char* option :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
          "qwindowgeometry", "qwindowtitle", "qwindowicon", "style", "stylesheet", "session",
          "display", "geometry", "title", "name", "visual", "cmap", "ncols"})
        if (name == option) {
            *takesValue = !valueAttached;
            return true;
        }
    *takesValue = false;
    for (const char* option : {"reverse", "widgetcount", "nograb", "dograb", "sync", "fn", "font",
                               "bg", "background", "fg", "foreground", "btn", "button"})
        if (name == option)
            return true;
    return false;
}

bool hasDisplay(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    // "-platform offscreen" chooses a platform as the variable does.
    for (int i = 1; i < argc; ++i)
        if (optionName(argv[i]) == "platform" && argv[i][0] == '-')
            return true;
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

} // namespace

StartMode startModeFor(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!std::strcmp(argument, "--"))
            break; // files alone follow
        if (argument[0] != '-' || argument[1] == '\0')
            continue; // a file ("-" too)
        // Any option of the conversion, help or the version: a command line without
        // --convert is then told so. An option nobody knows is a slip of the command line,
        // never a reason to open the window.
        bool takesValue = false;
        if (isOurOption(argument) || !isToolkitOption(argument, &takesValue))
            return StartMode::CommandLine;
        if (takesValue)
            ++i;
    }
    return hasDisplay(argc, argv) ? StartMode::Window : StartMode::NoDisplay;
}
