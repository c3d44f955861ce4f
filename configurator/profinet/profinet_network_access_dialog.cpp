/*
 * Edits the PROFINET network of the project. A read-only grid lists the built devices of
 * m_network, and the panel below shows and edits the device on the current row. showEvent reloads
 * the network file each time and keeps its serialised bytes, so hasChanges() can tell edits from
 * the loaded state. OK saves through saveOver and empties the network; Cancel and Escape ask
 * before dropping changes. The modules button hands the selected device to the child modules
 * dialog, which writes its working copies back only on Accepted.
 */
#include "profinet_network_access_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "profinet_gsdml_folder.h"
#include "profinet_modules_def_dialog.h"
#include "screen_fit_widget.h"
#include "string_grid_view.h"
#include "title_panel_widget.h"
#include "validators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Client size handed to ScreenFit::resizeWithin and used as the title panel's width.
constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 583;
// Longest accepted name of station, in characters: a 32-character name is refused.
constexpr int MaxNameOfStation = 31;

// Creates a widget of type W under parent with the given object name.
template <class W> W *named(const char *name, QWidget *parent)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

TFPROFINET_Network_Access::TFPROFINET_Network_Access(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFPROFINET_Network_Access"));
    setMinimumSize(ScreenFit::EditorMinimumWidth, ScreenFit::EditorMinimumHeight);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    ScreenFit::keepOnScreen(this);
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    // Six read-only columns over TDeviceGridRow records; a row whose device is null shows blank in
    // every column.
    m_grid = new RecordTableModel<TDeviceGridRow>(1, 6, this);
    m_grid->setNumberColumn(false);
    using Row = TDeviceGridRow;
    auto none = [](Row &, const QString &) {};
    // text turns a device accessor into a getter that is blank for the empty placeholder row.
    auto text = [](std::function<QString(const TPROFINET_Device &)> f) {
        return [f](const Row &r) { return r.device ? f(*r.device) : QString(); };
    };
    m_grid->bindColumn(
        0, [](const Row &r) { return r.device ? QString::number(r.index) : QString(); }, none);
    m_grid->bindColumn(1, text([](const TPROFINET_Device &d) { return d.vendorName(); }), none);
    m_grid->bindColumn(2, text([](const TPROFINET_Device &d) { return d.mainFamily(); }), none);
    m_grid->bindColumn(3, text([](const TPROFINET_Device &d) { return d.productFamily(); }), none);
    m_grid->bindColumn(4, text([](const TPROFINET_Device &d) { return d.FNameOfStation; }), none);
    m_grid->bindColumn(
        5, [](const Row &) { return QString(); }, none);
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnReadOnly(c, true);

    ASG_Devices = new StringGridView(this);
    ASG_Devices->setObjectName(QStringLiteral("ASG_Devices"));
    ASG_Devices->setTableModel(m_grid);
    ASG_Devices->setRowSelection(true);
    ASG_Devices->setOptionFlags(nullptr, &ctx.workspace.Enable_Double_Click_Auto_Size);
    ASG_Devices->setCellColumnWidths({70, 200, 150, 250, 250, 150});
    // Double-clicks on the grid area are handled in eventFilter.
    ASG_Devices->viewport()->installEventFilter(this);
    connect(ASG_Devices, &StringGridView::currentCellChanged, this,
            [this](int, int) { showDevice(selectedDevice()); });

    Btn_Add_Device = namedButton("Btn_Add_Device", this);
    Btn_Delete_Device = namedButton("Btn_Delete_Device", this);
    Btn_Modules = namedButton("Btn_Modules", this);
    connect(Btn_Add_Device, &QPushButton::clicked, this, &TFPROFINET_Network_Access::addDevice);
    connect(Btn_Delete_Device, &QPushButton::clicked, this,
            &TFPROFINET_Network_Access::deleteDevice);
    connect(Btn_Modules, &QPushButton::clicked, this, &TFPROFINET_Network_Access::defineModules);
    auto *gridButtons = new QHBoxLayout;
    gridButtons->addWidget(Btn_Add_Device);
    gridButtons->addWidget(Btn_Delete_Device);
    gridButtons->addWidget(Btn_Modules);
    gridButtons->addStretch();

    // The properties scroll with the mouse wheel (QScrollArea uses the
    // system's wheel line count).
    P_Properties = named<QScrollArea>("P_Properties", this);
    P_Properties->setWidgetResizable(true);
    auto *panel = new QWidget;
    buildProperties(panel);
    P_Properties->setWidget(panel);

    Btn_OK = namedButton("Btn_OK", this);
    Btn_Cancel = namedButton("Btn_Cancel", this);
    connect(Btn_OK, &QPushButton::clicked, this, &TFPROFINET_Network_Access::okClicked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    addOkCancel(buttons, Btn_OK, Btn_Cancel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(ASG_Devices, 3);
    body->addLayout(gridButtons);
    body->addWidget(P_Properties, 2);
    body->addLayout(buttons);
    m_title->placeAbove(body);

    // The child dialog is created once and reused for every device. runModal defaults to exec()
    // and is what defineModules calls.
    m_modules = new TFPROFINET_Modules_Def(ctx, this);
    runModal = [](QDialog &d) { return d.exec(); };
    Set_Lang();
}

TFPROFINET_Network_Access::~TFPROFINET_Network_Access() = default;

void TFPROFINET_Network_Access::buildProperties(QWidget *panel)
{
    m_propertiesTitle = named<QLabel>("L_Properties", panel);
    m_nameLabel = named<QLabel>("L_NameOfStation", panel);
    m_ipLabel = named<QLabel>("L_IPAddress", panel);
    m_timingTitle = named<QLabel>("L_Timing", panel);
    m_updateLabel = named<QLabel>("L_UpdateTime", panel);
    m_answerLabel = named<QLabel>("L_AnswerTimeOut", panel);
    QFont bold = m_propertiesTitle->font();
    bold.setBold(true);
    m_propertiesTitle->setFont(bold);
    m_timingTitle->setFont(bold);

    E_NameOfStation = named<QLineEdit>("E_NameOfStation", panel);
    E_IPAddress = named<QLineEdit>("E_IPAddress", panel);
    connect(E_NameOfStation, &QLineEdit::editingFinished, this,
            &TFPROFINET_Network_Access::nameOfStationExit);
    connect(E_IPAddress, &QLineEdit::editingFinished, this,
            &TFPROFINET_Network_Access::ipAddressExit);
    CB_UpdateTime = named<QComboBox>("CB_UpdateTime", panel);
    CB_AnswerTime = named<QComboBox>("CB_AnswerTime", panel);
    // One item per answer index from 0 to MaxAnswerIndex, each showing the factor index + 3. Index
    // 0 shows 3, so the stored FAnswerTime is the combo index itself.
    for (int factor = 3; factor <= TPROFINET_Device::MaxAnswerIndex + 3; ++factor)
        CB_AnswerTime->addItem(QString::number(factor));
    // activated fires on user choices, so index changes made by showDevice do not reach these
    // handlers.
    connect(CB_UpdateTime, qOverload<int>(&QComboBox::activated), this,
            &TFPROFINET_Network_Access::updateTimeChanged);
    connect(CB_AnswerTime, qOverload<int>(&QComboBox::activated), this,
            &TFPROFINET_Network_Access::answerTimeChanged);
    L_AnswerTime = named<QLabel>("L_AnswerTime", panel);
    CB_NewSessionSPI = named<QCheckBox>("CB_NewSessionSPI", panel);
    CB_ResetDataOnFail = named<QCheckBox>("CB_ResetDataOnFail", panel);
    // The two check boxes write straight into the selected device; with no device a click changes
    // nothing.
    connect(CB_NewSessionSPI, &QCheckBox::clicked, this, [this](bool on) {
        if (TPROFINET_Device *d = selectedDevice())
            d->FNewSessionSPI = on;
    });
    connect(CB_ResetDataOnFail, &QCheckBox::clicked, this, [this](bool on) {
        if (TPROFINET_Device *d = selectedDevice())
            d->FResetDataOnFail = on;
    });

    auto *form = new QFormLayout;
    form->addRow(m_nameLabel, E_NameOfStation);
    form->addRow(m_ipLabel, E_IPAddress);
    auto *answer = new QHBoxLayout;
    answer->addWidget(CB_AnswerTime);
    answer->addWidget(L_AnswerTime, 1);
    auto *timing = new QFormLayout;
    timing->addRow(m_updateLabel, CB_UpdateTime);
    timing->addRow(m_answerLabel, answer);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(m_propertiesTitle);
    layout->addLayout(form);
    layout->addWidget(m_timingTitle);
    layout->addLayout(timing);
    layout->addWidget(CB_NewSessionSPI);
    layout->addWidget(CB_ResetDataOnFail);
    layout->addStretch();
}

void TFPROFINET_Network_Access::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(2000));
    m_title->setDescription(t.at(2001));
    m_grid->setHeaders({t.at(2002), t.at(2003), t.at(2004), t.at(2005), t.at(2006), t.at(2007)});
    // Each button's text and tool-tip entries, applied in one loop.
    const struct {
        QPushButton *button;
        int text, tip;
    } buttons[] = {{Btn_Add_Device, 2008, 2009},
                   {Btn_Delete_Device, 2010, 2011},
                   {Btn_Modules, 2012, 2013},
                   {Btn_OK, 2024, 2025},
                   {Btn_Cancel, 2026, 2027}};
    for (const auto &b : buttons) {
        b.button->setText(t.at(b.text));
        b.button->setToolTip(t.at(b.tip));
    }
    m_propertiesTitle->setText(t.at(2014));
    m_nameLabel->setText(t.at(2015));
    E_NameOfStation->setToolTip(t.at(2016));
    m_ipLabel->setText(t.at(2017));
    E_IPAddress->setToolTip(t.at(2018));
    m_timingTitle->setText(t.at(2019));
    m_updateLabel->setText(t.at(2020));
    CB_UpdateTime->setToolTip(t.at(2021));
    m_answerLabel->setText(t.at(2022));
    CB_AnswerTime->setToolTip(t.at(2023));
    CB_NewSessionSPI->setText(t.at(2036));
    CB_NewSessionSPI->setToolTip(t.at(2037));
    CB_ResetDataOnFail->setText(t.at(2038));
    CB_ResetDataOnFail->setToolTip(t.at(2039));
    // The child dialog takes its texts from the same table.
    m_modules->Set_Lang();
}

