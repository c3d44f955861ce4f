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
    Answer show(Icon icon, Buttons buttons, const QString &text, const QString &title) override;

private:
    QWidget *m_parent;
};
