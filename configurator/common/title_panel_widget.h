#pragma once

#include <QFrame>

class QLabel;
class QLayout;

// The white band at the top of the dialogs: the product's software code in
// large letters (L_SW_Code) and a description line under it (L_SW_Desc).
class TitlePanel : public QFrame
{
    Q_OBJECT
public:
    explicit TitlePanel(QWidget *parent, int width);

    void setCode(const QString &code);
    void setDescription(const QString &text);
    // Lays out the dialog that owns the band: the band edge to edge at the
    // top, body under it taking the rest.
    void placeAbove(QLayout *body);

    static constexpr int Height = 56;

private:
    QLabel *m_code;
    QLabel *m_description;
};
