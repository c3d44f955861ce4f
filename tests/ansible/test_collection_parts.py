#!/usr/bin/env python3
"""The parts of the velmor.gateway collection that decide what an update
sends and what the control node trusts: addresses, the per-gateway record,
the private work copy and the bounded run of configurator-cli. Standard
library only (the collection's helpers do not import Ansible).

    test_collection_parts.py --cli BUILD/configurator-cli   (--cli unused)
"""

import argparse
import json
import os
import shutil
import stat
import sys
import tempfile
import time
import unittest

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE_DIR, 'ansible'))

from ansible_collections.velmor.gateway.plugins.module_utils import gateway_record  # noqa: E402
from ansible_collections.velmor.gateway.plugins.module_utils import velmor_cli  # noqa: E402
from ansible_collections.velmor.gateway.plugins.module_utils import work_copy  # noqa: E402


class TempDirCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='velmor-collection-test-')

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, relative, data=b'x'):
        path = os.path.join(self.dir, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as out:
            out.write(data)
        return path


class AddressTest(unittest.TestCase):
    def test_addresses(self):
        cases = [
            ('127.0.0.11', True), ('127.0.0.11:8443', True), ('gw-north-1.site', True),
            ('127.0.0.1:65535', True),
            ('', False), ('--help', False), ('-x', False), ('../etc', False),
            ('127.0.0.1:0', False), ('127.0.0.1:65536', False), ('127.0.0.1:', False),
            ('a b', False), ('127.0.0.1/24', False), ('127.0.0.1:80:81', False),
            ('x' * 300, False),
        ]
        for address, valid in cases:
            with self.subTest(address=address):
                self.assertEqual(velmor_cli.valid_address(address), valid)

    def test_address_id_is_one_file_name(self):
        self.assertEqual(velmor_cli.address_id('127.0.0.11:8443'), '127.0.0.11_8443')
        self.assertEqual(velmor_cli.address_id('127.0.0.11'), '127.0.0.11')


class RecordTest(TempDirCase):
    def test_saved_record_reads_back(self):
        path = os.path.join(self.dir, 'state', '127.0.0.11_8443.json')
        files = {'bin/network.json': 'a' * 64}
        gateway_record.save(path, '127.0.0.11:8443', 222, 'GW222', '1.2.4', files)
        record = gateway_record.load(path)
        self.assertEqual(record['files'], files)
        self.assertEqual(record['firmware_version'], '1.2.4')
        self.assertEqual(os.listdir(os.path.dirname(path)), ['127.0.0.11_8443.json'])

    def test_untrusted_records_count_as_none(self):
        good = os.path.join(self.dir, 'good.json')
        gateway_record.save(good, 'a', 222, 'GW222', '1.2.4', {})
        link = os.path.join(self.dir, 'link.json')
        os.symlink(good, link)
        cases = [
            ('missing', None),
            ('damaged', b'{"record_version": 1, "files": {'),
            ('not an object', b'[1, 2]'),
            ('other version', json.dumps({'record_version': 99, 'files': {}}).encode()),
            ('files not a map', json.dumps({'record_version': 1, 'files': []}).encode()),
            ('oversized', b' ' * (gateway_record.MAX_RECORD_BYTES + 1)),
            ('not utf-8', b'\xff\xfe{'),
        ]
        for name, data in cases:
            with self.subTest(case=name):
                path = os.path.join(self.dir, name + '.json')
                if data is not None:
                    with open(path, 'wb') as out:
                        out.write(data)
                self.assertIsNone(gateway_record.load(path))
        with self.subTest(case='link'):
            self.assertIsNone(gateway_record.load(link))
        with self.subTest(case='folder'):
            os.mkdir(os.path.join(self.dir, 'folder.json'))
            self.assertIsNone(gateway_record.load(os.path.join(self.dir, 'folder.json')))

    def test_files_changed(self):
        record = {'files': {'bin/a.json': '1', 'bin/b.json': '2', 'bin/gone.json': '3'}}
        cases = [
            ('same', {'bin/a.json': '1', 'bin/b.json': '2', 'bin/gone.json': '3'}, []),
            ('one changed', {'bin/a.json': '1', 'bin/b.json': 'X', 'bin/gone.json': '3'},
             ['bin/b.json']),
            ('one new, one gone', {'bin/a.json': '1', 'bin/b.json': '2', 'bin/new.bin': '4'},
             ['bin/gone.json', 'bin/new.bin']),
        ]
        for name, compiled, expected in cases:
            with self.subTest(case=name):
                self.assertEqual(gateway_record.files_changed(record, compiled), expected)
        self.assertEqual(gateway_record.files_changed(None, {'bin/a.json': '1'}), ['bin/a.json'])

    def test_checksums_refuse_what_is_not_a_regular_file(self):
        project = os.path.join(self.dir, 'p')
        real = self.write('p/bin/network.json', b'{}')
        sums = gateway_record.checksums(project, [real])
        self.assertEqual(list(sums), ['bin/network.json'])
        link = os.path.join(project, 'bin', 'linked.json')
        os.symlink(real, link)
        with self.assertRaises(ValueError):
            gateway_record.checksums(project, [link])


class WorkCopyTest(TempDirCase):
    def test_copy_leaves_out_links_bin_and_the_state_folder(self):
        project = os.path.join(self.dir, 'project')
        self.write('project/ParGen.xml', b'<Par_Gen/>')
        self.write('project/Certificates/ca.pem', b'cert')
        self.write('project/bin/network.json', b'old')
        self.write('project/.gateway-state/127.0.0.11.json', b'{}')
        secret = self.write('outside/secret.txt', b'secret')
        os.symlink(secret, os.path.join(project, 'linked.txt'))
        os.symlink(os.path.dirname(secret), os.path.join(project, 'linked-folder'))
        os.mkfifo(os.path.join(project, 'pipe'))
        app = os.path.join(self.dir, 'app')
        self.write('app/servers.ini', b'[servers]\n')
        self.write('app/MASTER/SimQX222.sim', b'image')
        self.write('app/Ethernet_Update_Sitara.xml', b'<old job/>')
        self.write('app/configurator-cli', b'program')

        root, copy, app_copy = work_copy.make(project, app,
                                              os.path.join(project, '.gateway-state'))
        try:
            found = sorted(os.path.relpath(os.path.join(d, f), root)
                           for d, _, names in os.walk(root) for f in names)
            self.assertEqual(found, ['app/MASTER/SimQX222.sim', 'app/servers.ini',
                                     'project/Certificates/ca.pem', 'project/ParGen.xml'])
            self.assertEqual(os.path.basename(copy), 'project')
            self.assertTrue(app_copy.startswith(root))
        finally:
            work_copy.remove(root)
        self.assertFalse(os.path.exists(root))
        # The user's folders are only read.
        self.assertTrue(os.path.exists(os.path.join(project, 'bin', 'network.json')))
        self.assertTrue(stat.S_ISFIFO(os.lstat(os.path.join(project, 'pipe')).st_mode))

    def test_oversized_project_is_refused_and_nothing_is_left(self):
        project = os.path.join(self.dir, 'project')
        for i in range(5):
            self.write('project/f%d.xml' % i)
        before = set(os.listdir(tempfile.gettempdir()))
        old_limit = work_copy.MAX_FILES
        work_copy.MAX_FILES = 3
        try:
            with self.assertRaises(work_copy.CopyError):
                work_copy.make(project, os.path.join(self.dir, 'app'), self.dir)
        finally:
            work_copy.MAX_FILES = old_limit
        left = {n for n in set(os.listdir(tempfile.gettempdir())) - before
                if n.startswith('velmor-gateway-')}
        self.assertEqual(left, set())


class RunCliTest(TempDirCase):
    def script(self, body):
        path = self.write('fake-cli', ('#!/bin/sh\n' + body).encode())
        os.chmod(path, 0o755)
        return path

    def test_json_lines_and_reason(self):
        cli = self.script('echo \'{"step": "ping", "state": "ok"}\'\necho not json\n'
                          'echo \'[1]\'\necho \'{"step": "result", "state": "failed"}\'\n'
                          'echo "error: the reason" >&2\nexit 1\n')
        run = velmor_cli.run_cli([cli], 30)
        self.assertEqual(run.rc, 1)
        self.assertEqual([e['step'] for e in run.json_lines()], ['ping', 'result'])
        self.assertEqual(run.reason(), 'error: the reason')
        self.assertFalse(run.timed_out)

    def test_a_program_that_cannot_start_is_a_reason_not_a_crash(self):
        path = self.write('not-a-program', b'\x7fELF garbage')
        os.chmod(path, 0o755)
        run = velmor_cli.run_cli([path, 'device-state'], 30)
        self.assertEqual(run.rc, -1)
        self.assertIn('cannot start', run.reason())

    def test_a_run_past_its_time_is_cancelled_with_sigterm(self):
        cli = self.script('trap \'echo cancelled; exit 3\' TERM\n'
                          'i=0; while [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n')
        start = time.monotonic()
        run = velmor_cli.run_cli([cli], 1)
        self.assertTrue(run.timed_out)
        self.assertEqual(run.rc, 3)
        self.assertIn('cancelled', run.stdout)
        self.assertLess(time.monotonic() - start, 30)

    def test_device_state_errors(self):
        cases = [
            ('refused', 'echo \'{"address": "a", "error": "connection refused"}\'\n'
                        'echo "connection refused" >&2; exit 1', 'connection refused'),
            ('no version', 'echo \'{"address": "a", "model": "GW222"}\'', 'gave no version'),
            ('crash', 'echo "Segmentation fault" >&2; exit 139', 'Segmentation fault'),
        ]
        for name, body, expected in cases:
            with self.subTest(case=name):
                cli = self.script(body + '\n')
                state, error = velmor_cli.read_device_state(cli, '127.0.0.11:8443', None, 30)
                self.assertIn(expected, error or '')
        cli = self.script('echo "$@" >&2\necho \'{"address": "a", "model": "GW222", '
                          '"version": "1.2.3", "cache_newer": true}\'\n')
        state, error = velmor_cli.read_device_state(cli, '127.0.0.11:8443', '/app', 30)
        self.assertIsNone(error)
        self.assertEqual(state['version'], '1.2.3')


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli')
    args, rest = parser.parse_known_args()
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    sys.exit(0 if program.result.wasSuccessful() else 1)
