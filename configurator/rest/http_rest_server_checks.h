#pragma once

#include "http_rest_server.h"

class LanguageTable;

// The OK validation of the REST server editor. Each check returns the first
// failing message, or an empty text when the rules may be saved.

// True for the 81 characters an endpoint may hold: ASCII letters and
// digits and ! $ % & ' ( ) * + , - . / : ; = @ _ ~
bool isEndpointCharacter(QChar c);

// Table rows 1 to 512 in order; blank rows and rows not enabled are skipped
// (a blank row does not end the check). The endpoint is checked as typed,
// so blanks around it are refused (2527) rather than reaching the device,
// where a rule with them could never match: 2526 leading backslash, 2527 a
// character outside the allowed set, 2528 no method.
// Then 2530 naming both rows when two enabled rules have the same endpoint
// and method: the device serves one rule per request.
QString Controllo_dati(const HttpRestServerRules &rules, const LanguageTable &language);

// 2530 for the first enabled rule whose endpoint (trimmed, case-sensitive,
// as request paths are) and method (without regard to case) an earlier
// enabled rule has already; empty when every pair differs.
QString duplicateRuleMessage(const HttpRestServerRules &rules, const LanguageTable &language);

// The saved file as OK would see it: the load error, else the first failing
// check. A missing file passes.
QString checkHttpRestServerFile(const QString &path, const LanguageTable &language);
