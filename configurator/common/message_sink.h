#pragma once

#include <QString>
#include <QStringList>

// How the configurator tells the user something or asks a question. Dialogs
// talk only to this interface; the application shows real message boxes and
// tests use RecordingMessages to capture texts and script answers.
class MessageSink
{
public:
    enum class Icon { Error, Warning, Information, Question };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~MessageSink() = default;
    virtual Answer show(Icon icon, Buttons buttons, const QString &text,
                        const QString &title = QString()) = 0;

    void error(const QString &text) { show(Icon::Error, Buttons::Ok, text); }
    void warning(const QString &text) { show(Icon::Warning, Buttons::Ok, text); }
    void information(const QString &text) { show(Icon::Information, Buttons::Ok, text); }
    bool askYesNo(const QString &text)
    {
        return show(Icon::Question, Buttons::YesNo, text) == Answer::Yes;
    }
    Answer askYesNoCancel(const QString &text)
    {
        return show(Icon::Question, Buttons::YesNoCancel, text);
    }
};

// Test stand-in: records every message and answers from a script (Yes when
// the script is empty).
class RecordingMessages : public MessageSink
{
public:
    struct Shown {
        Icon icon;
        Buttons buttons;
        QString text;
    };
    QList<Shown> shown;
    QList<Answer> answers;

    Answer show(Icon icon, Buttons buttons, const QString &text, const QString &) override
    {
        shown.append({icon, buttons, text});
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Shown &s : shown)
            t.append(s.text);
        return t;
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }
};
