/*
 * Test doubles for the platform layer, kept in memory: settings that log each write, dialogs
 * answered from queues, a desktop that records what it would open and a random source with a fixed
 * value. PlatformDoubles installs the settings, shell and random source through the platform
 * setters when built and sets each back to null when destroyed, so it has to outlive every call
 * that uses them; it does not install the dialogs.
 */
#pragma once

#include "DesktopShell.h"
#include "Dialogs.h"
#include "Random.h"
#include "SettingsStore.h"

#include <QMap>
#include <QStringList>
#include <deque>
#include <functional>

// Settings kept in memory for one test.
class MemorySettings : public platform::SettingsStore {
public:
    // A stored value wins even when empty; the default comes back only when the name was never
    // written.
    QString read(const QString& name, const QString& defaultValue) const override {
        return values.contains(name) ? values.value(name) : defaultValue;
    }
    // values keeps the last value per name while writes keeps every write, so writing a=1 then a=2
    // leaves values {a: 2} and writes [a=1, a=2].
    void write(const QString& name, const QString& value) override {
        values[name] = value;
        writes << name + QLatin1Char('=') + value;
    }
    QMap<QString, QString> values;
    QStringList writes;
};

// One box or dialog the program showed.
struct ShownBox {
    QString kind; // "message", "input", "folder", "open"
    QString text;
    QString title;
    platform::BoxIcon icon = platform::BoxIcon::None;
    platform::BoxButtons buttons = platform::BoxButtons::Ok;
};

// Answers every box and dialog from queued answers, recording what was shown.
class ScriptedDialogs : public platform::Dialogs {
public:
    platform::BoxAnswer messageBox(const QString& text, const QString& title,
                                   platform::BoxIcon icon, platform::BoxButtons buttons) override {
        boxes.push_back({QStringLiteral("message"), text, title, icon, buttons});
        if (onMessage)
            onMessage(text);
        if (buttons == platform::BoxButtons::YesNo)
            return takeAnswer(yesNoAnswers, platform::BoxAnswer::No);
        return platform::BoxAnswer::Ok;
    }
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        // Input prompts go in text; icon and buttons keep their defaults.
        boxes.push_back({QStringLiteral("input"), prompt, title});
        lastInputDefault = defaultText;
        return takeAnswer(inputAnswers, QString());
    }
    QString browseForFolder(const QString& prompt, const QString& startFolder) override {
        boxes.push_back({QStringLiteral("folder"), prompt, QString()});
        lastBrowseStart = startFolder;
        return takeAnswer(folderAnswers, QString());
    }
    platform::OpenFilesResult openFiles(const QString& title, const QString& filter) override {
        boxes.push_back({QStringLiteral("open"), filter, title});
        return takeAnswer(openAnswers, platform::OpenFilesResult());
    }

    QStringList messageTexts() const {
        QStringList texts;
        for (const ShownBox& box : boxes)
            if (box.kind == QLatin1String("message"))
                texts << box.text;
        return texts;
    }
    QStringList errorTexts() const {
        QStringList texts;
        for (const ShownBox& box : boxes)
            if (box.title == QLatin1String("Application Error"))
                texts << box.text;
        return texts;
    }

    std::vector<ShownBox> boxes;
    std::deque<platform::BoxAnswer> yesNoAnswers;
    std::deque<QString> inputAnswers;
    std::deque<QString> folderAnswers;
    std::deque<platform::OpenFilesResult> openAnswers;
    QString lastInputDefault;
    QString lastBrowseStart;
    std::function<void(const QString&)> onMessage;

private:
    template <typename T> static T takeAnswer(std::deque<T>& queue, T fallback) {
        if (queue.empty())
            return fallback;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

// Records what would have been opened on the desktop.
class RecordingShell : public platform::DesktopShell {
public:
    // Nothing is opened, and the open always reports success.
    bool openUrl(const QString& url) override {
        opened << url;
        return true;
    }
    bool openPath(const QString& path) override {
        opened << path;
        return true;
    }
    QStringList opened;
};

// Returns the values it is given, in turn.
class FixedRandom : public platform::RandomSource {
public:
    explicit FixedRandom(double value) : value_(value) {}
    // seeds counts the seeding calls so a test can check that seeding happened.
    void seedFromTimeOfDay() override { ++seeds; }
    // Returns the same value on every call.
    double next() override { return value_; }
    int seeds = 0;

private:
    double value_;
};

// Installs the doubles for one test and takes them out again.
class PlatformDoubles {
public:
    // Installs pointers to this object's own members, so they stay valid only while it lives.
    PlatformDoubles() {
        platform::setSettingsStore(&settings);
        platform::setDesktopShell(&shell);
        platform::setRandomSource(&random);
    }
    ~PlatformDoubles() {
        platform::setSettingsStore(nullptr);
        platform::setDesktopShell(nullptr);
        platform::setRandomSource(nullptr);
    }
    MemorySettings settings;
    RecordingShell shell;
    // Every draw gives 0.5.
    FixedRandom random{0.5};
};
