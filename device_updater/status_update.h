#pragma once

#include "manual_reset_event.h"
#include "update_timings.h"
#include "update_view.h"

#include <QString>
#include <QThread>

// Follows the device while it flashes its microcontroller: reads the status
// end point over and over, shows each new progress text on one log line and
// sets the completion event when the device reports "Flash complete".
// Failed requests are retried silently with a fresh client. It runs until
// completion or until interruption is requested (the program ends).
class TStatusUpdate : public QThread
{
    Q_OBJECT
public:
    TStatusUpdate(UpdateView &view, ManualResetEvent &completion, const UpdateTimings &timings,
                  QObject *parent = nullptr);
    ~TStatusUpdate() override;

    int Index_RichEdit = 0; // log line to rewrite
    QString MessageStr;     // prefix of every text shown
    QString EndPoint;       // full status address

    // Text that no real log line equals: the first real text always shows.
    static inline const QString initialMarker = QStringLiteral("POLE?");

protected:
    void run() override;

private:
    void poll();
    bool pause(int ms);

    UpdateView &m_view;
    ManualResetEvent &m_completion;
    UpdateTimings m_timings;
};
