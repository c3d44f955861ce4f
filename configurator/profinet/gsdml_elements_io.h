#pragma once

#include "gsdml_list.h"

#include <QString>
#include <QtGlobal>

// Cyclic input and output data of a submodule.

struct TBitDataItem {
    quint8 FBitOffset = 0;
    QString FTextId;
};

struct TDataItem {
    QString FDataType;
    quint16 FLength = 0;
    bool FUseAsBits = false;
    bool FSubordinate = false;
    QString FTextId;
    GsdmlList<TBitDataItem> BitDataItemList;

    // Bytes of this item: Length when given (not 0), else by data type.
    int GetLenData() const;
    // Bytes of a data type without a Length; 0 for a type of no fixed size.
    static int lengthOfDataType(const QString &dataType);
};

struct TData {
    quint16 FBitOffset = 0;
    quint16 FBitLength = 0;
};

struct TQuality {
    quint16 FBitOffset = 0;
    QString FFormat;
    bool FOppositeDirection = false;
};

struct TChannel {
    quint16 FNumber = 0;
    TData Data;
    std::unique_ptr<TQuality> Quality;
};

struct TInputOutput {
    QString FConsistency;
    GsdmlList<TDataItem> DataItemList;
    GsdmlList<TChannel> ChannelList;

    int totalLength() const;
};

struct TIOData {
    quint8 FF_IO_StructureDescVersion = 0;
    quint32 FF_IO_StructureDescCRC = 0;
    std::unique_ptr<TInputOutput> Input;
    std::unique_ptr<TInputOutput> Output;

    // Cyclic bytes: the data items of Input (Output); 0 without that element.
    int Get_Input() const;
    int Get_Output() const;
};
