/*
 * Builds a fixed-size unit picker from hand-placed widgets: a line edit for the unit number, with
 * its description beside it, and category and unit lists whose pick the select button copies into
 * the line edit. edit() loads a cell's text, runs the dialog modally and returns the line edit's
 * text on OK.
 */
#include "bacnet_eng_unit_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "bacnet_eng_units.h"
#include "title_panel_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int ClientWidth = 520;
constexpr int ClientHeight = 300;

template <class T> T *named(const char *name, QWidget *parent)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFBACnet_Eng_Unit"));
    setFixedSize(ClientWidth, ClientHeight);
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());

    const int left = 16;
    const int wide = ClientWidth - 2 * left;
    // Rows stack downward from below the title panel, and y grows by each row's height plus a gap.
    int y = TitlePanel::Height + 10;
    L_Selected_Unit = named<QLabel>("L_Selected_Unit", this);
    L_Selected_Unit->setGeometry(left, y, wide, 20);
    y += 22;
    E_Eng_Unit = named<QLineEdit>("E_Eng_Unit", this);
    E_Eng_Unit->setGeometry(left, y, 90, 24);
    L_Desc_Unit = named<QLabel>("L_Desc_Unit", this);
    L_Desc_Unit->setGeometry(left + 100, y, wide - 100, 24);
    // A typed number is described as it is typed.
    connect(E_Eng_Unit, &QLineEdit::textEdited, this, [this] { showDescription(); });

    y += 40;
    L_Select_New_Unit = named<QLabel>("L_Select_New_Unit", this);
    QFont bold = L_Select_New_Unit->font();
    bold.setBold(true);
    L_Select_New_Unit->setFont(bold);
    L_Select_New_Unit->setGeometry(left, y, wide, 20);
    y += 24;
    L_Select_Type = named<QLabel>("L_Select_Type", this);
    L_Select_Type->setGeometry(left, y, 180, 20);
    L_Select_Unit = named<QLabel>("L_Select_Unit", this);
    L_Select_Unit->setGeometry(left + 200, y, wide - 200, 20);
    y += 22;
    CB_Select_Type = named<QComboBox>("CB_Select_Type", this);
    CB_Select_Type->setGeometry(left, y, 180, 26);
    CB_Select_Type->addItems(BacnetEngUnits::categories());
    // activated fires only on a user choice, so the unit list is filled for the first time from
    // FormShow.
    connect(CB_Select_Type, QOverload<int>::of(&QComboBox::activated), this,
            [this] { CB_Select_TypeSelect(); });
    CB_Select_Unit = named<QComboBox>("CB_Select_Unit", this);
    CB_Select_Unit->setGeometry(left + 200, y, wide - 200, 26);
    CB_Select_Unit->setMaxVisibleItems(20);
    y += 34;
    Btn_Select_Eng_Unit = named<QPushButton>("Btn_Select_Eng_Unit", this);
    Btn_Select_Eng_Unit->setGeometry(left + 200, y, wide - 200, 28);
    connect(Btn_Select_Eng_Unit, &QPushButton::clicked, this,
            &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);

    Btn_OK = named<QPushButton>("Btn_OK", this);
    // OK is 100 wide and sits 8 left of Cancel, with a 16-pixel right margin: OK starts at 520 -
    // 16 - 200 - 8 = 296, and Cancel at 404.
    Btn_OK->setGeometry(ClientWidth - 16 - 2 * 100 - 8, ClientHeight - 40, 100, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    Btn_Cancel = named<QPushButton>("Btn_Cancel", this);
    Btn_Cancel->setGeometry(ClientWidth - 16 - 100, ClientHeight - 40, 100, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    orderOkCancel(Btn_OK, Btn_Cancel);
    // With no default button, Enter in the line edit neither closes the dialog nor copies a unit.
    for (QPushButton *b : {Btn_Select_Eng_Unit, Btn_OK, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Set_Lang();
}

void TFBACnet_Eng_Unit::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(2700));
    m_title->setDescription(t.at(2701));
    Btn_OK->setText(t.at(2702));
    Btn_Cancel->setText(t.at(2703));
    L_Selected_Unit->setText(t.at(2704));
    L_Select_New_Unit->setText(t.at(2705));
    L_Select_Type->setText(t.at(2706));
    L_Select_Unit->setText(t.at(2707));
    Btn_Select_Eng_Unit->setText(t.at(2708));
}

bool TFBACnet_Eng_Unit::edit(QString &unitText)
{
    E_Eng_Unit->setText(unitText);
    // This is needed here because textEdited does not fire for setText.
    showDescription();
    if (exec() != QDialog::Accepted)
        return false;
    // The text is taken as it stands, typed ones included; it is not checked to be a unit number.
    unitText = E_Eng_Unit->text();
    return true;
}

void TFBACnet_Eng_Unit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore, so the unit list is
    // reset only when exec shows the dialog.
    if (!event->spontaneous())
        FormShow();
}

void TFBACnet_Eng_Unit::FormShow()
{
    CB_Select_TypeSelect();
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect()
{
    CB_Select_Unit->clear();
    CB_Select_Unit->addItems(BacnetEngUnits::unitNamesOf(CB_Select_Type->currentIndex()));
    CB_Select_Unit->setCurrentIndex(0);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick()
{
    // Both are list positions; an empty unit list gives index -1, which unitAt turns into unit 0.
    const int number =
        BacnetEngUnits::unitAt(CB_Select_Type->currentIndex(), CB_Select_Unit->currentIndex());
    E_Eng_Unit->setText(QString::number(number));
    showDescription();
}

void TFBACnet_Eng_Unit::showDescription()
{
    L_Desc_Unit->setText(QStringLiteral("-> ") + BacnetEngUnits::describeText(E_Eng_Unit->text()));
}
