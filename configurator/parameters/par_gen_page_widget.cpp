/*
 * Builds a scrolled column of collapsible panels from a page design, creating each row's label,
 * controls and optional button once in the constructor and indexing them by panel and control
 * name. apply() then captions, shows, enables and positions those same widgets from a laid-out
 * page whose panels and rows must match the design in count and order. User edits leave through
 * edited() as (key, text) in the key's file encoding. showValue() writes values in with signals
 * blocked, and shownValue() reads them back in the same encoding. A wheel filter on the viewport,
 * the scroll bar and the children present at construction turns wheel turns into line steps of the
 * vertical scroll bar.
 */
#include "par_gen_page_widget.h"

#include "collapsible_panel_widget.h"
#include "language_table.h"
#include "octet_edit_widget.h"
#include "par_gen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ParGenLayout;

namespace {

// Columns and rows of a panel body, in pixels.
constexpr int LabelX = 10;
constexpr int LabelWidth = 184;
constexpr int FieldX = 198;
constexpr int FieldWidth = 212;
// FullWidth is 198 + 212 - 10 = 400, so it runs from the label column's left edge to the field
// column's right edge.
constexpr int FullWidth = FieldX + FieldWidth - LabelX;
// CheckWidth is wider than FullWidth. placeRow() relies on the body's edge to clip long check box
// captions.
constexpr int CheckWidth = 440;
constexpr int OctetWidth = 44;
// OctetStep is the 44-pixel octet width plus a 12-pixel gap. Four octets starting at FieldX end at
// 198 + 3*56 + 44 = 410, which is exactly FieldX + FieldWidth.
constexpr int OctetStep = 56;
constexpr int ButtonWidth = 30;
constexpr int RowHeight = 30;
// With RowHeight 30 and ControlHeight 24, placeRow() centres each control 3 pixels below its row's
// top.
constexpr int ControlHeight = 24;
constexpr int TopMargin = 6;
constexpr int BottomMargin = 12;

// Letters typed or pasted become lower case, as the device expects names.
class LowerCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Lowercases the text in place and always returns Acceptable, so this validator changes the
    // input but never refuses any.
    State validate(QString &input, int &) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

// A key with no field table entry falls back to Text, so addControl() gives it a plain line edit.
ParEncoding encodingOf(const QString &key)
{
    const ParField *f = ParGenFields::find(key);
    return f ? f->encoding : ParEncoding::Text;
}

} // namespace

ParGenPageWidget::ParGenPageWidget(const QString &name, const Page &design,
                                   const ParGenValues &lists, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    // Only vertical scrolling is offered, and setWidgetResizable lets the column take the
    // viewport's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // eventFilter() scrolls by single steps of the scroll bar, so each wheel line moves LineStep
    // pixels.
    verticalScrollBar()->setSingleStep(LineStep);

    m_group = new QWidget;
    m_group->setObjectName(name + QStringLiteral("_Column"));
    m_column = new QVBoxLayout(m_group);
    m_column->setContentsMargins(4, 4, 4, 4);
    m_column->setSpacing(4);
    for (const ParGenLayout::Panel &p : design.panels)
        addPanel(p, lists);
    // The trailing stretch keeps the panels packed at the top when the column is shorter than the
    // viewport.
    m_column->addStretch(1);
    setWidget(m_group);

    // The filter is installed after every panel is built so that findChildren reaches all
    // controls. Widgets created later are not watched.
    watchWheel(viewport());
    watchWheel(verticalScrollBar());
    for (QWidget *w : findChildren<QWidget *>())
        watchWheel(w);
}

void ParGenPageWidget::watchWheel(QWidget *widget)
{
    widget->installEventFilter(this);
}

