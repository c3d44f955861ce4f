#pragma once

#include "gsdml_elements_diagnosis.h"
#include "gsdml_elements_modules.h"
#include "gsdml_elements_texts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One decoded GSDML file (a PROFINET device description): the elements this
// configurator knows, one class per element, and the look-ups the catalogue
// and the network project need. Identifiers are stored as written; texts
// come from GetString_ExternalTextList.

struct TISO15745Reference {
    QString FISO15745Part;
    QString FISO15745Edition;
    QString FISO15745Technology;
};

struct TProfileHeader {
    QString FProfileIdentification;
    QString FProfileRevision;
    QString FProfileName;
    QString FProfileSource;
    QString FProfileClassID;
    QString FProfileDate;
    QStringList IASInterfaceType;
    TISO15745Reference ISO15745Reference;
};

struct TDeviceIdentity {
    quint16 FVendorID = 0;
    quint16 FDeviceID = 1;
    QString FInfoText;   // InfoText/TextId
    QString FVendorName; // VendorName/Value
};

struct TDeviceFunction {
    TFamily Family;
};

struct TApplicationProcess {
    std::unique_ptr<TDeviceAccessPointList> DeviceAccessPointList;
    std::unique_ptr<TModuleList> ModuleList;
    std::unique_ptr<TSubmoduleList> SubmoduleList;
    std::unique_ptr<TValueList> ValueList;
    std::unique_ptr<TChannelDiagList> ChannelDiagList;
    std::unique_ptr<TChannelProcessAlarmList> ChannelProcessAlarmList;
    std::unique_ptr<TUnitDiagTypeList> UnitDiagTypeList;
    std::unique_ptr<TLogBookEntryList> LogBookEntryList;
    std::unique_ptr<TGraphicsList> GraphicsList;
    std::unique_ptr<TCategoryList> CategoryList;
    std::unique_ptr<TExternalTextList> ExternalTextList;
};

struct TProfileBody {
    TDeviceIdentity DeviceIdentity;
    TDeviceFunction DeviceFunction;
    TApplicationProcess ApplicationProcess;
};

class TGSDML
{
public:
    QString FGSDML_FileName; // without folder
    QString FGSDML_Path;     // folder, ending in "/"
    TProfileHeader ProfileHeader;
    TProfileBody ProfileBody;
    QList<qint32> ArrValueList; // of the last GetValuesFromValueList

    // Reads GSDML_Path + GSDML_FileName into this (new) object. False when
    // the file is missing, unreadable, not well-formed, not a GSDML profile
    // or misses a required element; DecodeError() then says why.
    bool Decode_GSDML(const QString &GSDML_Path, const QString &GSDML_FileName);
    // The same from bytes already read (FGSDML_FileName is set to fileName).
    bool decodeBytes(const QByteArray &bytes, const QString &fileName);
    // Why the last decode failed: the first element that failed and where.
    const QString &DecodeError() const { return m_error; }

    // The primary-language text of a text identifier; the identifier itself
    // when there is none.
    QString GetString_ExternalTextList(const QString &TextId) const;
    // Fills ArrValueList with the numbers 0 and above of a list separated by
    // single blanks; returns true.
    bool GetValuesFromValueList(const QString &ValueList);
    static QList<qint32> valuesFromValueList(const QString &ValueList);

    // Shortcuts for the lists that are optional in a file: never null.
    const TDeviceAccessPointList &accessPoints() const;
    const TModuleList &modules() const;
    const TSubmoduleList &submodules() const;
    const TValueList &valueList() const;
    const TCategoryList &categories() const;

    // The text of a category: the CategoryItem with that ID gives its
    // TextId's text; without such an item the reference is looked up as a
    // text identifier itself.
    QString categoryText(const QString &categoryRef) const;

private:
    void indexTexts();

    QString m_error;
    QHash<QString, QString> m_primaryTexts; // first Text item per TextId
};
