/*
 * Shows the PROFINET device catalogue as a tree beside an info panel and keeps the chosen access
 * point in the public Selected_* fields for the caller to read. Each showing clears the selection
 * and rebuilds the tree from the catalogue's view, remembering which tree items stand for access
 * points. Choosing an item refills the selection, or leaves it empty for a group. Add Device takes
 * a file from chooseFile and rebuilds the tree only when the file was added.
 */
#include "profinet_catalog_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "gsdml_catalog.h"
#include "gsdml_catalog_add.h"
#include "screen_fit_widget.h"
#include "title_panel_widget.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int ClientWidth = 800;
constexpr int ClientHeight = 500;
// The picture value that marks an access point node; any other value is shown and treated as a
// group.
constexpr int DevicePicture = 1;

} // namespace

TFPROFINETCatalog::TFPROFINETCatalog(AppContext &ctx, GsdmlCatalog &catalog, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_catalog(catalog)
{
    setObjectName(QStringLiteral("TFPROFINETCatalog"));
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);
    // Picture 0 for groups, 1 for access points.
    m_groupIcon = style()->standardIcon(QStyle::SP_DirIcon);
    m_deviceIcon = style()->standardIcon(QStyle::SP_ComputerIcon);

    TV_Catalog = new QTreeWidget(this);
    TV_Catalog->setObjectName(QStringLiteral("TV_Catalog"));
    TV_Catalog->setHeaderHidden(true);
    TV_Catalog->setRootIsDecorated(false);
    TV_Catalog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Catalog->setItemsExpandable(true);
    TV_Catalog->setExpandsOnDoubleClick(true);
    // Changing the current item, by mouse or keyboard, refills the selection and the info panel.
    connect(TV_Catalog, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { TV_CatalogClick(item); });
    // A double-click on an access point takes it, as OK would.
    connect(TV_Catalog, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Refreshed here too, so the accept below reads the double-clicked item. A double-click on
        // a group leaves Selected_GSDML null, so it only expands or collapses.
        TV_CatalogClick(item);
        if (Selected_GSDML)
            accept();
    });

    RE_Info = new QPlainTextEdit(this);
    RE_Info->setObjectName(QStringLiteral("RE_Info"));
    RE_Info->setReadOnly(true);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(TV_Catalog);
    splitter->addWidget(RE_Info);
    // The two panes split the 800-pixel client width as 500 for the tree and 300 for the info
    // text.
    splitter->setSizes({500, 300});

    Btn_Add_Device = namedButton("Btn_Add_Device", this);
    Btn_OK = namedButton("Btn_OK", this);
    Btn_Cancel = namedButton("Btn_Cancel", this);
    connect(Btn_Add_Device, &QPushButton::clicked, this, &TFPROFINETCatalog::Btn_Add_DeviceClick);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Btn_Add_Device);
    addOkCancel(buttons, Btn_OK, Btn_Cancel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(splitter, 1);
    body->addLayout(buttons);
    m_title->placeAbove(body);

    // The default chooser is a file dialog filtered to XML files. Cancelling it returns an empty
    // path, which Btn_Add_DeviceClick ignores.
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("GSDML File (*.xml);;All File (*)"));
    };
    // Runs last because it sets texts on the title panel and on all three buttons, which must
    // already exist.
    Set_Lang();
}

void TFPROFINETCatalog::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(2200));
    m_title->setDescription(t.at(2201));
    // Each entry pairs a button with the language table indices of its caption and its tooltip.
    const struct {
        QPushButton *button;
        int text, tip;
    } buttons[] = {{Btn_OK, 2202, 2203}, {Btn_Cancel, 2204, 2205}, {Btn_Add_Device, 2206, 2207}};
    for (const auto &b : buttons) {
        b.button->setText(t.at(b.text));
        b.button->setToolTip(t.at(b.tip));
    }
}

void TFPROFINETCatalog::showEvent(QShowEvent *event)
{
    // A selection left from an earlier showing is dropped before the tree is rebuilt.
    clearSelection();
    Show_Catalog();
    QDialog::showEvent(event);
}

void TFPROFINETCatalog::clearSelection()
{
    Selected_GSDML = nullptr;
    Selected_Device_ID.clear();
    Selected_Device.clear();
    Selected_CategoryRef.clear();
    RE_Info->clear();
}

void TFPROFINETCatalog::Show_Catalog()
{
    // The items point into the catalogue's view: drop them first.
    const QSignalBlocker block(TV_Catalog);
    TV_Catalog->clear();
    m_devices.clear();
    clearSelection();
    // The catalogue refreshes its view first. The new items are then built from that view.
    m_catalog.Show_Catalog();
    addNodes(nullptr, m_catalog.view());
}

void TFPROFINETCatalog::addNodes(QTreeWidgetItem *parent,
                                 const std::vector<GsdmlCatalogViewNode> &nodes)
{
    for (const GsdmlCatalogViewNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TV_Catalog);
        item->setText(0, node.caption);
        item->setIcon(0, node.picture == DevicePicture ? m_deviceIcon : m_groupIcon);
        // The picture is stored on the item so TV_CatalogClick can tell access points from groups
        // without the view.
        item->setData(0, Qt::UserRole, node.picture);
        // Only nodes carrying a device are recorded, so m_devices maps access point items to their
        // catalogue nodes.
        if (node.device)
            m_devices.insert(item, node.device);
        addNodes(item, node.children);
        // Children are added first and every level is expanded, so the whole tree shows open.
        item->setExpanded(true);
    }
}

void TFPROFINETCatalog::TV_CatalogClick(QTreeWidgetItem *item)
{
    // Clearing first means a group, a null item or an unknown item leaves no selection and an
    // empty info panel.
    clearSelection();
    if (!item || item->data(0, Qt::UserRole).toInt() != DevicePicture)
        return;
    // QHash::value gives nullptr for an item that was never recorded.
    const TCat_Node *device = m_devices.value(item);
    if (!device)
        return;
    Selected_GSDML = device->gsdml;
    Selected_Device_ID = device->FModuleNameID;
    Selected_Device = device->FModuleName;
    Selected_CategoryRef = device->FCategoryRef;
    RE_Info->setPlainText(deviceInfoText(*device));
}

void TFPROFINETCatalog::Btn_Add_DeviceClick()
{
    // An unset chooser counts as an empty path, so nothing is added.
    const QString path = chooseFile ? chooseFile() : QString();
    if (!path.isEmpty())
        addFile(path);
}

void TFPROFINETCatalog::addFile(const QString &path)
{
    const GsdmlCatalogAdd::Outcome outcome = GsdmlCatalogAdd::addFile(
        m_catalog, m_ctx.workspace.Path_PROFINET_Catalog, path, *m_ctx.messages);
    // Any outcome other than Added leaves the tree and the current selection as they were.
    if (outcome == GsdmlCatalogAdd::Outcome::Added)
        Show_Catalog();
}
