/*
 * Keeps the configuration being edited next to a copy of what load read, so changed() can compare
 * the two. Every rule operation goes through rule(), which gives null for a client index or slot
 * out of range, so those operations return false and change nothing.
 */
#include "http_rest_client_editor.h"

QString HttpRestClientEditor::load(const QString &path)
{
    clear();
    HttpRestClientLoad loaded = Load_HTTP_REST_Client_Configuration(path);
    config = std::move(loaded.config);
    // The snapshot is taken after the move, so changed() starts out false.
    m_loaded = config;
    return loaded.error;
}

bool HttpRestClientEditor::save(const QString &path, QString *error) const
{
    return Save_HTTP_REST_Client_Configuration(config, path, error);
}

void HttpRestClientEditor::clear()
{
    config.Clients_List.clear();
    m_loaded.Clients_List.clear();
    forgetCopy();
}

int HttpRestClientEditor::addClient(const ClientSettings &settings)
{
    if (!canAddClient())
        return -1;
    TClient created;
    settings.applyTo(created);
    config.Clients_List.append(created);
    // The new client is the last one; for example, the first client added to an empty list gets
    // index 0.
    return clientCount() - 1;
}

bool HttpRestClientEditor::modifyClient(int index, const ClientSettings &settings)
{
    TClient *c = client(index);
    if (!c)
        return false;
    settings.applyTo(*c);
    return true;
}

bool HttpRestClientEditor::deleteClient(int index)
{
    if (!isClient(index))
        return false;
    config.Clients_List.removeAt(index);
    return true;
}

void HttpRestClientEditor::setClientEnabled(int index, bool enabled)
{
    if (TClient *c = client(index))
        c->FEnable = enabled;
}

TRule *HttpRestClientEditor::rule(int clientIndex, int slot)
{
    TClient *c = client(clientIndex);
    // A slot must lie inside the shown rows and inside the client's list; slots beyond the rules a
    // client actually holds give null.
    if (!c || !isShownSlot(slot) || slot >= c->Rules_List.size())
        return nullptr;
    return &c->Rules_List[slot];
}

bool HttpRestClientEditor::deleteRule(int clientIndex, int slot)
{
    if (!rule(clientIndex, slot))
        return false;
    // rule() has already checked the client, so dereferencing client() here cannot meet null.
    deleteRuleSlot(*client(clientIndex), slot);
    return true;
}

bool HttpRestClientEditor::insertRule(int clientIndex, int slot)
{
    if (!rule(clientIndex, slot))
        return false;
    insertRuleSlot(*client(clientIndex), slot);
    return true;
}

bool HttpRestClientEditor::copyRule(int clientIndex, int slot)
{
    const TRule *source = rule(clientIndex, slot);
    if (!source)
        return false;
    CopyRule = *source;
    return true;
}

bool HttpRestClientEditor::pasteRule(int clientIndex, int slot)
{
    TRule *target = rule(clientIndex, slot);
    // Paste fails when nothing has been copied, even on a valid slot.
    if (!target || !CopyRule)
        return false;
    *target = *CopyRule;
    return true;
}