void ParGenPageWidget::addPanel(const ParGenLayout::Panel &panel, const ParGenValues &lists)
{
    // A second panel with the same name would replace the first in m_panels and m_rows.
    auto *w = new CollapsiblePanel(panel.name, m_group);
    m_column->addWidget(w);
    m_panels.insert(panel.name, w);
    QList<RowWidgets> rows;
    for (const Row &row : panel.rows) {
        RowWidgets r;
        // A row gets a label only when the design names one. Check rows have none, because the
        // check box shows the caption itself.
        if (!row.label.isEmpty()) {
            r.label = new QLabel(w->body());
            r.label->setObjectName(row.label);
            if (row.kind == RowKind::Heading) {
                QFont bold = r.label->font();
                bold.setBold(true);
                r.label->setFont(bold);
            }
        }
        for (const Control &c : row.controls) {
            QWidget *control = addControl(c, lists, w->body());
            r.controls.append(control);
            // Recorded for panelOf(), so a control can be traced back to the panel that holds it.
            m_panelOfControl.insert(c.name, panel.name);
        }
        if (!row.button.isEmpty()) {
            r.button = new QPushButton(QStringLiteral("..."), w->body());
            r.button->setObjectName(row.button);
            // Keeps this button from acting as a dialog's default button when it has focus.
            r.button->setAutoDefault(false);
            // The button's name is copied into the lambda so that certificateRequested says which
            // button was clicked.
            const QString button = row.button;
            connect(r.button, &QPushButton::clicked, this,
                    [this, button] { emit certificateRequested(button); });
        }
        rows.append(r);
    }
    m_rows.insert(panel.name, rows);
}

// Chooses the widget from the key's encoding. Flag gives a check box that emits "1" or "0".
// ItemText and ItemIndex give a combo box that emits either the item text or its index. Any other
// encoding gives a line edit, or an OctetEdit for octet controls. Every choice reports through
// edited() with the key.
QWidget *ParGenPageWidget::addControl(const Control &c, const ParGenValues &lists, QWidget *body)
{
    const QString key = c.key;
    const ParEncoding encoding = encodingOf(key);
    QWidget *widget = nullptr;
    if (encoding == ParEncoding::Flag) {
        auto *box = new QCheckBox(body);
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            emit edited(key, on ? QStringLiteral("1") : QStringLiteral("0"));
        });
        widget = box;
    } else if (encoding == ParEncoding::ItemText || encoding == ParEncoding::ItemIndex) {
        auto *combo = new QComboBox(body);
        // The items are added before the signal is connected, so the index change caused by
        // filling the list is not reported as an edit.
        combo->addItems(lists.items(key));
        connect(combo, &QComboBox::currentIndexChanged, this, [this, key, combo, encoding](int i) {
            emit edited(key, encoding == ParEncoding::ItemIndex ? QString::number(i)
                                                                : combo->itemText(i));
        });
        widget = combo;
    } else {
        QLineEdit *edit = nullptr;
        // OctetEdit is used as a QLineEdit here, so the length limit, the validator and
        // textChanged below apply to it as well.
        if (c.octet) {
            auto *octet = new OctetEdit(body);
            const QString name = c.name;
            connect(octet, &OctetEdit::nextOctetRequested, this,
                    [this, name] { emit nextOctetRequested(name); });
            edit = octet;
        } else {
            edit = new QLineEdit(body);
        }
        if (c.maxLength > 0)
            edit->setMaxLength(c.maxLength);
        // digitsOnly wins over lowerCase, so a control gets at most one validator. The pattern
        // also accepts an empty text.
        if (c.digitsOnly)
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
        else if (c.lowerCase)
            edit->setValidator(new LowerCaseValidator(edit));
        connect(edit, &QLineEdit::textChanged, this,
                [this, key](const QString &text) { emit edited(key, text); });
        widget = edit;
    }
    // The design's control name becomes the objectName and is the key of m_controls.
    widget->setObjectName(c.name);
    m_controls.insert(c.name, widget);
    // Controls without a key cannot be reached by showValue() or shownValue(). If two controls
    // share a key, the later one wins.
    if (!key.isEmpty())
        m_controlOfKey.insert(key, c.name);
    return widget;
}

CollapsiblePanel *ParGenPageWidget::panelOf(const QString &controlName) const
{
    // Two lookups: from control name to panel name, then from panel name to panel widget.
    return m_panels.value(m_panelOfControl.value(controlName));
}

