#include "bank_file_tree.h"

#include "compile_session.h"
#include "project_xml.h"
#include "safe_file.h"

namespace BankFileTree {

bool load(const QString &path, XmlElement *root, QString *error)
{
    QByteArray bytes;
    QString reason;
    if (SafeFile::readProjectFile(path, &bytes, &reason)) {
        try {
            *root = XmlTree::parse(bytes, path);
            return true;
        } catch (const ProjectReadError &e) {
            reason = e.message;
        }
    }
    // A refused file is rare: the project's loader reads it once more so the
    // message keeps its words, line and column.
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    *error = file.error.isEmpty() ? reason : file.error;
    return false;
}

} // namespace BankFileTree
