/*
 * Holds the editor's working copy of the communication parameters and moves it between the file,
 * the controls and the checks. load() replaces the values from File_ParGen and rebuilds the page
 * layout. set() passes each control edit to ParGenValues::set, marks the set changed when any key
 * moved, and rebuilds the layout for keys that ask for it. accept() runs the checks on the fields
 * the current layout shows, then saves. The changed flag is cleared only by load() or by a
 * successful save.
 */
#include "par_gen_editor.h"

#include "app_context.h"
#include "certificate_import.h"
#include "par_gen_keys.h"

ParGenEditor::ParGenEditor(AppContext &ctx)
    : m_ctx(ctx)
    , m_values(ctx.product.type())
    , m_pages(ParGenLayout::build(m_values))
{
}

QString ParGenEditor::load()
{
    const ParGenLoadResult r = ParGenFile::load(m_ctx.workspace.File_ParGen, m_ctx.product.type());
    m_values = r.values;
    m_changed = false;
    relayout();
    return r.error;
}

ParGenEditor::Edit ParGenEditor::set(const QString &key, const QString &text)
{
    Edit e;
    e.changed = m_values.set(key, text);
    if (!e.changed.isEmpty())
        m_changed = true;
    if (ParGenLayout::relayoutOn(key)) {
        relayout();
        e.relaidOut = true;
    }
    return e;
}

void ParGenEditor::relayout()
{
    m_pages = ParGenLayout::build(m_values);
}

bool ParGenEditor::accept()
{
    // The checks are given the fields the current layout shows, so the layout must be current
    // here; the result is kept for lastCheck() even when it fails.
    m_lastCheck = ParGenValidation::Controllo_Dati(m_values, m_ctx.language,
                                                   ParGenLayout::shownFields(m_pages));
    if (!m_lastCheck.ok) {
        m_ctx.messages->error(m_lastCheck.message);
        return false;
    }
    QString error;
    if (!ParGenFile::save(m_values, m_ctx.workspace.File_ParGen, &error)) {
        m_ctx.messages->error(error);
        return false;
    }
    m_changed = false;
    return true;
}

QString ParGenEditor::certificateKey(const QString &button)
{
    using namespace ParGenKey;
    static const std::pair<const char *, const char *> buttons[] = {
        {"Btn_MQTT_Broker_Client_Cert", MQTT_Broker_Client_Certificate},
        {"Btn_MQTT_Broker_Client_Cert_Key", MQTT_Broker_Client_Key},
        {"Btn_MQTT_Broker_CA_Cert", MQTT_Broker_CA_Certificate},
        {"Btn_HTTPREST_TLS_Cert", HTTP_REST_TLS_Certificate},
        {"Btn_HTTPREST_TLS_Key", HTTP_REST_TLS_Key},
    };
    for (const auto &b : buttons)
        if (button == QLatin1String(b.first))
            return QLatin1String(b.second);
    return QString();
}

QString ParGenEditor::certificateFolder() const
{
    return CertificateImport::prepareFolder(m_ctx.workspace.certificatesFolder());
}

bool ParGenEditor::pickCertificate(const QString &button, const QString &chosenPath)
{
    const QString key = certificateKey(button);
    if (key.isEmpty() || !m_values.has(key))
        return false;
    const CertificateImport::Result r = CertificateImport::import(
        chosenPath, m_ctx.workspace.certificatesFolder(), *m_ctx.messages, m_ctx.language);
    if (!r.accepted())
        return false;
    set(key, r.fileName);
    return true;
}
