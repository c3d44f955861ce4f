#pragma once

#include <QDialog>

#include <memory>

struct AppContext;
class EchoTransport;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TitlePanel;
class UpdateHandOver;

// "Update Device by Ethernet": asks for the device's address, checks that it
// answers, writes the two update jobs and starts device_updater. The dialog
// stays open after an update; Cancel closes it.
class TFBoot : public QDialog
{
    Q_OBJECT
public:
    // transport: the echo client; the real ICMP client when none is given.
    explicit TFBoot(AppContext &ctx, QWidget *parent = nullptr, EchoTransport *transport = nullptr);
    ~TFBoot() override;

    // Set by the main window before every showing; 1 is the Ethernet update
    // layout, the only one this program uses.
    int Form_Type = 1;

    void Set_Lang();
    void FormShow();
    void Btn_UpdateClick();

    // The four address fields joined with "." exactly as typed.
    QString ipAddress() const;

    // The sequence behind Btn_Update (tests set the updater and time-outs).
    UpdateHandOver &handOver() { return *m_handOver; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void layoutForType();

    AppContext &m_ctx;
    std::unique_ptr<EchoTransport> m_ownTransport;
    std::unique_ptr<UpdateHandOver> m_handOver;
    bool m_busy = false;

    TitlePanel *m_title;
    QFrame *P_IP;
    QLabel *L_IP_Address;
    QLineEdit *E_IP1;
    QLineEdit *E_IP2;
    QLineEdit *E_IP3;
    QLineEdit *E_IP4;
    QFrame *P_Buttons;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_Update;
};
