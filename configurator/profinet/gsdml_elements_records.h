#pragma once

#include "gsdml_list.h"

#include <QString>
#include <QtGlobal>

// Parameter records of a submodule and the PROFIsafe parameter record.

struct TRecordDataConst {
    QString FData;
    qint32 FByteOffset = 0;
};

struct TRecordDataReference {
    QString FID;
    QString FTextId;
    QString FValueItemTarget;
    quint32 FByteOffset = 0;
    qint32 FBitOffset = 0;
    QString FDataType;
    quint16 FLength = 0;
    qint32 FBitLength = 0;
    QString FDefaultValue;
    QString FAllowedValues;
    bool FChangeable = true;
    bool FVisible = true;
};

struct TParameterRecordDataItem {
    // A record longer than this gets no constant bytes: a vendor file must
    // not make us allocate gigabytes (a record index addresses 64 KiB).
    static constexpr quint32 MaxConstLength = 65535;

    quint16 FIndex_ = 0;
    quint16 FTransferSequence = 0;
    bool FChangeableWithBump = false;
    // Read as unsigned: a negative Length is a huge one and gets no bytes.
    quint32 FLen = 0;
    QString FName; // Name/TextId
    GsdmlList<TRecordDataConst> RecordDataConstList;
    GsdmlList<TRecordDataReference> RecordDataReferenceList;

    // The record's constant bytes as "0x00,0x1A,..."; empty for a record of
    // length 0 or longer than MaxConstLength.
    QString GetConstData() const;
};

// F_Check_iPar, F_SIL, F_CRC_Length, F_CRC_Seed, F_Passivation.
struct TF_TextParameter {
    TF_TextParameter(bool changeable, bool visible)
        : FChangeable(changeable)
        , FVisible(visible)
    {
    }
    QString FDefaultValue;
    QString FAllowedValues;
    bool FChangeable;
    bool FVisible;
};
struct TF_Check_iPar : TF_TextParameter {
    TF_Check_iPar()
        : TF_TextParameter(false, false)
    {
    }
};
struct TF_SIL : TF_TextParameter {
    TF_SIL()
        : TF_TextParameter(true, true)
    {
    }
};
struct TF_CRC_Length : TF_TextParameter {
    TF_CRC_Length()
        : TF_TextParameter(false, false)
    {
    }
};
struct TF_CRC_Seed : TF_TextParameter {
    TF_CRC_Seed()
        : TF_TextParameter(false, true)
    {
    }
};
struct TF_Passivation : TF_TextParameter {
    TF_Passivation()
        : TF_TextParameter(false, true)
    {
    }
};

// F_Block_ID, F_Par_Version: a signed default.
struct TF_IntParameter {
    qint32 FDefaultValue = 0;
    QString FAllowedValues;
    bool FChangeable = false;
    bool FVisible = true;
};
struct TF_Block_ID : TF_IntParameter {
};
struct TF_Par_Version : TF_IntParameter {
};

// F_Source_Add, F_Dest_Add, F_WD_Time, F_Par_CRC.
struct TF_U16Parameter {
    quint16 FDefaultValue = 0;
    QString FAllowedValues;
    bool FChangeable = true;
    bool FVisible = true;
};
struct TF_Source_Add : TF_U16Parameter {
};
struct TF_Dest_Add : TF_U16Parameter {
};
struct TF_WD_Time : TF_U16Parameter {
};
struct TF_Par_CRC : TF_U16Parameter {
};

struct TF_iPar_CRC {
    quint32 FDefaultValue = 0;
    QString FAllowedValues;
    bool FChangeable = true;
    bool FVisible = true;
};

struct TF_ParameterRecordDataItem {
    quint16 FF_ParamDescCRC = 0;
    QString FF_SupportedParameters;
    quint16 FIndex = 0;
    quint16 FTransferSequence = 0;
    bool FChangeableWithBump = false;
    TF_Check_iPar F_Check_iPar;
    TF_SIL F_SIL;
    TF_CRC_Length F_CRC_Length;
    std::unique_ptr<TF_CRC_Seed> F_CRC_Seed;
    std::unique_ptr<TF_Passivation> F_Passivation;
    TF_Block_ID F_Block_ID;
    TF_Par_Version F_Par_Version;
    TF_Source_Add F_Source_Add;
    TF_Dest_Add F_Dest_Add;
    TF_WD_Time F_WD_Time;
    TF_Par_CRC F_Par_CRC;
    std::unique_ptr<TF_iPar_CRC> F_iPar_CRC;
};

struct TRecordDataList {
    std::unique_ptr<TF_ParameterRecordDataItem> F_ParameterRecordDataItem;
    GsdmlList<TParameterRecordDataItem> ParameterRecordDataItemList;
};
