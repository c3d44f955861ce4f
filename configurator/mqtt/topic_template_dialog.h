#pragma once

#include "topic_keywords.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// Edits one template text and lists the keywords the gateway replaces in it.
// The context fields keep their values between uses, so a caller that sets
// only TopicTemplate gets the other two from the previous use.
class TFTopicTemplate : public QDialog
{
    Q_OBJECT
public:
    explicit TFTopicTemplate(AppContext &ctx, QWidget *parent = nullptr);

    int TopicTemplate = 0;
    int Working_Mode = 0;
    int Pub_Sub = 0;

    void setText(const QString &text);
    QString text() const;

    // Shows the dialog modally; true with the edited text on OK.
    bool edit(QString &text);

    void Set_Lang();
    void Laod_Keywords();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    AppContext &m_ctx;
    QLabel *m_code;
    QLabel *m_subtitle;
    QLabel *m_listLabel;
    QPlainTextEdit *RE_TopicTemplate;
    QTableWidget *ASG_Keywords;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
