#pragma once

#include "par_gen_layout.h"

#include <QHash>
#include <QScrollArea>

class CollapsiblePanel;
class LanguageTable;
class ParGenValues;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One page of the "Set Communication" editor: the column of collapsible
// panels of one tab inside a scrolled group. It creates a control for every
// row of the designed page once, then shows, hides, enables, captions and
// places them as each laid-out page says. Controls report user edits as
// (key, text) in the file encoding; values put in by showValue() are not
// reported back.
class ParGenPageWidget : public QScrollArea
{
    Q_OBJECT
public:
    // lists: values whose items() fill the fixed lists (product codes).
    ParGenPageWidget(const QString &name, const ParGenLayout::Page &design,
                     const ParGenValues &lists, QWidget *parent = nullptr);

    // Texts, numbering, visibility, enabling and positions of a laid-out page.
    void apply(const ParGenLayout::Page &page, const LanguageTable &language);

    // Puts the value of a key into its control; false when the key has no
    // control on this page.
    bool showValue(const QString &key, const QString &value);
    // The text a control shows, in its key's file encoding.
    QString shownValue(const QString &key) const;

    QWidget *control(const QString &name) const { return m_controls.value(name); }
    CollapsiblePanel *panel(const QString &name) const { return m_panels.value(name); }
    // The panel holding a control, or nullptr.
    CollapsiblePanel *panelOf(const QString &controlName) const;
    QStringList keys() const { return m_controlOfKey.keys(); }

    // Pixels of one wheel line.
    static constexpr int LineStep = 20;

signals:
    void edited(const QString &key, const QString &text);
    void certificateRequested(const QString &button);
    void nextOctetRequested(const QString &control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowWidgets {
        QLabel *label = nullptr;
        QList<QWidget *> controls;
        QPushButton *button = nullptr;
    };

    void addPanel(const ParGenLayout::Panel &panel, const ParGenValues &lists);
    QWidget *addControl(const ParGenLayout::Control &c, const ParGenValues &lists, QWidget *body);
    int placeRow(const ParGenLayout::Row &row, RowWidgets &w, int y);
    static bool besideCheck(const QList<ParGenLayout::Row> &rows, int i);
    void applyRow(const ParGenLayout::Row &row, RowWidgets &w, const LanguageTable &language);
    void watchWheel(QWidget *widget);

    QWidget *m_group;
    QVBoxLayout *m_column;
    QHash<QString, CollapsiblePanel *> m_panels;
    QHash<QString, QWidget *> m_controls;     // objectName -> control
    QHash<QString, QString> m_controlOfKey;   // key -> objectName
    QHash<QString, QString> m_panelOfControl; // objectName -> panel name
    QHash<QString, QList<RowWidgets>> m_rows; // panel name -> rows in design order
};
