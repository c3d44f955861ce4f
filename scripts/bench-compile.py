#!/usr/bin/env python3
"""Benchmark of the device configuration compiler (not a test).

Builds a project with every table at its largest (512 + 512 Modbus requests,
2000 BACnet objects with 16-character descriptions, 100 REST clients with 512
rules each, 512 REST server rules, 512 MQTT publish and 512 subscribe rules,
50 broker users with 20 topics each, a bridge with 512 topics), then times
`configurator-cli compile --product N` for each product type with a compile
path against `xmllint --noout` over the project files that type reads.

usage: scripts/bench-compile.py [CLI] [--runs N] [--keep DIR]
  CLI defaults to build/configurator-cli; use a build without sanitizers.
  --keep DIR writes the projects (one folder pN per type, with the bin folder
  the last run compiled) into DIR and leaves them there, for example to
  compare the device files of two builds with diff -r.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

COMMENT = '<!--SW_VERSION = 1.000-->'


def esc(text):
    return (text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            .replace('"', '&quot;'))


def row(tag, attrs):
    return '<%s %s/>' % (tag, ' '.join('%s="%s"' % (k, esc(str(v))) for k, v in attrs))


def par_gen(product_code):
    keys = [('Select_Product_Code', product_code),
            ('Ethernet_Interfaces_Configuration', 'Separate Ethernet Interfaces'),
            ('Ethernet_Interfaces_Internet', 'Ethernet 0')]
    for port, last in (('Eth0', '206'), ('Eth1', '207')):
        p = 'Ethernet_Interfaces_' + port
        keys.append((p + '_En_DHCP', '0'))
        keys += [(p + '_IP%d' % i, v) for i, v in enumerate(['192', '168', '2', last], 1)]
        keys += [(p + '_SM%d' % i, v) for i, v in enumerate(['255', '255', '255', '0'], 1)]
        keys += [(p + '_GAT%d' % i, v) for i, v in enumerate(['192', '168', '2', '1'], 1)]
        keys.append((p + '_En_GAT', '1'))
        keys += [(p + '_DNS%d' % i, '8') for i in range(1, 5)]
        keys += [(p + '_En_DNS', '1'), (p + '_HostName', 'Host_' + port)]
    keys += [('MQTT_Broker_Port', '1883'), ('MQTT_Broker_Associated_Interface', 'All'),
             ('MQTT_Broker_Client_Certificate', ''), ('MQTT_Broker_Client_Key', ''),
             ('MQTT_Broker_CA_Certificate', ''), ('MQTT_Broker_Client_Persistence', '10000'),
             ('HTTP_REST_En_User_Pass', '1'), ('HTTP_REST_Username', 'admin'),
             ('HTTP_REST_Password', 'secret'), ('HTTP_REST_Protocol', 'HTTPS'),
             ('HTTP_REST_Use_Custom_Cert', '0'), ('HTTP_REST_TLS_Certificate', ''),
             ('HTTP_REST_TLS_Key', ''), ('HTTP_REST_Client_En_Diagnostic', '1'),
             ('HTTP_REST_Client_Diagnostic', '100'), ('NTP_Server_URL', 'pool.ntp.org'),
             ('GSM_GPRS_ENABLE_PHYSICAL_SIM', '1'), ('GSM_GPRS_APN', 'internet'),
             ('GSM_GPRS_NETWORK_MODE', 'All'), ('BACnet_Desc_Chars_Limit', '0')]
    return '<Par_Gen>' + ''.join('<%s>%s</%s>' % (k, esc(v), k) for k, v in keys) + '</Par_Gen>' + COMMENT


def mqtt_broker():
    users = []
    for u in range(51):  # the anonymous user, then 50 users
        topics = ''.join(row('MQTT_Topic', [('Enable', 'TRUE'), ('Topic', 'plant/u%d/t%d' % (u, t)),
                                            ('AccessType', 'ReadWrite'), ('Mnemonic', 'topic %d' % t)])
                         for t in range(20))
        users.append('<MQTT_User Enable="TRUE" UserName="%s" Password="%s" Mnemonic=""><MQTT_Topics>%s'
                     '</MQTT_Topics></MQTT_User>' % ('' if u == 0 else 'user%d' % u,
                                                     '' if u == 0 else 'pw%d' % u, topics))
    return '<MQTT_Users_Topics><MQTT_Users>' + ''.join(users) + '</MQTT_Users></MQTT_Users_Topics>' + COMMENT


def mqtt_bridges():
    topics = ''.join(row('MQTT_Topic', [('Enable', 'TRUE'), ('LocalTopic', 'local/%d' % i),
                                        ('RemoteTopic', 'remote/%d' % i), ('Direction', 'BOTH'),
                                        ('QoS', 'QoS1'), ('Mnemonic', 'bridge topic %d' % i)])
                     for i in range(512))
    bridge = ('<MQTT_Bridge Address="broker.example.com" Port="8883" Version="MQTTV311" CleanSession="TRUE" '
              'KeepAlive="60" Retain="FALSE" Unsecure="FALSE" RemoteIDClient="gw" User="u" Password="p" '
              'EnTLS="FALSE" CACert="" ClientCert="" PrivateKey="" Mnemonic=""><MQTT_Topics>%s</MQTT_Topics>'
              '</MQTT_Bridge>' % topics)
    return '<MQTT_Bridges_Topics><MQTT_Bridges>' + bridge + '</MQTT_Bridges></MQTT_Bridges_Topics>' + COMMENT


def mqtt_set_topic():
    pub = ''.join(row('row', [('Topic', 'plant/out/%d' % i), ('Retained', 'N'), ('QoS', '1'),
                              ('DataType', 'Float'), ('Dimension', '4'), ('Position', str(i * 2)),
                              ('IPAddress', ''), ('FormatHex', 'N'), ('InputTemplate', ''),
                              ('Template', '{"v":$VALUE$}'), ('OnChange', 'Y'), ('OnCMD', 'N'),
                              ('OnTimer', 'Y'), ('Time', '1000'), ('Mnemonic', 'publish %d' % i)])
                  for i in range(512))
    sub = ''.join(row('row', [('Topic', 'plant/in/%d' % i), ('Retained', 'N'), ('QoS', '0'),
                              ('DataType', 'Int'), ('Dimension', '2'), ('Position', str(i * 2)),
                              ('IPAddress', ''), ('Port', ''), ('EthType', ''), ('InputTemplate', ''),
                              ('FormatHex', 'N'), ('Template', '$VALUE$'), ('Mnemonic', 'subscribe %d' % i)])
                  for i in range(512))
    return ('<MQTT_Set_Topic><MQTT_Publish>' + pub + '</MQTT_Publish><MQTT_Subscribe>' + sub +
            '</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>N</Option_Allow_CR_LF></MQTT_Options>'
            '</MQTT_Set_Topic>' + COMMENT)


def http_server():
    rows = ''.join(row('row', [('Enable', 'Y'), ('Endpoint', 'api/data/%d' % i),
                               ('Method', 'GET' if i % 2 else 'POST'),
                               ('Template', '{"value":$VALUE$,"n":%d}' % i), ('Mnemonic', 'rule %d' % i)])
                   for i in range(512))
    return '<HTTP_REST_Server>' + rows + '</HTTP_REST_Server>' + COMMENT


def http_client():
    clients = []
    for c in range(100):
        rules = []
        for r in range(512):
            headers = row('Header', [('Enable', 'Y'), ('Key', 'Accept'), ('Value', 'application/json'),
                                     ('Mnemonic', '')])
            params = row('Parameter', [('Enable', 'Y'), ('Key', 'id'), ('Value', str(r)), ('Mnemonic', '')])
            attrs = [('Enable', 'Y'), ('Read', 'Read' if r % 2 else 'Write'), ('Method', 'GET'),
                     ('Path', 'values/%d' % r), ('TimeOut', '5'), ('OnChange', 'N'), ('OnCommand', 'N'),
                     ('OnTimer', 'Y'), ('Time', '1000'), ('Template', '$VALUE$'), ('Mnemonic', 'rule %d' % r)]
            rules.append('<Rule %s><Headers_List>%s</Headers_List><Parameters_List>%s</Parameters_List></Rule>'
                         % (' '.join('%s="%s"' % (k, esc(v)) for k, v in attrs), headers, params))
        clients.append('<Client Enable="Y" URL="https://server%d.example.com/api" EnableTLS="N" ServerCert="" '
                       'ClientCert="" ClientKey="" ClientKeyPass="" Mnemonic=""><Rules_List>%s</Rules_List>'
                       '</Client>' % (c, ''.join(rules)))
    return '<HTTP_REST_Client><Clients_List>' + ''.join(clients) + '</Clients_List></HTTP_REST_Client>' + COMMENT


def modbus():
    read = ''.join(row('row', [('Enable', 'Y'), ('IP_Address', '192.168.1.%d' % (i % 250 + 1)), ('Port', '502'),
                               ('Slave_ID', str(i % 247 + 1)), ('Type', 'Holding Register'),
                               ('Address', str(i * 2)), ('NPoint', '1'), ('PollTime', '1000'),
                               ('MaxError', '3'), ('Position', str(i * 2)), ('Bit', '0'), ('Swap', 'N'),
                               ('SwapWord', 'N'), ('Index_Topic', '-1'), ('Mnemonic', 'read %d' % i)])
                   for i in range(512))
    write = ''.join(row('row', [('Enable', 'Y'), ('IP_Address', '192.168.1.%d' % (i % 250 + 1)), ('Port', '502'),
                                ('Slave_ID', str(i % 247 + 1)), ('Type', 'Coil Status'), ('Address', str(i)),
                                ('NPoint', '8'), ('PollTime', '500'), ('OnChange', 'Y'), ('OnCMD', 'N'),
                                ('MaxError', '0'), ('Position', str(i)), ('Bit', '0'), ('Swap', 'N'),
                                ('SwapWord', 'N'), ('Mnemonic', 'write %d' % i)])
                    for i in range(512))
    return ('<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>' + read + '</Modbus_Read><Modbus_Write>' +
            write + '</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>' + COMMENT)


def bacnet():
    def rows(types, offset):
        return ''.join(row('row', [('Data_Type', types[i % len(types)]), ('Eng_Unit', '62'),
                                   ('Position', str(i % 375 * 4)), ('Bit', '0'), ('Length', '4'), ('Swap', 'N'),
                                   ('SwapWord', 'N'), ('Mnemonic', 'Object %09d' % (offset + i))])
                       for i in range(1000))
    read = rows(['Analog Input', 'Analog Value', 'Integer Value', 'Positive Integer Value'], 0)
    write = rows(['Analog Out', 'Analog Value', 'Integer Value', 'Positive Integer Value'], 1000)
    return ('<BACnet_to_Modbus><BACnet_in_Read>' + read + '</BACnet_in_Read><BACnet_in_Write>' + write +
            '</BACnet_in_Write></BACnet_to_Modbus>' + COMMENT)


FILES = {
    'ParGen.xml': None,
    'MQTTBroker.xml': mqtt_broker, 'MQTT_Bridges.xml': mqtt_bridges, 'MQTT_Set_Topic.xml': mqtt_set_topic,
    'HTTP_REST_Server.xml': http_server, 'HTTP_REST_Client.xml': http_client,
    'ModbusTCPM_SetAccess.xml': modbus, 'BACnet_Slave.xml': bacnet,
}
MQTT = ['ParGen.xml', 'MQTTBroker.xml', 'MQTT_Bridges.xml', 'MQTT_Set_Topic.xml']
PRODUCTS = [  # type, order code, files the compile reads
    (0, '', MQTT),
    (7, 'GW007-R58-V3', MQTT),
    (9, 'GW009-IP-R58-V3', MQTT + ['BACnet_Slave.xml']),
    (23, '', MQTT),
    (103, 'GW103-R58-V3', ['ParGen.xml', 'HTTP_REST_Server.xml', 'ModbusTCPM_SetAccess.xml']),
    (222, 'GW222-R58-V3', ['ParGen.xml', 'HTTP_REST_Client.xml']),
]


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_once(command):
    """Wall-clock and CPU (user + system) seconds of one run of a command."""
    cpu_before = cpu_of_children()
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit('failed: %s\n%s' % (' '.join(command), done.stderr.decode(errors='replace')))
    return wall, cpu_of_children() - cpu_before


def timed(command, runs):
    """Median wall-clock and median CPU seconds of a command."""
    samples = [run_once(command) for _ in range(runs)]
    return statistics.median(s[0] for s in samples), statistics.median(s[1] for s in samples)


def timed_pair(ours, reference, runs):
    """The medians of two commands whose runs alternate, so that a change of
    the machine's load during the measurement reaches both alike."""
    a, b = [], []
    for _ in range(runs):
        a.append(run_once(ours))
        b.append(run_once(reference))
    median = lambda samples, i: statistics.median(s[i] for s in samples)
    return (median(a, 0), median(a, 1)), (median(b, 0), median(b, 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('cli', nargs='?', default=os.path.join(here, '..', 'build', 'configurator-cli'))
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--keep', metavar='DIR', help='write the projects into DIR and keep them')
    args = parser.parse_args()
    if not shutil.which('xmllint'):
        sys.exit('xmllint not found (apt-get install libxml2-utils)')

    if args.keep:
        work = os.path.abspath(args.keep)
        if os.path.exists(work) and os.listdir(work):
            sys.exit('%s is not empty' % work)
        os.makedirs(work, exist_ok=True)
    else:
        work = tempfile.mkdtemp(prefix='velmor-bench-')
    try:
        print('load average before: %.2f %.2f %.2f' % os.getloadavg())
        print('%-5s %9s %9s | %11s %11s %6s | %11s %11s %6s'
              % ('type', 'input MB', 'output MB', 'compile ms', 'xmllint ms', 'ratio',
                 'compile cpu', 'xmllint cpu', 'ratio'))
        empty = os.path.join(work, 'empty')
        os.makedirs(empty)
        startup = timed([args.cli, 'compile', '--product', '0', empty], args.runs)
        for product, code, files in PRODUCTS:
            project = os.path.join(work, 'p%d' % product)
            os.makedirs(project)
            for name in files:
                text = par_gen(code) if name == 'ParGen.xml' else FILES[name]()
                with open(os.path.join(project, name), 'w', encoding='utf-8') as f:
                    f.write(text)
            paths = [os.path.join(project, n) for n in files]
            size_in = sum(os.path.getsize(p) for p in paths) / 1e6
            compile_s, lint_s = timed_pair([args.cli, 'compile', '--product', str(product), project],
                                           ['xmllint', '--noout'] + paths, args.runs)
            bin_dir = os.path.join(project, 'bin')
            size_out = sum(os.path.getsize(os.path.join(bin_dir, n)) for n in os.listdir(bin_dir)) / 1e6
            print('%-5d %9.2f %9.2f | %11.1f %11.1f %6.2f | %11.1f %11.1f %6.2f'
                  % (product, size_in, size_out, compile_s[0] * 1e3, lint_s[0] * 1e3,
                     compile_s[0] / lint_s[0], compile_s[1] * 1e3, lint_s[1] * 1e3,
                     compile_s[1] / max(lint_s[1], 1e-3)))
        print('medians of %d runs, the two programs alternating; ms = wall clock, '
              'cpu = user + system of the process' % args.runs)
        print('process start-up and empty compile (type 0): %.1f ms wall, %.1f ms cpu'
              % (startup[0] * 1e3, startup[1] * 1e3))
        print('load average after: %.2f %.2f %.2f' % os.getloadavg())
    finally:
        if not args.keep:
            shutil.rmtree(work)


if __name__ == '__main__':
    main()
