#pragma once

#include <QList>
#include <QString>

// One operation of the update job: a file to send, the device end point that
// takes it, the end point that reports its progress (may be empty) and the
// text shown in the log (may be empty).
class TOperation
{
public:
    QString fEndPoint;
    QString fFileName;
    QString fEndPointStatus;
    QString fDescription;
};

using OperationList = QList<TOperation>;
