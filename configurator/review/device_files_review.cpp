/*
 * Turns a project's compiled device files into review files. compile runs the device compiler into
 * the given output folder and reads back every file it wrote. Each .json file becomes one keyed
 * section with an entity per leaf value, named by its member path. Every other file is decoded by
 * BankDecoder into one keyed section with an entity per record and a field per value.
 */
#include "device_files_review.h"

#include "bank_decoder.h"
#include "device_compiler.h"
#include "message_sink.h"
#include "safe_file.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Leaves of a JSON value, by member path, in document order for arrays and
// in member-name order for objects.
void flatten(const QJsonValue &v, const QString &path, QVector<ReviewEntity> &out)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // An empty object still yields one entity, shown as "{}", so it does not vanish from the
        // review.
        if (o.isEmpty())
            out.append({{}, path, path, false, {}, {{QString(), QStringLiteral("{}")}}});
        for (auto it = o.begin(); it != o.end(); ++it)
            flatten(it.value(), path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key(),
                    out);
        return;
    }
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        // An empty array yields one entity, shown as "[]".
        if (a.isEmpty())
            out.append({{}, path, path, false, {}, {{QString(), QStringLiteral("[]")}}});
        for (int i = 0; i < a.size(); ++i)
            flatten(a.at(i), path + QStringLiteral("[%1]").arg(i), out);
        return;
    }
    QString text;
    // Strings are quoted so that the string "1" and the number 1 show different texts.
    if (v.isString())
        text = QLatin1Char('"') + v.toString() + QLatin1Char('"');
    else if (v.isBool())
        text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (v.isNull())
        text = QStringLiteral("null");
    else
        text = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))
                   .mid(1)
                   .chopped(1);
    out.append({{}, path, path, false, {}, {{QString(), text}}});
}

} // namespace

namespace DeviceFilesReview {

bool jsonFile(const QString &name, const QByteArray &bytes, ReviewFile *file, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    // On a parse error *error names the file, and *file is left untouched.
    if (doc.isNull()) {
        *error = QStringLiteral("%1: %2").arg(name, parse.errorString());
        return false;
    }
    file->name = name;
    file->exists = true;
    ReviewSection s;
    s.name = QStringLiteral("json");
    s.keyed = true;
    flatten(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()), QString(),
            s.entities);
    file->sections = {s};
    return true;
}

ReviewFile bankFile(const QString &name, const QByteArray &bytes)
{
    ReviewFile file;
    file.name = name;
    file.exists = true;
    ReviewSection s;
    s.name = QStringLiteral("bank");
    s.keyed = true;
    for (const BankValue &v : BankDecoder::decode(name, bytes)) {
        // Consecutive values of the same record share one entity. A record that comes back after
        // another one starts a second entity with the same key.
        if (s.entities.isEmpty() || s.entities.last().key != v.record) {
            ReviewEntity e;
            e.key = v.record;
            e.name = v.record;
            s.entities.append(e);
        }
        s.entities.last().fields.append({v.field, v.value});
    }
    file.sections = {s};
    return file;
}

bool compile(const QString &projectFolder, const ProductIdentity &product,
             const LanguageTable &language, const QString &outputFolder, QVector<ReviewFile> *files,
             QString *error)
{
    RecordingMessages messages;
    CompileInput input{product, projectFolder, language, &messages};
    input.outputFolder = outputFolder;
    const CompileResult result = Compile_Device_Files(input);
    if (!result.ok) {
        *error = QStringLiteral("%1 does not compile: %2").arg(projectFolder, result.message);
        return false;
    }
    for (const QString &path : result.written) {
        // The review name is "bin/" plus the file name only; any folder in the written path is
        // dropped.
        const QString name = QStringLiteral("bin/") + QFileInfo(path).fileName();
        QByteArray bytes;
        QString reason;
        // Reading stops at the first failure, and files already appended stay in *files.
        if (!SafeFile::read(path, &bytes, &reason)) {
            *error = QStringLiteral("%1: %2").arg(path, reason);
            return false;
        }
        // Only names ending in ".json", compared case-sensitively, are parsed as JSON; everything
        // else is decoded as a bank.
        if (path.endsWith(QLatin1String(".json"))) {
            ReviewFile file;
            if (!jsonFile(name, bytes, &file, error))
                return false;
            files->append(file);
        } else {
            files->append(bankFile(name, bytes));
        }
    }
    return true;
}

} // namespace DeviceFilesReview