// Lays out each panel from TopMargin downward, one RowHeight per shown row. With three shown rows,
// y is 6, 36 and 66. The last row's controls span 69 to 93, so the body height becomes 93 + 12 =
// 105. A panel with no shown row gets a body of 12.
void ParGenPageWidget::apply(const Page &page, const LanguageTable &language)
{
    for (const ParGenLayout::Panel &p : page.panels) {
        CollapsiblePanel *w = m_panels.value(p.name);
        QList<RowWidgets> &rows = m_rows[p.name];
        if (!w || rows.size() != p.rows.size())
            continue; // the design always matches; nothing sensible to show otherwise
        // Numbered panels build their caption through Panel::caption(); the others use their plain
        // language entry.
        w->setCaption(p.number > 0 ? p.caption(language) : language.at(p.captionEntry));
        int bottom = 0;
        int y = TopMargin;
        for (int i = 0; i < rows.size(); ++i) {
            // applyRow() also runs for hidden rows, so that their widgets are hidden too.
            applyRow(p.rows.at(i), rows[i], language);
            if (!p.rows.at(i).visible)
                continue;
            // The check box was already placed at CheckWidth by the previous row. It is narrowed
            // to the label column here, and y is moved back up so this field lands on the same
            // line.
            if (besideCheck(p.rows, i)) {
                // The check box before it is this field's caption.
                rows[i - 1].controls.at(0)->resize(LabelWidth, ControlHeight);
                y -= RowHeight;
            }
            bottom = placeRow(p.rows.at(i), rows[i], y);
            y += RowHeight;
        }
        w->setBodyHeight(bottom + BottomMargin);
        w->setVisible(p.visible);
    }
}

void ParGenPageWidget::applyRow(const Row &row, RowWidgets &w, const LanguageTable &language)
{
    // Entry 0 means no caption. The same text serves as the label and as a check box's own text.
    const QString caption = row.captionEntry ? language.at(row.captionEntry) : QString();
    if (w.label) {
        w.label->setText(caption);
        w.label->setVisible(row.visible);
    }
    // The loop stops at the shorter of the design's and the widgets' control lists. A control is
    // shown only when both its row and itself are visible, while enabling is set independently of
    // visibility.
    for (int i = 0; i < row.controls.size() && i < w.controls.size(); ++i) {
        const Control &c = row.controls.at(i);
        QWidget *control = w.controls.at(i);
        if (auto *box = qobject_cast<QCheckBox *>(control))
            box->setText(caption);
        control->setToolTip(c.hintEntry ? language.at(c.hintEntry) : QString());
        control->setVisible(row.visible && c.visible);
        control->setEnabled(c.enabled);
    }
    if (w.button) {
        w.button->setToolTip(row.buttonHintEntry ? language.at(row.buttonHintEntry) : QString());
        w.button->setVisible(row.visible);
    }
}

// A field without a caption right after a shown check box (the diagnostic
// position after "Diagnostic") shares its row, the check box serving as its
// caption; alone on a row of its own it would have none.
bool ParGenPageWidget::besideCheck(const QList<Row> &rows, int i)
{
    // For a visible check row followed by an edit row with caption entry 0, i = 1 gives true. i =
    // 0 is always false.
    return i > 0 && rows.at(i).kind == RowKind::Edit && rows.at(i).captionEntry == 0
           && rows.at(i - 1).kind == RowKind::Check && rows.at(i - 1).visible;
}

