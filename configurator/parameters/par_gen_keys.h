/*
 * Named constants for the element names in ParGen.xml that code refers to directly, grouped by
 * parameter family in the order the file is written. Being inline constexpr arrays, each has one
 * definition shared by every translation unit that includes this header. Callers wrap them in
 * QLatin1String to compare with or look up QString keys, as ParGenLayout does in key() and
 * relayoutOn(). A constant's identifier can be shorter than its text: Eth0_En_DHCP holds
 * "Ethernet_Interfaces_Eth0_En_DHCP". Layout code also builds some of these texts with a format
 * string, so changing a text here means changing those format strings too.
 */
#pragma once

// Names of the "ParGen.xml" keys that logic refers to. Address groups are
// given by their prefix; the four octet keys append 1..4.
namespace ParGenKey {

// Editing this key makes ParGenLayout lay the pages out again.
inline constexpr char Select_Product_Code[] = "Select_Product_Code";

// Editing this key also triggers a new layout; the layout then shows or hides the Eth1 rows and
// the Internet interface selector.
inline constexpr char Ethernet_Interfaces_Configuration[] = "Ethernet_Interfaces_Configuration";
inline constexpr char Ethernet_Interfaces_Internet[] = "Ethernet_Interfaces_Internet";
// ParGenLayout::layOutPort reads this flag through the format "Ethernet_Interfaces_Eth%1_En_DHCP"
// rather than through this constant, so the text must keep that shape. The same holds for
// Eth1_En_DHCP.
inline constexpr char Eth0_En_DHCP[] = "Ethernet_Interfaces_Eth0_En_DHCP";
inline constexpr char Eth0_IP[] = "Ethernet_Interfaces_Eth0_IP";
inline constexpr char Eth0_SM[] = "Ethernet_Interfaces_Eth0_SM";
inline constexpr char Eth0_GAT[] = "Ethernet_Interfaces_Eth0_GAT";
inline constexpr char Eth0_En_GAT[] = "Ethernet_Interfaces_Eth0_En_GAT";
inline constexpr char Eth0_DNS[] = "Ethernet_Interfaces_Eth0_DNS";
inline constexpr char Eth0_En_DNS[] = "Ethernet_Interfaces_Eth0_En_DNS";
inline constexpr char Eth0_HostName[] = "Ethernet_Interfaces_Eth0_HostName";
inline constexpr char Eth1_En_DHCP[] = "Ethernet_Interfaces_Eth1_En_DHCP";
inline constexpr char Eth1_IP[] = "Ethernet_Interfaces_Eth1_IP";
inline constexpr char Eth1_SM[] = "Ethernet_Interfaces_Eth1_SM";
inline constexpr char Eth1_GAT[] = "Ethernet_Interfaces_Eth1_GAT";
inline constexpr char Eth1_En_GAT[] = "Ethernet_Interfaces_Eth1_En_GAT";
inline constexpr char Eth1_DNS[] = "Ethernet_Interfaces_Eth1_DNS";
inline constexpr char Eth1_En_DNS[] = "Ethernet_Interfaces_Eth1_En_DNS";
inline constexpr char Eth1_HostName[] = "Ethernet_Interfaces_Eth1_HostName";

// The MQTT broker panel is shown only where familyApplies() accepts ParFamily::MqttBroker for the
// product type.
inline constexpr char MQTT_Broker_Port[] = "MQTT_Broker_Port";
inline constexpr char MQTT_Broker_Associated_Interface[] = "MQTT_Broker_Associated_Interface";
inline constexpr char MQTT_Broker_Client_Certificate[] = "MQTT_Broker_Client_Certificate";
inline constexpr char MQTT_Broker_Client_Key[] = "MQTT_Broker_Client_Key";
inline constexpr char MQTT_Broker_CA_Certificate[] = "MQTT_Broker_CA_Certificate";
inline constexpr char MQTT_Broker_Client_Persistence[] = "MQTT_Broker_Client_Persistence";

// En_User_Pass shows the username and password rows, and Use_Custom_Cert shows the TLS certificate
// and key rows. Both keys trigger a new layout.
inline constexpr char HTTP_REST_En_User_Pass[] = "HTTP_REST_En_User_Pass";
inline constexpr char HTTP_REST_Username[] = "HTTP_REST_Username";
inline constexpr char HTTP_REST_Password[] = "HTTP_REST_Password";
inline constexpr char HTTP_REST_Protocol[] = "HTTP_REST_Protocol";
inline constexpr char HTTP_REST_Use_Custom_Cert[] = "HTTP_REST_Use_Custom_Cert";
inline constexpr char HTTP_REST_TLS_Certificate[] = "HTTP_REST_TLS_Certificate";
inline constexpr char HTTP_REST_TLS_Key[] = "HTTP_REST_TLS_Key";

inline constexpr char HTTP_REST_Client_En_Diagnostic[] = "HTTP_REST_Client_En_Diagnostic";
inline constexpr char HTTP_REST_Client_Diagnostic[] = "HTTP_REST_Client_Diagnostic";

// VPN_Enable triggers a new layout and shows the associated interface row. The layout reads
// Eth_Conn_DHCP_Cable to disable the PROFINET address fields on tab 1.
inline constexpr char NTP_Server_URL[] = "NTP_Server_URL";
inline constexpr char GSM_GPRS_ENABLE_PHYSICAL_SIM[] = "GSM_GPRS_ENABLE_PHYSICAL_SIM";
inline constexpr char GSM_GPRS_ENABLE_E_SIM[] = "GSM_GPRS_ENABLE_E_SIM";
inline constexpr char VPN_Enable[] = "VPN_Enable";
inline constexpr char VPN_Associated_Interface[] = "VPN_Associated_Interface";
inline constexpr char Eth_Conn_DHCP_Cable[] = "Eth_Conn_DHCP_Cable";
inline constexpr char Eth_Conn_DHCP_WiFi[] = "Eth_Conn_DHCP_WiFi";

inline constexpr char Modbus_TCP_Master_IP[] = "Modbus_TCP_Master_IP";
inline constexpr char Modbus_TCP_Master_SM[] = "Modbus_TCP_Master_SM";
inline constexpr char Modbus_TCP_Master_GAT[] = "Modbus_TCP_Master_GAT";
inline constexpr char Modbus_TCP_Master_EN_GAT[] = "Modbus_TCP_Master_EN_GAT";
inline constexpr char Modbus_TCP_Master_TimeOut[] = "Modbus_TCP_Master_TimeOut";
inline constexpr char Modbus_TCP_Master_Cyclic[] = "Modbus_TCP_Master_Cyclic";

inline constexpr char Modbus_TCP_Slave_IP[] = "Modbus_TCP_Slave_IP";
inline constexpr char Modbus_TCP_Slave_SM[] = "Modbus_TCP_Slave_SM";
inline constexpr char Modbus_TCP_Slave_GAT[] = "Modbus_TCP_Slave_GAT";
inline constexpr char Modbus_TCP_Slave_EN_GAT[] = "Modbus_TCP_Slave_EN_GAT";
inline constexpr char Modbus_TCP_Slave_Port[] = "Modbus_TCP_Slave_Port";

// The IP keys and the Ser keys belong to two alternative BACnet setups. The layout shows only one
// of them, chosen by the product code.
inline constexpr char BACnet_IP[] = "BACnet_IP";
inline constexpr char BACnet_SM[] = "BACnet_SM";
inline constexpr char BACnet_GAT[] = "BACnet_GAT";
inline constexpr char BACnet_EN_GAT[] = "BACnet_EN_GAT";
inline constexpr char BACnet_PORT[] = "BACnet_PORT";
inline constexpr char BACnet_NAME_STA[] = "BACnet_NAME_STA";
inline constexpr char BACnet_DEV_IDE[] = "BACnet_DEV_IDE";
inline constexpr char BACnet_Ser_ID[] = "BACnet_Ser_ID";
inline constexpr char BACnet_Ser_NAME_STA[] = "BACnet_Ser_NAME_STA";
inline constexpr char BACnet_Ser_Max_Master[] = "BACnet_Ser_Max_Master";
inline constexpr char BACnet_Ser_Max_Info_Frames[] = "BACnet_Ser_Max_Info_Frames";
inline constexpr char BACnet_Ser_DEV_IDE[] = "BACnet_Ser_DEV_IDE";
inline constexpr char BACnet_Ser_Network[] = "BACnet_Ser_Network";

inline constexpr char PROFINET_IP[] = "PROFINET_IP";
inline constexpr char PROFINET_SM[] = "PROFINET_SM";
inline constexpr char PROFINET_GAT[] = "PROFINET_GAT";
inline constexpr char PROFINET_EN_GAT[] = "PROFINET_EN_GAT";
inline constexpr char PROFINET_PORT[] = "PROFINET_PORT";
inline constexpr char PROFINET_NB_IN[] = "PROFINET_NB_IN";
inline constexpr char PROFINET_NB_OUT[] = "PROFINET_NB_OUT";
inline constexpr char PROFINET_ENABLE_DIAGNOSTIC[] = "PROFINET_ENABLE_DIAGNOSTIC";
inline constexpr char PROFINET_DIAGNOSTIC_ADDRESS[] = "PROFINET_DIAGNOSTIC_ADDRESS";

inline constexpr char PROFINET_Master_IP[] = "PROFINET_Master_IP";
inline constexpr char PROFINET_Master_SM[] = "PROFINET_Master_SM";
inline constexpr char PROFINET_Master_GAT[] = "PROFINET_Master_GAT";
inline constexpr char PROFINET_Master_EN_GAT[] = "PROFINET_Master_EN_GAT";
inline constexpr char PROFINET_Master_NAME_STA[] = "PROFINET_Master_NAME_STA";

} // namespace ParGenKey