void TFPROFINET_Network_Access::showEvent(QShowEvent *event)
{
    // Each showing reloads the file, so changes dropped by an earlier Cancel are gone.
    loadNetwork();
    QDialog::showEvent(event);
}

void TFPROFINET_Network_Access::loadNetwork()
{
    // Looks up the GSDML copies in the project's folder and selects the first device when there is
    // one. The serialised network becomes the baseline for hasChanges(). An unreadable file is
    // reported and remembered for saveOver, and each device kept without its GSDML gets a warning.
    const Workspace &w = m_ctx.workspace;
    const TPROFINET_Network::LoadResult loaded =
        m_network.load(w.File_PROFINET_Master_Network, ProfinetGsdmlFolder::folder(w.Path_Project));
    fillGrid(m_network.List_PROFINET_Device.empty() ? 0 : 1);
    m_loaded = m_network.serialise();
    m_unreadable = !loaded.ok;
    if (!loaded.ok)
        m_ctx.messages->error(loaded.error);
    for (const QString &problem : loaded.problems)
        m_ctx.messages->warning(problem);
}

void TFPROFINET_Network_Access::fillGrid(int selectRow)
{
    // Rows follow List_PROFINET_Device in order, so grid row n is device n-1, which deleteDevice
    // relies on.
    QVector<TDeviceGridRow> rows;
    for (size_t i = 0; i < m_network.List_PROFINET_Device.size(); ++i)
        rows.append({m_network.List_PROFINET_Device[i].get(), int(i)});
    // An empty list keeps one empty row.
    if (rows.isEmpty())
        rows.append(TDeviceGridRow());
    // The records first: changing the row count moves the cursor, which
    // reads the device of its row, and the old devices may be gone.
    m_grid->setRecords(rows);
    m_grid->setRecordRows(int(rows.size()));
    // A selectRow outside 1..device count clears the cursor; the properties then follow whatever
    // is selected.
    if (selectRow >= 1 && selectRow <= int(m_network.List_PROFINET_Device.size()))
        ASG_Devices->selectCellRow(selectRow);
    else
        ASG_Devices->setCurrentIndex(QModelIndex());
    showDevice(selectedDevice());
}

