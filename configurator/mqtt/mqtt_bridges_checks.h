#pragma once

#include "mqtt_bridges.h"

class LanguageTable;

// Check_Data of the bridges editor: bridge by bridge in list order (numbered
// from 1; a bridge without an address is not checked), then the enabled
// topics of each in table order (numbered by their table row). Empty when
// the bridges may be saved.
QString Check_Data(const MqttBridgesConfig &config, const LanguageTable &language);

// True when a certificate cell names a file in the Certificates folder: no
// folder part ("/", "\") and no "..".
bool isCertificateFileName(const QString &name);

// The OK check on a saved file, the load error first. A bridge without an
// address is written by no editor, but one in the file with an enabled topic
// would reach the device, so it is refused with the address message.
QString checkMqttBridgesFile(const QString &path, const LanguageTable &language);
