/*
 * Builds the keyed "parameters" section of ParGen.xml, one entity per parameter, named by the
 * caption the editor's pages give it. captions walks the page layout built from the loaded values:
 * each panel starts with its caption as the heading, heading rows replace that heading, and each
 * keyed control takes the heading plus its row's caption. parameters merges the four octet fields
 * of one group into a single address entity, and falls back to the key when a parameter has no
 * caption.
 */
#include "language_table.h"
#include "par_gen.h"
#include "par_gen_layout.h"
#include "project_review.h"

#include <QFileInfo>
#include <QHash>

namespace {

// Each parameter's caption as the editor's page shows it: the heading of
// its group ("Ethernet 1", else the panel's title) and its row's caption.
QHash<QString, QString> captions(const ParGenValues &values, const LanguageTable &language)
{
    using namespace ParGenLayout;
    QHash<QString, QString> out;
    const Pages pages = build(values);
    for (const Page *page : {&pages.general, &pages.field}) {
        for (const Panel &panel : page->panels) {
            QString heading = panel.captionEntry ? language.at(panel.captionEntry) : QString();
            for (const Row &row : panel.rows) {
                const QString caption =
                    row.captionEntry ? language.at(row.captionEntry) : QString();
                if (row.kind == RowKind::Heading) {
                    heading = caption;
                    continue;
                }
                // Trimming removes the stray space left when the heading or the caption is empty.
                const QString full = (heading + QLatin1Char(' ') + caption).trimmed();
                for (int i = 0; i < row.controls.size(); ++i) {
                    const Control &c = row.controls[i];
                    // The first caption found for a key wins, across panels and across both pages.
                    if (c.key.isEmpty() || out.contains(c.key))
                        continue;
                    // The box of a checked address switches the address.
                    const bool box = row.kind == RowKind::CheckedAddress && i == 0;
                    out.insert(c.key, box ? full + QStringLiteral(" enabled") : full);
                }
            }
        }
    }
    return out;
}

} // namespace

namespace ProjectReviewBuilder {

ReviewSection parameters(const QString &path, int productType, const LanguageTable &language,
                         bool *exists, QString *error)
{
    ReviewSection section;
    section.name = QStringLiteral("parameters");
    section.keyed = true;
    const ParGenLoadResult loaded = ParGenFile::load(path, productType);
    *exists = loaded.fileExists;
    // The values are used even when the load fails, so the review still shows whatever the loader
    // returned.
    if (!loaded.ok() && error)
        *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), loaded.error);
    const ParGenValues &values = loaded.values;
    const QHash<QString, QString> caption = captions(values, language);
    QStringList groupsDone;
    for (const ParField *f : values.fields()) {
        ReviewEntity e;
        if (f->encoding == ParEncoding::Octet) {
            // The four octets read as one address.
            if (groupsDone.contains(f->groupPrefix))
                continue;
            groupsDone << f->groupPrefix;
            e.key = f->groupPrefix;
            // The ref is the group prefix followed by "1-4", naming the four octet keys together.
            e.ref = f->groupPrefix + QStringLiteral("1-4");
            e.fields.append({QString(), values.address(f->groupPrefix)});
        } else {
            e.key = f->key;
            e.ref = f->key;
            e.fields.append({QString(), values.value(f->key)});
        }
        // For an address, the caption is looked up by the key of the first octet field met in that
        // group.
        e.name = caption.value(f->key);
        if (e.name.isEmpty())
            e.name = e.key;
        section.entities.append(e);
    }
    return section;
}

} // namespace ProjectReviewBuilder
