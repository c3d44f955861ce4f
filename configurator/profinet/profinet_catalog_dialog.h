#pragma once

#include <QDialog>
#include <QHash>
#include <QIcon>

#include <functional>

struct AppContext;
class GsdmlCatalog;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TGSDML;
class TitlePanel;
struct TCat_Node;
struct GsdmlCatalogViewNode;

// The PROFINET device catalogue: the tree of main families, vendors,
// product families, categories and device access points of the catalogue
// files, an info panel for the chosen access point, and Add Device to copy
// another GSDML file into the catalogue folder. Shown modally by the
// network dialog, which reads the selection after OK.
class TFPROFINETCatalog : public QDialog
{
    Q_OBJECT
public:
    TFPROFINETCatalog(AppContext &ctx, GsdmlCatalog &catalog, QWidget *parent = nullptr);

    void Set_Lang();
    // Rebuilds the tree from the catalogue (every showing, after Add).
    void Show_Catalog();
    // Add Device with a file already chosen.
    void addFile(const QString &path);

    // The selection: the file and texts of the chosen access point; none
    // while a group node (or nothing) is chosen.
    TGSDML *Selected_GSDML = nullptr;
    QString Selected_Device_ID;
    QString Selected_Device;
    QString Selected_CategoryRef;

    // Where Add Device gets its file; a file dialog unless a test sets it.
    std::function<QString()> chooseFile;

    QTreeWidget *TV_Catalog;
    QPlainTextEdit *RE_Info;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_Add_Device;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearSelection();
    void TV_CatalogClick(QTreeWidgetItem *item);
    void Btn_Add_DeviceClick();
    void addNodes(QTreeWidgetItem *parent, const std::vector<GsdmlCatalogViewNode> &nodes);

    AppContext &m_ctx;
    GsdmlCatalog &m_catalog;
    TitlePanel *m_title;
    QHash<QTreeWidgetItem *, const TCat_Node *> m_devices;
    QIcon m_groupIcon;
    QIcon m_deviceIcon;
};
