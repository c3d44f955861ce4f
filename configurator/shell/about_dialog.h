#pragma once

#include <QDialog>

struct AppContext;
class QLabel;
class QPushButton;

// "About...": the product's identity, version and document code, and the
// maker's web address. The texts are not translated.
class TFAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFAbout(AppContext &ctx, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openProductPage();

    AppContext &m_ctx;
    QLabel *I_Logo;
    QLabel *L_Web;
};