TPROFINET_Device *TFPROFINET_Network_Access::selectedDevice() const
{
    // Returns null for no cursor, for a row outside the records, and for the placeholder row,
    // whose device is null.
    const int row = ASG_Devices->currentCellRow();
    if (row < 1 || row > m_grid->recordCount())
        return nullptr;
    return m_grid->record(row).device;
}

void TFPROFINET_Network_Access::showDevice(TPROFINET_Device *d)
{
    // Fills the properties from d, or empties and disables them for null. The combos' signals are
    // blocked while their items and index are reset.
    const QSignalBlocker b1(CB_UpdateTime);
    const QSignalBlocker b2(CB_AnswerTime);
    P_Properties->widget()->setEnabled(d != nullptr);
    CB_UpdateTime->clear();
    if (!d) {
        E_NameOfStation->clear();
        E_IPAddress->clear();
        CB_NewSessionSPI->setChecked(false);
        CB_ResetDataOnFail->setChecked(false);
        CB_AnswerTime->setCurrentIndex(-1);
        L_AnswerTime->clear();
        return;
    }
    E_NameOfStation->setText(d->FNameOfStation);
    E_IPAddress->setText(d->FIPAddress);
    CB_NewSessionSPI->setChecked(d->FNewSessionSPI);
    CB_ResetDataOnFail->setChecked(d->FResetDataOnFail);
    // The update-time items come from the device on every call, since each device carries its own
    // list.
    CB_UpdateTime->addItems(d->UpdateTimeVal);
    CB_UpdateTime->setCurrentIndex(d->FUpdateTime);
    CB_AnswerTime->setCurrentIndex(d->FAnswerTime);
    showAnswerTime(d, d->FAnswerTime);
}

