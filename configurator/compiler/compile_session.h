#pragma once

#include "compile_input.h"
#include "json_writer.h"
#include "par_gen_lookup.h"
#include "workspace.h"
#include "xml_tree.h"

#include <QString>
#include <QStringList>

#include <functional>

// Raised inside a writer when a project file cannot be read the way the
// writer needs it (a missing element or attribute, a number field that holds
// no number). Every writer catches it and turns it into the failure of the
// compile; it never leaves the compiler.
struct ProjectReadError {
    QString message;
};

// One run of the compiler: where the files go, what was written and why the
// run failed.
class CompileSession
{
public:
    explicit CompileSession(const CompileInput &input);

    const ProductIdentity &product() const { return m_input.product; }
    const LanguageTable &language() const { return m_input.language; }
    // The project's folder and file paths, derived from the input's folder.
    const Workspace &workspace() const { return m_project; }
    QString writeRoot() const;
    QString binPath(const QString &fileName) const;
    // The input's output folder, else the project's bin folder.
    QString outputFolder() const;

    // Writes the device file bin/<fileName> whole (the bin folder is created
    // when a copied project lost it). False after reporting when it cannot.
    // While staged, the file is only kept for commitStaged().
    bool writeJson(const QString &fileName, const JsonValue &root);
    bool writeFile(const QString &fileName, const QByteArray &bytes);

    // A whole compile stages its files and commits them together, so a
    // failure (a bad table, a full disk) leaves the bin folder with the
    // earlier compile's set, never a mix of old and new files.
    void setStaged(bool staged) { m_stagedMode = staged; }
    // Writes every staged file beside its target, then moves them all into
    // place; on any failure nothing is moved and the failure is reported.
    bool commitStaged();

    // Ends the run: shows `shown` through the message sink and keeps
    // `detail` (or `shown` when empty) as the reason of the failure.
    void fail(const QString &shown, const QString &detail = QString());
    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    void addWritten(const QString &path) { m_written.append(path); }
    QStringList written() const { return m_written; }

    // ParGen.xml, read once per run and shared by every writer. False (with
    // the reader's message in *error) when the file exists but cannot be
    // read; each writer reports that in its own words.
    bool parGen(const ParGenLookup **lookup, QString *error);

private:
    bool prepareBinFolder();

    const CompileInput m_input;
    const Workspace m_project;

    std::optional<ParGenLookup> m_parGen;
    bool m_stagedMode = false;
    struct Staged {
        QString path;
        QByteArray bytes;
    };
    QList<Staged> m_staged;
    QString m_failure;
    QStringList m_written;
};

namespace CompileRead {
// The attribute's text (an empty attribute is an empty text); raises
// ProjectReadError naming `where` when it is missing.
QString attribute(const XmlElement &e, const QString &name, const QString &where);
// The text when present, else `fallback`.
QString attributeOr(const XmlElement &e, const QString &name, const QString &fallback);
// The first child element of that name; raises when there is none.
const XmlElement &child(const XmlElement &parent, const QString &name, const QString &where);
// A number typed as text, in the form a device file carries; raises naming
// `where` (file, row and field) when the text is empty or not a number.
JsonValue number(const QString &text, const QString &where);
// The same with the place worded only when the text is refused, for tables
// of a thousand rows whose places would otherwise all be built.
JsonValue number(const QString &text, const std::function<QString()> &where);
// The form of the device's 32-bit integer fields (see number()).
bool fitsDeviceInteger(const QString &json);
// Raises number()'s ProjectReadError for a text it refuses.
[[noreturn]] void refuseNumber(QStringView text, const QString &where);
// The text such a number value carries (for a JsonStream).
template <typename Where> QString numberText(QStringView text, const Where &where)
{
    QString json;
    if (JsonNumber::fromText(text, &json) && fitsDeviceInteger(json))
        return json;
    refuseNumber(text, where());
}
// Integer conversion of a whole field: surrounding blanks allowed, nothing
// else. False when it is no 32-bit integer.
bool toInt(const QString &text, int *value);
// text.toUpper() == upper, without the copy for the ASCII texts the editors
// write (`upper` is upper-case ASCII).
bool upperEquals(QStringView text, QLatin1String upper);

// Raises the ProjectReadError of attribute() for a missing attribute.
[[noreturn]] void missingAttribute(const QString &name, const QString &where);
// The attribute's text as attribute() gives it, with the place worded only
// when the attribute is missing: `where` is called then.
template <typename Where>
QStringView attributeViewAt(const XmlElement &e, const QString &name, const Where &where)
{
    const QStringView text = e.attributeView(name);
    if (text.isNull())
        missingAttribute(name, where());
    return text;
}
template <typename Where>
QString attributeAt(const XmlElement &e, const QString &name, const Where &where)
{
    return attributeViewAt(e, name, where).toString();
}
} // namespace CompileRead
