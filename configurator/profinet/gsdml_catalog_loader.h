#pragma once

#include "gsdml_catalog.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <atomic>

class QThread;

// Loads the catalogue folder once on a worker thread (TPROFINETCatLoad).
// The worker builds a catalogue of its own; the finished tree reaches the
// user-interface thread by a queued signal and is moved into the program's
// catalogue there, so the two threads never share a tree. isLoading() is
// true from start() until the tree has been taken over. The destructor
// stops a load that is still running and waits for the thread.
class TPROFINETCatLoad : public QObject
{
    Q_OBJECT
public:
    explicit TPROFINETCatLoad(GsdmlCatalog &catalog, QObject *parent = nullptr);
    ~TPROFINETCatLoad() override;

    // Starts loading `folder` (once; later calls do nothing).
    void start(const QString &folder);
    bool isLoading() const { return m_loading.load(); }
    // Stops a running load early and waits for the thread to end.
    void stopAndWait();

signals:
    // true when loading starts, false once the catalogue holds the result.
    void loadingChanged(bool loading);
    // The files that were skipped or did not decode, after loading.
    void loaded(int files, int problems);

    // Worker to user-interface thread hand-over (queued).
    void loadFinished(QSharedPointer<GsdmlCatalog> result, int problems);

private:
    void takeOver(QSharedPointer<GsdmlCatalog> result, int problems);

    GsdmlCatalog &m_catalog;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_loading{false};
    std::atomic<bool> m_cancel{false};
};
