#pragma once

#include "http_rest_client.h"

// The REST client editor's data as its undo history compares it: every
// client setting and every rule slot with its headers and parameters.
namespace RestEditorStates {

// The rules table points into the clients list: a snapshot takes a list of
// its own (see EditorHistory).
inline void normalise(HttpRestClientConfig &c)
{
    c.Clients_List.detach();
}

inline bool same(const HttpRestClientConfig &a, const HttpRestClientConfig &b)
{
    if (a.Clients_List.size() != b.Clients_List.size())
        return false;
    for (int i = 0; i < a.Clients_List.size(); ++i) {
        const TClient &x = a.Clients_List[i], &y = b.Clients_List[i];
        if (x.FEnable != y.FEnable || x.FURL != y.FURL || x.FEnableTLS != y.FEnableTLS
            || x.FServerCert != y.FServerCert || x.FClientCert != y.FClientCert
            || x.FClientKey != y.FClientKey || x.FClientKeyPass != y.FClientKeyPass
            || x.FMnemonic != y.FMnemonic || x.Rules_List != y.Rules_List)
            return false;
    }
    return true;
}

} // namespace RestEditorStates
