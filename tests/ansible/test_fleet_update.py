#!/usr/bin/env python3
"""The example playbook against twelve simulated gateways on 127.0.0.0/8.

A first run updates every gateway and each then reports the new firmware; a
second run changes nothing and sends nothing; a check run after a project
change reports the change and sends nothing; a gateway that reboots into its
old firmware fails alone while the other eleven finish, and the recap names
it. Exit 77 (skipped) when ansible-playbook is not installed.

    test_fleet_update.py --cli BUILD/configurator-cli
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fleet_support as fleet  # noqa: E402

GATEWAYS = 12
WAIT_SCALE = 0.02
CLI = None


class FleetUpdateTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix='velmor-fleet-test-')
        self.folders = fleet.prepare_folders(self.root)
        self.addresses = fleet.gateway_addresses(GATEWAYS)
        self.env = fleet.playbook_env(self.root, self.folders, WAIT_SCALE)
        self.simulator = None

    def tearDown(self):
        if self.simulator:
            self.simulator.stop()
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self, name, faults=()):
        self.simulator = fleet.Simulator(self.addresses, os.path.join(self.root, 'record-' + name),
                                         self.folders, faults=faults)
        state_dir = os.path.join(self.root, 'state-' + name)
        inventory, names = fleet.write_inventory(self.root, self.addresses, self.folders, CLI,
                                                 state_dir)
        return inventory, names

    def run_playbook(self, inventory, *extra):
        run = fleet.run_playbook(inventory, self.env, extra)
        self.assertEqual(len(run.recap), GATEWAYS, run.output[-6000:])
        return run

    def post_counts(self):
        return {a: len(self.simulator.posts(a)) for a in self.addresses}

    def assert_runs(self, names, version):
        for name, address in names.items():
            state = fleet.read_state(address)
            self.assertEqual(state.get('version'), version, name)

    def test_update_then_nothing_to_send(self):
        inventory, names = self.start('healthy')
        first = self.run_playbook(inventory)
        self.assertEqual(first.rc, 0, first.output[-6000:])
        for name in names:
            self.assertEqual(first.recap[name], dict(ok=1, changed=1, unreachable=0, failed=0),
                             name)
        self.assert_runs(names, fleet.NEW_VERSION)
        for address in self.addresses:
            paths = [r['path'] for r in self.simulator.posts(address)]
            self.assertIn('/api/firmware/updateFile', paths, address)
            self.assertTrue(any(p.startswith('/api/configuration/') for p in paths), address)
        self.assertIn('VELMOR FLEET SUMMARY', first.output)
        # The record of each gateway holds the version its update verified.
        state_dir = os.path.join(self.root, 'state-healthy')
        for address in self.addresses:
            with open(os.path.join(state_dir, address.replace(':', '_') + '.json')) as handle:
                self.assertEqual(json.load(handle)['firmware_version'], fleet.NEW_VERSION)
        sent = self.post_counts()

        second = self.run_playbook(inventory)
        self.assertEqual(second.rc, 0, second.output[-6000:])
        for name in names:
            self.assertEqual(second.recap[name]['changed'], 0, name)
            self.assertEqual(second.recap[name]['failed'], 0, name)
        self.assertEqual(self.post_counts(), sent, 'a second run sent something')

        # A changed project: the check run says which gateways and which
        # files, and still sends nothing.
        pargen = os.path.join(self.folders['north'], 'ParGen.xml')
        with open(pargen) as handle:
            text = handle.read()
        self.assertIn('<HTTP_REST_Client_Diagnostic>12<', text)
        with open(pargen, 'w') as handle:
            handle.write(text.replace('<HTTP_REST_Client_Diagnostic>12<',
                                      '<HTTP_REST_Client_Diagnostic>13<'))
        check = self.run_playbook(inventory, '--check', '--diff')
        self.assertEqual(check.rc, 0, check.output[-6000:])
        for name in names:
            expected = 1 if name.startswith('gw-north-') else 0
            self.assertEqual(check.recap[name]['changed'], expected, name)
        self.assertIn('+++ after: ', check.output)
        self.assertIn('would change', check.output)
        self.assertEqual(self.post_counts(), sent, 'check mode sent something')
        self.assert_runs(names, fleet.NEW_VERSION)

    def test_gateway_rebooting_into_old_firmware_fails_alone(self):
        bad = self.addresses[5]
        inventory, names = self.start('keeps-firmware', faults=[(bad, 'keeps-firmware')])
        bad_name = [n for n, a in names.items() if a == bad][0]
        run = self.run_playbook(inventory)
        self.assertNotEqual(run.rc, 0, run.output[-6000:])
        self.assertEqual(run.recap[bad_name]['failed'], 1, run.output[-6000:])
        for name, address in names.items():
            if name == bad_name:
                continue
            self.assertEqual(run.recap[name], dict(ok=1, changed=1, unreachable=0, failed=0),
                             name)
            self.assertEqual(fleet.read_state(address).get('version'), fleet.NEW_VERSION, name)
        self.assertEqual(fleet.read_state(bad).get('version'), fleet.OLD_VERSION)
        self.assertIn('the device reports %s after the reboot, expected %s'
                      % (fleet.OLD_VERSION, fleet.NEW_VERSION), run.output)
        # The gateway that failed has no record, so the next run tries again.
        state_dir = os.path.join(self.root, 'state-keeps-firmware')
        records = sorted(os.listdir(state_dir))
        self.assertEqual(len(records), GATEWAYS - 1)
        self.assertNotIn(bad.replace(':', '_') + '.json', records)


def main():
    global CLI
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', required=True)
    args, rest = parser.parse_known_args()
    if not shutil.which('ansible-playbook'):
        print('SKIP: ansible-playbook not found; install ansible-core '
              '(scripts/setup-deps.sh does)')
        return 77
    CLI = os.path.abspath(args.cli)
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
