#pragma once

#include "message_sink.h"

class QWidget;

// Real message boxes for the running program.
class QtMessageBoxes : public MessageSink
{
public:
    explicit QtMessageBoxes(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget *parent) { m_parent = parent; }
    // Caption of a box shown without a title of its own. The program sets it
    // rather than an application display name, which the window system would
    // append to every window caption.
    void setDefaultTitle(const QString &title) { m_defaultTitle = title; }
    Answer show(Icon icon, Buttons buttons, const QString &text, const QString &title) override;

private:
    QWidget *m_parent;
    QString m_defaultTitle;
};
