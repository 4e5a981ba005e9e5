/*
 * Stands in for the program's dialogs in tests: each call is appended to boxes in order and
 * answered from the queue for its kind, which a test fills beforehand. An empty queue gives a
 * fixed fallback instead of failing. The onMessage hook lets a test act while a message is up, and
 * messageTexts and errorTexts filter the record afterwards.
 */
#pragma once

#include "Dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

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
        // Only Yes/No boxes use a queued answer, falling back to No; any other buttons give Ok and
        // leave the queue alone.
        if (buttons == platform::BoxButtons::YesNo)
            return takeAnswer(yesNoAnswers, platform::BoxAnswer::No);
        return platform::BoxAnswer::Ok;
    }
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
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
        // The filter goes in the text field, the title in title.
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
        // Picks by title alone, so an input or open dialog with that title counts too.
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
    // Copies the front before popping it; each call takes at most one answer.
    template <typename T> static T takeAnswer(std::deque<T>& queue, T fallback) {
        if (queue.empty())
            return fallback;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};
