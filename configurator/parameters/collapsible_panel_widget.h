#pragma once

#include <QFrame>

class QToolButton;

// One numbered category of the parameter editor: a header band that folds
// the panel open and shut, over a body whose controls are placed by their
// owner. The owner gives the body height (its lowest shown control plus a
// margin); the panel is then exactly header plus body tall, or just the
// header while folded.
class CollapsiblePanel : public QFrame
{
    Q_OBJECT
public:
    explicit CollapsiblePanel(const QString &name, QWidget *parent = nullptr);

    QWidget *body() const { return m_body; }
    QString caption() const;
    void setCaption(const QString &caption);
    void setBodyHeight(int height);
    int bodyHeight() const { return m_bodyHeight; }

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

    static constexpr int HeaderHeight = 26;

signals:
    void collapsedChanged(bool collapsed);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateHeight();

    QToolButton *m_header;
    QWidget *m_body;
    int m_bodyHeight = 0;
    bool m_collapsed = false;
};
