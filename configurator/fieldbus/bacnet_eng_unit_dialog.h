#pragma once

#include <QDialog>

struct AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TitlePanel;

// Picks a BACnet engineering unit by category for an "Eng. Unit" cell of
// the BACnet access editor. The field takes a typed number as well.
class TFBACnet_Eng_Unit : public QDialog
{
    Q_OBJECT
public:
    explicit TFBACnet_Eng_Unit(AppContext &ctx, QWidget *parent = nullptr);

    void Set_Lang();

    // Shows the picker for a cell's text; on OK the text becomes the
    // field's and true is returned, on Cancel it is left alone.
    bool edit(QString &unitText);

    void CB_Select_TypeSelect();
    void Btn_Select_Eng_UnitClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void showDescription();

    AppContext &m_ctx;
    TitlePanel *m_title;
    QLabel *L_Selected_Unit;
    QLineEdit *E_Eng_Unit;
    QLabel *L_Desc_Unit;
    QLabel *L_Select_New_Unit;
    QLabel *L_Select_Type;
    QComboBox *CB_Select_Type;
    QLabel *L_Select_Unit;
    QComboBox *CB_Select_Unit;
    QPushButton *Btn_Select_Eng_Unit;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