void TFPROFINET_Network_Access::showAnswerTime(TPROFINET_Device *d, int answerIndex)
{
    // CheckAnswerTime fills time for the given index. The label shows it even for an index that is
    // refused, which answerTimeChanged uses before reverting.
    double time = 0;
    d->CheckAnswerTime(answerIndex, &time);
    L_AnswerTime->setText(profinetNumberText(time));
}

void TFPROFINET_Network_Access::addDevice()
{
    const LanguageTable &t = m_ctx.language;
    // Built and kept devices both count: nine built plus one kept already reach MaxDevices of 10.
    if (m_network.deviceCount() >= TPROFINET_Network::MaxDevices) {
        m_ctx.messages->error(t.at(2029));
        return;
    }
    ProfinetCatalogueChoice choice;
    // Nothing happens when no catalogue call is set, the user cancels, or no GSDML file comes
    // back.
    if (!chooseFromCatalogue || !chooseFromCatalogue(&choice) || choice.gsdmlPath.isEmpty())
        return;
    QString error;
    if (!m_network.addFromCatalogue(m_ctx.workspace.Path_Project, choice, &error)) {
        m_ctx.messages->error(error);
        return;
    }
    // The new device is last, so the row equal to the list size, its row, is selected.
    fillGrid(int(m_network.List_PROFINET_Device.size()));
}

void TFPROFINET_Network_Access::deleteDevice()
{
    const TPROFINET_Device *d = selectedDevice();
    if (!d) {
        m_ctx.messages->error(m_ctx.language.at(2028));
        return;
    }
    const int row = ASG_Devices->currentCellRow();
    // Grid row n holds device n-1. Afterwards the same row is selected, or the new last one:
    // deleting row 3 of 3 selects row 2, and deleting the only device selects nothing.
    m_network.removeDevice(size_t(row - 1));
    fillGrid(std::min(row, int(m_network.List_PROFINET_Device.size())));
}

void TFPROFINET_Network_Access::defineModules()
{
    TPROFINET_Device *d = selectedDevice();
    if (!d) {
        m_ctx.messages->error(m_ctx.language.at(2030));
        return;
    }
    // The child dialog edits copies of this device, and writeBack copies them into it only on
    // Accepted.
    m_modules->Device = d;
    m_modules->Prepare_Temp_Data();
    if (runModal(*m_modules) == QDialog::Accepted)
        m_modules->writeBack();
    // The copies must not outlive a device that may be deleted next.
    m_modules->Device = nullptr;
    m_modules->Prepare_Temp_Data();
}

bool TFPROFINET_Network_Access::nameOfStationExit()
{
    TPROFINET_Device *d = selectedDevice();
    // The edit is taken only when the text differs from the device. m_inExit makes a nested call,
    // raised while the error box and setFocus end the edit again, return at once.
    if (!d || m_inExit || E_NameOfStation->text() == d->FNameOfStation)
        return true;
    if (E_NameOfStation->text().size() > MaxNameOfStation) {
        m_inExit = true;
        m_ctx.messages->error(m_ctx.language.at(2031));
        E_NameOfStation->setFocus();
        m_inExit = false;
        // false tells okClicked to keep the dialog open; the device keeps its old name.
        return false;
    }
    d->FNameOfStation = E_NameOfStation->text();
    // The grid shows the name of station, so it is repainted. The address is not in the grid, so
    // ipAddressExit does not repaint.
    m_grid->recordsChanged();
    return true;
}

bool TFPROFINET_Network_Access::ipAddressExit()
{
    TPROFINET_Device *d = selectedDevice();
    if (!d || m_inExit || E_IPAddress->text() == d->FIPAddress)
        return true;
    // The text must parse as a dotted address through Validators::parseDottedAddress; otherwise
    // the device keeps its old address.
    if (!Validators::parseDottedAddress(E_IPAddress->text()).ok) {
        m_inExit = true;
        m_ctx.messages->error(m_ctx.language.at(2032));
        E_IPAddress->setFocus();
        m_inExit = false;
        return false;
    }
    d->FIPAddress = E_IPAddress->text();
    return true;
}

