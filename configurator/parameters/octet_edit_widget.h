#pragma once

#include <QLineEdit>

// One decimal part of a dotted address. A typed "." is never inserted: it
// asks the owner to move on to the next part of the address chain, so an
// address can be typed as one would write it.
class OctetEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void nextOctetRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