// Places a shown row at y and returns the bottom of its lowest control.
int ParGenPageWidget::placeRow(const Row &row, RowWidgets &w, int y)
{
    // (30 - 24) / 2 = 3 pixels down from the row's top.
    const int top = y + (RowHeight - ControlHeight) / 2;
    const bool labelled = w.label != nullptr;
    if (w.label)
        w.label->setGeometry(LabelX, top, row.kind == RowKind::Heading ? FullWidth : LabelWidth,
                             ControlHeight);
    int x = labelled ? FieldX : LabelX;
    switch (row.kind) {
    case RowKind::Heading: break;
    case RowKind::Check:
        // Check box captions are the longest texts; they may use the whole
        // body, whose edge clips them.
        w.controls.at(0)->setGeometry(LabelX, top, CheckWidth, ControlHeight);
        break;
    case RowKind::Combo:
    case RowKind::Edit: {
        // A field without a caption sits in the field column; the product
        // code list is the panel's only control and takes the whole width.
        const bool whole = row.kind == RowKind::Combo && !labelled;
        x = whole ? LabelX : FieldX;
        w.controls.at(0)->setGeometry(x, top, whole ? FullWidth : FieldWidth, ControlHeight);
        break;
    }
    case RowKind::Certificate:
        // The field is 212 - 30 - 4 = 178 pixels wide. The button starts at 198 + 212 - 30 = 380,
        // which leaves a 4-pixel gap.
        w.controls.at(0)->setGeometry(FieldX, top, FieldWidth - ButtonWidth - 4, ControlHeight);
        if (w.button)
            w.button->setGeometry(FieldX + FieldWidth - ButtonWidth, top, ButtonWidth,
                                  ControlHeight);
        break;
    case RowKind::Address:
    case RowKind::CheckedAddress: {
        int first = 0;
        if (row.kind == RowKind::CheckedAddress) {
            // The check box sits in the label column, and the octets after it start at index 1.
            w.controls.at(0)->setGeometry(LabelX, top, LabelWidth, ControlHeight);
            first = 1;
        }
        // Octet k (counting from 0) starts at 198 + k*56: 198, 254, 310 and 366.
        for (int i = first; i < w.controls.size(); ++i)
            w.controls.at(i)->setGeometry(FieldX + (i - first) * OctetStep, top, OctetWidth,
                                          ControlHeight);
        break;
    }
    }
    // Heading rows also return this bottom, so they count toward the body height.
    return top + ControlHeight;
}

bool ParGenPageWidget::showValue(const QString &key, const QString &value)
{
    // Returns false when the key was never mapped to a control on this page.
    QWidget *w = m_controls.value(m_controlOfKey.value(key));
    if (!w)
        return false;
    // Blocks signals so that a value put in here is not echoed back through edited().
    const QSignalBlocker quiet(w);
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        // Any value other than "1" unchecks the box.
        box->setChecked(value == QLatin1String("1"));
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // With ItemIndex, non-numeric text gives index 0. With ItemText, the match ignores case,
        // and a missing item gives -1, which leaves the combo box with no current item.
        combo->setCurrentIndex(encodingOf(key) == ParEncoding::ItemIndex
                                   ? value.toInt()
                                   : combo->findText(value, Qt::MatchFixedString));
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // Setting the text only when it differs leaves the cursor where it is when the value is
        // unchanged.
        if (edit->text() != value)
            edit->setText(value);
    }
    return true;
}

// An unmapped key gives a null widget; qobject_cast then yields null, and the result is an empty
// string.
QString ParGenPageWidget::shownValue(const QString &key) const
{
    const QWidget *w = m_controls.value(m_controlOfKey.value(key));
    if (auto *box = qobject_cast<const QCheckBox *>(w))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return encodingOf(key) == ParEncoding::ItemIndex ? QString::number(combo->currentIndex())
                                                         : combo->currentText();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    return QString();
}

bool ParGenPageWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Non-wheel events, and any events while the page is hidden, take the normal path.
    if (event->type() != QEvent::Wheel || !isVisible())
        return QScrollArea::eventFilter(watched, event);
    // Over the group the wheel always scrolls the group, a line at a time,
    // and never turns a list or a field under the pointer.
    const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
    // A purely horizontal wheel turn carries no vertical delta and is passed on.
    if (delta == 0)
        return QScrollArea::eventFilter(watched, event);
    const auto action =
        delta < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    // Scrolls wheelScrollLines() single steps. With 3 lines and LineStep 20, one notch moves 60
    // pixels.
    const int lines = QApplication::wheelScrollLines();
    for (int i = 0; i < lines; ++i)
        verticalScrollBar()->triggerAction(action);
    event->accept();
    // Consuming the event keeps combo boxes and fields under the pointer from reacting to the
    // wheel.
    return true;
}
