#pragma once

#include "test_support.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

// Folders of one update test: an application folder with MASTER images and a
// project folder with ParGen.xml and parameter banks. Every image holds the
// text "image QX<nnn>", so a job's Base64 tells which image it took.
namespace UpdateFixture {

inline const char *const ImageTypes[] = {"000", "001", "009", "103", "105", "206", "222"};

// Bank contents and their Base64, worked out by hand.
inline QByteArray bank1()
{
    return QByteArray("\x00\x01\x02\xff\xfe", 5);
}
inline QByteArray bank2()
{
    return QByteArrayLiteral("bank two!");
}

inline void writeImages(const QString &appDir)
{
    for (const char *type : ImageTypes)
        TestSupport::writeAll(appDir
                                  + QStringLiteral("/MASTER/SimQX%1.sim").arg(QLatin1String(type)),
                              QByteArray("image QX") + type);
}

inline void writeParGen(const QString &projectDir, const QString &orderCode)
{
    TestSupport::writeAll(projectDir + QStringLiteral("/ParGen.xml"),
                          "<Par_Gen><!--SW_VERSION = 1.000--><Select_Product_Code>"
                              + orderCode.toUtf8() + "</Select_Product_Code></Par_Gen>");
}

inline void writeBanks(const QString &projectDir, bool withBank1, bool withBank2)
{
    QDir().mkpath(projectDir + QStringLiteral("/bin"));
    if (withBank1)
        TestSupport::writeAll(projectDir + QStringLiteral("/bin/bank1.bin"), bank1());
    if (withBank2)
        TestSupport::writeAll(projectDir + QStringLiteral("/bin/bank2.bin"), bank2());
}

// A golden job with "@PROJECT@" standing for the project folder.
inline QDomDocument golden(const QString &name, const QString &projectDir)
{
    QString text = QString::fromUtf8(TestSupport::readAll(TestSupport::dataPath(name)));
    text.replace(QStringLiteral("@PROJECT@"), projectDir);
    QDomDocument doc;
    doc.setContent(text);
    return doc;
}

// First difference between two element trees, empty when they match: same
// element names in the same order, same texts of leaf elements, no
// attributes, no text beside child elements.
inline QString difference(const QDomElement &actual, const QDomElement &expected,
                          const QString &where = QString())
{
    const QString here = where + QLatin1Char('/') + expected.tagName();
    if (actual.tagName() != expected.tagName())
        return here + QStringLiteral(": element \"%1\"").arg(actual.tagName());
    if (actual.attributes().count() != 0)
        return here + QStringLiteral(": has attributes");
    QList<QDomElement> a, e;
    for (QDomElement c = actual.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        a.append(c);
    for (QDomElement c = expected.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        e.append(c);
    if (e.isEmpty()) {
        if (!a.isEmpty())
            return here + QStringLiteral(": unexpected child \"%1\"").arg(a.first().tagName());
        if (actual.text() != expected.text())
            return here
                   + QStringLiteral(": text \"%1\", expected \"%2\"")
                         .arg(actual.text(), expected.text());
        return QString();
    }
    for (int i = 0; i < qMin(a.size(), e.size()); ++i) {
        const QString d = difference(a.at(i), e.at(i), here + QStringLiteral("[%1]").arg(i));
        if (!d.isEmpty())
            return d;
    }
    if (a.size() != e.size())
        return here + QStringLiteral(": %1 children, expected %2").arg(a.size()).arg(e.size());
    for (QDomNode n = actual.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText())
            return here + QStringLiteral(": text beside child elements");
    return QString();
}

// Loads a written job the way device_updater does: the first child node of
// the document is the root.
inline QDomElement writtenRoot(const QString &path, QDomDocument &doc)
{
    doc.setContent(TestSupport::readAll(path));
    return doc.firstChild().toElement();
}

} // namespace UpdateFixture
