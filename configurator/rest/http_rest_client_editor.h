#pragma once

#include "http_rest_client.h"
#include "http_rest_client_checks.h"

#include <optional>

// What the REST client dialog edits while it is open: the clients read from
// "HTTP_REST_Client.xml" and the rule clipboard of its Copy Row / Paste Row
// buttons. Client indexes and rule slots are 0-based; operations on an index
// outside the list do nothing and return false.
class HttpRestClientEditor
{
public:
    HttpRestClientConfig config;
    // The rule copied by Copy Row, with its headers and parameters; empty
    // until the first copy and again after forgetCopy().
    std::optional<TRule> CopyRule;

    // Replaces the clients with the file's and forgets the clipboard; the
    // load error is returned (what was read before it is kept).
    QString load(const QString &path);
    bool save(const QString &path, QString *error = nullptr) const;
    // Erase_List_Client: no clients, no clipboard.
    void clear();

    int clientCount() const { return int(config.Clients_List.size()); }
    bool isClient(int index) const { return index >= 0 && index < clientCount(); }
    TClient *client(int index) { return isClient(index) ? &config.Clients_List[index] : nullptr; }
    const TClient *client(int index) const
    {
        return isClient(index) ? &config.Clients_List[index] : nullptr;
    }

    bool canAddClient() const { return clientCount() < HttpRestClientConfig::MaxClients; }
    // Appends a client with the settings and 512 empty rules; its index, or
    // -1 when the list is full.
    int addClient(const ClientSettings &settings);
    // Replaces the settings; the rules stay.
    bool modifyClient(int index, const ClientSettings &settings);
    bool deleteClient(int index);
    void setClientEnabled(int index, bool enabled);

    // Rule rows shown in the rules table (slots beyond them are kept but
    // never shown or moved).
    static constexpr int ShownSlots = TClient::RuleSlots;
    bool isShownSlot(int slot) const { return slot >= 0 && slot < ShownSlots; }
    TRule *rule(int clientIndex, int slot);

    bool deleteRule(int clientIndex, int slot);
    bool insertRule(int clientIndex, int slot);
    bool copyRule(int clientIndex, int slot);
    // Only after a copy: the slot becomes a copy of CopyRule.
    bool pasteRule(int clientIndex, int slot);
    void forgetCopy() { CopyRule.reset(); }

    // Something differs from what load() read (an edit undone by hand does
    // not count): leaving without saving then needs the user's word.
    bool changed() const { return !(config == m_loaded); }

private:
    HttpRestClientConfig m_loaded;
};
