#pragma once

#include <QString>

class TPROFINET_Network;
class TPROFINET_Device;

// A readable listing of a network: per device its name of station, GSDML,
// address and timing, then every slot with its selected module, every
// subslot with its selected submodule and the parameter values. Used by
// `configurator-cli profinet-network` and by tests.
namespace ProfinetNetworkOutline {
QString device(int index, const TPROFINET_Device &device);
QString network(const TPROFINET_Network &network);
} // namespace ProfinetNetworkOutline
