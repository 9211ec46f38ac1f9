#pragma once

#include "forms/UserDialogs.h"

#include <QStringList>

// Answers queued by a test, and a log of every question asked.
class FakeDialogs : public cw::UserDialogs {
public:
    QList<bool> confirmAnswers;
    QStringList saveAnswers; // "" cancels
    QStringList openAnswers;
    QTime time{12, 0};

    QStringList log;    // "Confirm|title|text", "Warning|text", "Error|text", "Save|...", ...
    QStringList opened; // addresses and files handed to the browser

    bool Confirm(QWidget*, const QString& title, const QString& text) override {
        log << QStringLiteral("Confirm|%1|%2").arg(title, text);
        return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
    }
    void Warning(QWidget*, const QString& text) override {
        log << QStringLiteral("Warning|") + text;
    }
    void Error(QWidget*, const QString& text) override { log << QStringLiteral("Error|") + text; }
    QString SaveFileName(QWidget*, const QString& filter, const QString& defaultName,
                         const QString& folder) override {
        log << QStringLiteral("Save|%1|%2|%3").arg(filter, defaultName, folder);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString OpenFileName(QWidget*, const QString& filter, const QString& folder) override {
        log << QStringLiteral("Open|%1|%2").arg(filter, folder);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    bool browserStarts = true; // what the desktop answers when a page is handed over
    bool OpenWebpage(const QString& url) override {
        opened << url;
        return browserStarts;
    }
    QTime Now() override { return time; }
};
