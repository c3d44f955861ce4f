#pragma once

#include "http_rest_client_checks.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TitlePanel;

// The settings of one REST client (URL, TLS material, mnemonic), for a new
// client or an existing one.
class TFHTTPREST_Client_Add_Modify : public QDialog
{
    Q_OBJECT
public:
    explicit TFHTTPREST_Client_Add_Modify(AppContext &ctx, QWidget *parent = nullptr);
    ~TFHTTPREST_Client_Add_Modify() override;

    // True in add mode, false in modify mode; set by edit().
    bool Add_Mode = true;

    // Picks a certificate or key file: (owner, caption, start folder) ->
    // chosen path, empty on cancel. A file dialog by default; tests replace
    // it.
    std::function<QString(QWidget *, const QString &, const QString &)> chooseFile;

    // Shows the settings modally; on OK they are replaced by the typed ones
    // and true is returned.
    bool edit(ClientSettings &settings, bool addMode);

    // Fills the fields for the mode (what edit() does before showing).
    void prepare(const ClientSettings &settings, bool addMode);
    ClientSettings settings() const;

    bool Check_Data();
    void ShowHideFields();
    void Set_Lang();

private:
    QLabel *label(const char *name);
    QPushButton *pickButton(const char *name, QLineEdit *target);
    void pickFile(QLineEdit *target, const QString &caption);
    void Btn_OKClick();

    AppContext &m_ctx;
    TitlePanel *m_title;
    QWidget *m_fields;
    QScrollArea *m_scroll;
    QCheckBox *CB_Enable;
    QLabel *L_Client_URL;
    QLineEdit *E_Client_URL;
    QCheckBox *CB_Enable_TLS;
    QLabel *L_TLS_Server_Cert;
    QLineEdit *RE_TLS_Server_Cert;
    QPushButton *Btn_TLS_Server_Cert;
    QLabel *L_TLS_Client_Cert;
    QLineEdit *RE_TLS_Client_Cert;
    QPushButton *Btn_TLS_Client_Cert;
    QLabel *L_TLS_Client_Key;
    QLineEdit *RE_TLS_Client_Key;
    QPushButton *Btn_TLS_Client_Key;
    QLabel *L_TLS_Client_Key_Pass;
    QLineEdit *E_TLS_Client_Key_Pass;
    QLabel *L_Mnemonic;
    QLineEdit *E_Mnemonic;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
