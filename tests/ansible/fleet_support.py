"""What the fleet test and the fleet benchmark share: a gateway simulator
serving many gateways on 127.0.0.0/8, a firmware cache and program folder
pointing only at 127.0.0.1, a generated inventory of two sites, and runs of
the example playbook with their recap read back.

Every wait here is bounded; nothing talks to an address outside 127.0.0.0/8.
"""

import base64
import http.client
import json
import os
import re
import select
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import time

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
COLLECTIONS = os.path.join(SOURCE_DIR, 'ansible')
EXAMPLES = os.path.join(COLLECTIONS, 'examples')
PLAYBOOK = os.path.join(EXAMPLES, 'update-fleet.yml')
SIMULATOR = os.path.join(SOURCE_DIR, 'scripts', 'gateway-simulator')
PROJECT = os.path.join(SOURCE_DIR, 'tests', 'data', 'compiler', 'http_client', 'project')

OLD_VERSION = '1.2.3'
NEW_VERSION = '1.2.4'
MODEL = 'GW222'
PRODUCT = 222

RECAP = re.compile(r'^(\S+)\s*:\s*ok=(\d+)\s+changed=(\d+)\s+unreachable=(\d+)\s+failed=(\d+)',
                   re.M)


def free_port(addresses):
    """A port free on every address (tried a bounded number of times)."""
    for _ in range(50):
        with socket.socket() as probe:
            probe.bind((addresses[0], 0))
            port = probe.getsockname()[1]
        try:
            for address in addresses[1:]:
                with socket.socket() as other:
                    other.bind((address, port))
            return port
        except OSError:
            continue
    raise RuntimeError('no port free on all of %s' % addresses)


def gateway_addresses(count):
    """127.0.0.11, 127.0.0.12, ... then 127.0.1.x: all loopback."""
    hosts = ['127.0.%d.%d' % (i // 200, 11 + i % 200) for i in range(count)]
    port = free_port(hosts)
    return ['%s:%d' % (host, port) for host in hosts]


def prepare_folders(root):
    """Projects of two sites, a program folder and a firmware cache."""
    folders = {}
    for site in ('north', 'south'):
        target = os.path.join(root, 'projects', site)
        shutil.copytree(PROJECT, target)
        folders[site] = target
    download_port = free_port(['127.0.0.1'])
    app = os.path.join(root, 'app')
    os.makedirs(os.path.join(app, 'MASTER'))
    with open(os.path.join(app, 'MASTER', 'SimQX222.sim'), 'wb') as image:
        image.write(bytes(range(256)) * 16)
    with open(os.path.join(app, 'servers.ini'), 'w') as ini:
        ini.write('[servers]\nweb_host=127.0.0.1\nversion_host=127.0.0.1:%d\n'
                  'download_host=127.0.0.1:%d\ninternet_check_address=127.0.0.1\n'
                  % (download_port, download_port))
    # The cache and the download server hold the same list: no question,
    # no download, the firmware goes from the cache.
    programdata = os.path.join(root, 'programdata')
    cache = os.path.join(programdata, 'Velmor', 'SitaraFW')
    served = os.path.join(root, 'download')
    for folder in (cache, served):
        os.makedirs(folder)
        with open(os.path.join(folder, 'versions.json'), 'w') as versions:
            json.dump({'versions': [{'file_name': 'gwfw-%s.bin' % NEW_VERSION,
                                     'version': NEW_VERSION}]}, versions)
        with open(os.path.join(folder, 'gwfw-%s.bin' % NEW_VERSION), 'wb') as firmware:
            firmware.write(os.urandom(64 * 1024))
    folders.update(app=app, programdata=programdata, served=served,
                   download='127.0.0.1:%d' % download_port)
    return folders


class Simulator(object):
    def __init__(self, addresses, record_dir, folders, faults=(), reboot_seconds=1,
                 extra=()):
        self.addresses = addresses
        self.record_dir = record_dir
        args = [SIMULATOR] + list(addresses) + [
            '--model', MODEL, '--version', OLD_VERSION, '--reboot-seconds', str(reboot_seconds),
            '--record', record_dir,
            '--download-server', '%s=%s' % (folders['download'], folders['served'])]
        for address, kind in faults:
            args += ['--fault', '%s=%s' % (address, kind)]
        args += list(extra)
        # Its log goes to a file: a pipe nobody reads would stop it once full.
        self.log_path = record_dir + '.log'
        with open(self.log_path, 'wb') as log:
            self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=log,
                                         stdin=subprocess.DEVNULL, start_new_session=True)
        expected = 'listening %d gateways' % len(addresses)
        line = self._read_line(60)
        if line.strip() != expected:
            self.stop()
            with open(self.log_path, 'rb') as log:
                raise RuntimeError('simulator said %r, expected %r; its log: %s'
                                   % (line, expected, log.read()[-2000:].decode()))

    def _read_line(self, seconds):
        deadline = time.monotonic() + seconds
        data = b''
        while not data.endswith(b'\n') and time.monotonic() < deadline:
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.5)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 1)
                if not chunk:
                    break
                data += chunk
        return data.decode('utf-8', 'replace')

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(timeout=15)
        self.proc.stdout.close()

    def requests(self, address):
        host, port = address.split(':')
        path = os.path.join(self.record_dir, '%s_%s' % (host, port), 'requests.jsonl')
        if not os.path.exists(path):
            return []
        with open(path) as handle:
            return [json.loads(line) for line in handle if line.strip()]

    def posts(self, address):
        return [r for r in self.requests(address) if r.get('method') == 'POST']