void TFPROFINET_Network_Access::updateTimeChanged(int index)
{
    TPROFINET_Device *d = selectedDevice();
    if (!d)
        return;
    // SelectUpdateTime either stores the index or refuses it. The message appends the device's
    // minimum interval, derived from FMinDevInterval.
    if (!d->SelectUpdateTime(index)) {
        // A refused time changes nothing, in the device or on screen.
        {
            const QSignalBlocker block(CB_UpdateTime);
            CB_UpdateTime->setCurrentIndex(d->FUpdateTime);
        }
        m_ctx.messages->error(m_ctx.language.at(2033)
                              + profinetNumberText(d->FMinDevInterval * 0.03125));
        CB_UpdateTime->setFocus();
        return;
    }
    // After a new update time, the label is recomputed and the stored answer factor is checked
    // again. A factor now refused is reported but left as stored.
    showAnswerTime(d, d->FAnswerTime);
    if (!d->CheckAnswerTime(d->FAnswerTime)) {
        m_ctx.messages->error(m_ctx.language.at(2034));
        CB_AnswerTime->setFocus();
    }
}

void TFPROFINET_Network_Access::answerTimeChanged(int index)
{
    TPROFINET_Device *d = selectedDevice();
    if (!d)
        return;
    // A refused factor is first shown with its time; then the combo and label go back to the
    // stored factor. A valid factor is stored and shown.
    if (!d->CheckAnswerTime(index)) {
        showAnswerTime(d, index);
        m_ctx.messages->error(m_ctx.language.at(2035));
        const QSignalBlocker block(CB_AnswerTime);
        CB_AnswerTime->setCurrentIndex(d->FAnswerTime);
        showAnswerTime(d, d->FAnswerTime);
        CB_AnswerTime->setFocus();
        return;
    }
    d->FAnswerTime = index;
    showAnswerTime(d, index);
}

void TFPROFINET_Network_Access::okClicked()
{
    // An edit still open is taken as if its field had been left; a refused
    // text keeps the dialog open.
    if (!nameOfStationExit() || !ipAddressExit())
        return;
    QString error;
    // With m_unreadable set, saveOver keeps the old file aside before writing.
    if (!m_network.saveOver(m_ctx.workspace.File_PROFINET_Master_Network, m_unreadable, &error)) {
        // The devices stay so the user can try again.
        m_ctx.messages->error(error);
        return;
    }
    // After saving there is no unreadable file left to keep. The devices are released, leaving the
    // grid with its empty row.
    m_unreadable = false;
    m_network.clear();
    fillGrid(0);
    accept();
}

bool TFPROFINET_Network_Access::hasChanges() const
{
    // A name or address still being typed counts too.
    const TPROFINET_Device *d = selectedDevice();
    if (d && (E_NameOfStation->text() != d->FNameOfStation || E_IPAddress->text() != d->FIPAddress))
        return true;
    // Compares a fresh serialisation with the bytes kept at load, so a change undone by hand
    // counts as none.
    return m_network.serialise() != m_loaded;
}

void TFPROFINET_Network_Access::reject()
{
    // Asks only when the dialog is visible and has changes; answering no keeps it open.
    if (isVisible() && hasChanges()
        && !m_ctx.messages->askYesNo(m_ctx.language.at(2027) + QLatin1Char('?')))
        return;
    QDialog::reject();
}

bool TFPROFINET_Network_Access::eventFilter(QObject *object, QEvent *event)
{
    // A double-click on a device row opens its modules, and anywhere else in the grid adds a
    // device. Returning true keeps the view from handling the double-click itself.
    if (object == ASG_Devices->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = ASG_Devices->indexAt(mouse->position().toPoint());
        // A point outside any cell gives row 0, which counts as not on a device.
        const int row = index.isValid() ? m_grid->cellRow(index) : 0;
        const bool onDevice =
            row >= 1 && row <= m_grid->recordCount() && m_grid->record(row).device;
        // The action runs after the click is done: it may open a dialog.
        QMetaObject::invokeMethod(
            this,
            [this, onDevice, row] {
                if (onDevice) {
                    // The row is selected first so that defineModules takes this device.
                    ASG_Devices->selectCellRow(row);
                    defineModules();
                } else {
                    addDevice();
                }
            },
            Qt::QueuedConnection);
        return true;
    }
    return QDialog::eventFilter(object, event);
}
