#pragma once

#include <QList>
#include <QString>

// One operation of the update job (its elements: update_job_format.h): a file to send, the device
// end point that takes it, the end point that reports its progress (may be empty) and the text
// shown in the log (may be empty).
class TOperation
{
public:
    QString fEndPoint;
    QString fFileName;
    QString fEndPointStatus;
    QString fDescription;

    bool operator==(const TOperation &o) const
    {
        return fEndPoint == o.fEndPoint && fFileName == o.fFileName
               && fEndPointStatus == o.fEndPointStatus && fDescription == o.fDescription;
    }
    bool operator!=(const TOperation &o) const { return !(*this == o); }
};

using OperationList = QList<TOperation>;
