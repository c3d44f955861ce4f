#pragma once

#include "json_writer.h"

#include <QString>

class CompileSession;
class ParGenLookup;

// One Ethernet port of the gateway's Linux side.
struct TEthernet {
    bool EnDHCP = false;
    QString IP;
    QString SM;
    bool EnDNS = false;
    QString DNS;
    bool EnGAT = false;
    QString GAT;
    QString HostName;
};

// Settings of the physical SIM card or of the eSIM.
struct TSimStruct {
    bool EnabledSim = false;
    QString Pin;
    QString APN;
    QString User;
    QString Password;
    QString NetMode = QStringLiteral("all");
};

// Everything network.json says: the two ports (separate or bridged), the
// cellular modem when the product has one, and the time server.
struct TNetwork {
    int Interface_Conf = 1; // 0 = separate interfaces, 1 = one bridged interface
    TEthernet Eth0;
    TEthernet Eth1;
    QString Ntp_Server;
    bool SimPresent = false;
    TSimStruct Sim;
    bool eSimPresent = false;
    TSimStruct eSim;
};

struct NetworkOrderOptions {
    bool SimPresent = false;
    bool eSimPresent = false;
};

// The cellular and eSIM options of an order code such as "GW222-R58-E-V3".
// An interface variant before the options ("GW009-IP-R58-V3",
// "GW100-5-R58-V3") is skipped first.
NetworkOrderOptions Network_Order_Options(const QString &orderCode);

// The record when the project has no ParGen.xml.
TNetwork Network_Defaults();
// The record from the parameters of an existing ParGen.xml.
TNetwork Network_From_ParGen(const ParGenLookup &parGen);
JsonValue Network_JSON(const TNetwork &network);

// Reads ParGen.xml and writes bin/network.json. False after reporting when
// ParGen.xml cannot be parsed or the file cannot be written.
bool Save_Network_JSON(CompileSession &session);
