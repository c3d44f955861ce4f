/*
 * Runs GsdmlCatalogFolder::load on a worker thread and sends the finished catalogue back through
 * the queued loadFinished signal. There, takeOver merges it into the program's catalogue with
 * adopt.
 */
#include "gsdml_catalog_loader.h"

#include "gsdml_catalog_folder.h"

#include <QThread>

TPROFINETCatLoad::TPROFINETCatLoad(GsdmlCatalog &catalog, QObject *parent)
    : QObject(parent)
    , m_catalog(catalog)
{
    // The registration lets the shared pointer travel through the queued connection below.
    qRegisterMetaType<QSharedPointer<GsdmlCatalog>>();
    connect(this, &TPROFINETCatLoad::loadFinished, this, &TPROFINETCatLoad::takeOver,
            Qt::QueuedConnection);
}

TPROFINETCatLoad::~TPROFINETCatLoad()
{
    stopAndWait();
}

void TPROFINETCatLoad::start(const QString &folder)
{
    // m_thread stays set after the worker ends, until stopAndWait, so any later start does
    // nothing.
    if (m_thread)
        return;
    m_loading = true;
    emit loadingChanged(true);
    m_thread = QThread::create([this, folder] {
        GsdmlCatalogFolder::Load load = GsdmlCatalogFolder::load(folder, &m_cancel);
        auto result = QSharedPointer<GsdmlCatalog>::create(std::move(load.catalog));
        // Emitted after a cancel too, carrying the files decoded until then.
        emit loadFinished(result, int(load.problems.size()));
    });
    m_thread->setObjectName(QStringLiteral("TPROFINETCatLoad"));
    m_thread->start(QThread::LowPriority);
}

void TPROFINETCatLoad::stopAndWait()
{
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TPROFINETCatLoad::takeOver(QSharedPointer<GsdmlCatalog> result, int problems)
{
    if (result)
        m_catalog.adopt(std::move(*result));
    m_loading = false;
    emit loadingChanged(false);
    // Reports the catalogue's whole file count after the merge, not only the files this load
    // added.
    emit loaded(m_catalog.fileCount(), problems);
}