def read_state(address, seconds=10):
    """GET /api/state straight from a simulated gateway."""
    host, port = address.split(':')
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    connection = http.client.HTTPSConnection(host, int(port), timeout=seconds, context=context)
    try:
        auth = base64.b64encode(b'admin:vorqa').decode()
        connection.request('GET', '/api/state', headers={'Authorization': 'Basic ' + auth})
        return json.loads(connection.getresponse().read().decode())
    finally:
        connection.close()


def write_inventory(root, addresses, folders, cli, state_dir, sites=('north', 'south')):
    """Two sites sharing the gateways, the example's variable names."""
    inventory = os.path.join(root, 'inventory-%s' % os.path.basename(state_dir))
    os.makedirs(os.path.join(inventory, 'group_vars'))
    names = {}
    lines = ['gateways:', '  children:']
    per_site = (len(addresses) + len(sites) - 1) // len(sites)
    for index, site in enumerate(sites):
        lines += ['    site_%s:' % site, '      hosts:']
        for number, address in enumerate(addresses[index * per_site:(index + 1) * per_site]):
            name = 'gw-%s-%02d' % (site, number + 1)
            names[name] = address
            lines.append('        %s: {velmor_address: "%s"}' % (name, address))
        with open(os.path.join(inventory, 'group_vars', 'site_%s.yml' % site), 'w') as out:
            out.write('velmor_project: %s\n' % json.dumps(folders[site]))
    with open(os.path.join(inventory, 'hosts.yml'), 'w') as out:
        out.write('\n'.join(lines) + '\n')
    with open(os.path.join(inventory, 'group_vars', 'gateways.yml'), 'w') as out:
        out.write('ansible_connection: local\n'
                  'ansible_python_interpreter: "{{ ansible_playbook_python }}"\n'
                  'velmor_product: %d\nvelmor_app_dir: %s\nvelmor_cli: %s\n'
                  'velmor_download: false\nvelmor_state_dir: %s\n'
                  % (PRODUCT, json.dumps(folders['app']), json.dumps(cli),
                     json.dumps(state_dir)))
    return inventory, names


def playbook_env(root, folders, wait_scale):
    env = dict(os.environ)
    env.update({
        'ANSIBLE_CONFIG': os.path.join(EXAMPLES, 'ansible.cfg'),
        'ANSIBLE_COLLECTIONS_PATH': COLLECTIONS,
        'ANSIBLE_LOCAL_TEMP': os.path.join(root, 'ansible-local'),
        'ANSIBLE_REMOTE_TEMP': os.path.join(root, 'ansible-remote'),
        'ANSIBLE_NOCOLOR': '1',
        'ANSIBLE_FORCE_COLOR': '0',
        'ANSIBLE_RETRY_FILES_ENABLED': '0',
        'PROGRAMDATA': folders['programdata'],
        'VELMOR_UPDATE_WAIT_SCALE': str(wait_scale),
        'ASAN_OPTIONS': 'detect_leaks=0:abort_on_error=1',
        'QT_QPA_PLATFORM': 'offscreen',
        'LANG': 'C.UTF-8',
        'LC_ALL': 'C.UTF-8',
    })
    return env


class PlaybookRun(object):
    def __init__(self, rc, output, seconds):
        self.rc = rc
        self.output = output
        self.seconds = seconds
        self.recap = {m.group(1): dict(ok=int(m.group(2)), changed=int(m.group(3)),
                                       unreachable=int(m.group(4)), failed=int(m.group(5)))
                      for m in RECAP.finditer(output)}


def run_playbook(inventory, env, extra_args=(), forks=12, timeout=600):
    args = ['ansible-playbook', '-i', inventory, '--forks', str(forks), PLAYBOOK]
    args += list(extra_args)
    start = time.monotonic()
    try:
        done = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=timeout)
    except subprocess.TimeoutExpired as expired:
        output = (expired.output or b'').decode('utf-8', 'replace')
        sys.stdout.write(output[-20000:])
        raise RuntimeError('ansible-playbook did not end within %d s' % timeout)
    return PlaybookRun(done.returncode, done.stdout.decode('utf-8', 'replace'),
                       time.monotonic() - start)
