#!/usr/bin/env python3
"""Times the example fleet playbook against simulated gateways.

    scripts/bench-fleet.py [--cli BUILD/configurator-cli] [--gateways 100]
                           [--forks 1,10,25] [--wait-scale 0.1] [--reboot-seconds 1]

For each forks value a fresh simulator serves the gateways on 127.0.0.0/8
(all at the old firmware), and the example playbook updates all of them in
one batch. Prints per run the wall time, the control node's CPU time (the
playbook with its workers, modules and configurator-cli runs) in total and
per gateway, the simulator's CPU time (to show it is not what limits the
run) and the load average; then checks that 25 forks take at most a tenth of
the time of one. Exit 1 when that check fails.

Use a build without sanitizers for figures that mean something; the waits
of the update are shortened with VELMOR_UPDATE_WAIT_SCALE (--wait-scale).
"""

import argparse
import os
import resource
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests',
                                'ansible'))
import fleet_support as fleet  # noqa: E402


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def process_cpu(pid):
    """User + system seconds of a running process, from /proc."""
    try:
        with open('/proc/%d/stat' % pid) as handle:
            fields = handle.read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')
    except (OSError, IndexError, ValueError):
        return float('nan')


def run_once(args, root, folders, forks, addresses):
    name = 'forks%d' % forks
    simulator = fleet.Simulator(addresses, os.path.join(root, 'record-' + name), folders,
                                reboot_seconds=args.reboot_seconds)
    try:
        inventory, names = fleet.write_inventory(root, addresses, folders, args.cli,
                                                 os.path.join(root, 'state-' + name))
        env = fleet.playbook_env(root, folders, args.wait_scale)
        cpu_before = children_cpu()
        run = fleet.run_playbook(inventory, env, ['-e', 'velmor_batch=100%'], forks=forks,
                                 timeout=args.timeout)
        cpu = children_cpu() - cpu_before
        simulator_cpu = process_cpu(simulator.proc.pid)
    finally:
        simulator.stop()
    failed = [n for n, r in run.recap.items() if r['failed'] or r['unreachable']]
    updated = [n for n, r in run.recap.items() if r['changed']]
    if run.rc != 0 or failed or len(updated) != len(addresses):
        sys.stdout.write(run.output[-8000:])
        raise SystemExit('forks %d: %d of %d updated, failed: %s'
                         % (forks, len(updated), len(addresses), ', '.join(failed) or '-'))
    return dict(forks=forks, wall=run.seconds, cpu=cpu, simulator_cpu=simulator_cpu,
                load=os.getloadavg()[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--cli', default=os.path.join(fleet.SOURCE_DIR, 'build-rel',
                                                      'configurator-cli'))
    parser.add_argument('--gateways', type=int, default=100)
    parser.add_argument('--forks', default='1,10,25')
    parser.add_argument('--wait-scale', type=float, default=0.1)
    parser.add_argument('--reboot-seconds', type=float, default=1.0)
    parser.add_argument('--timeout', type=int, default=3600)
    args = parser.parse_args()
    args.cli = os.path.abspath(args.cli)
    if not os.access(args.cli, os.X_OK):
        raise SystemExit('configurator-cli not found: %s (build it, or name it with --cli)'
                         % args.cli)
    if not shutil.which('ansible-playbook'):
        raise SystemExit('ansible-playbook not found: apt-get install ansible-core')
    forks_list = [int(f) for f in args.forks.split(',')]

    root = tempfile.mkdtemp(prefix='velmor-bench-fleet-')
    try:
        folders = fleet.prepare_folders(root)
        addresses = fleet.gateway_addresses(args.gateways)
        print('%d gateways on %s..%s, wait scale %g, reboot %g s, %d cores, %s'
              % (args.gateways, addresses[0], addresses[-1], args.wait_scale,
                 args.reboot_seconds, os.cpu_count(), args.cli))
        print('%6s %9s %11s %9s %12s %10s %8s %6s' % (
            'forks', 'wall s', 'wall/gw s', 'CPU s', 'CPU/gw s', 'sim CPU s', 'speedup',
            'load'))
        results = []
        for forks in forks_list:
            r = run_once(args, root, folders, forks, addresses)
            results.append(r)
            base = results[0]['wall']
            print('%6d %9.1f %11.2f %9.1f %12.2f %10.1f %8.1f %6.1f' % (
                forks, r['wall'], r['wall'] / args.gateways, r['cpu'],
                r['cpu'] / args.gateways, r['simulator_cpu'], base / r['wall'], r['load']),
                flush=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    by_forks = {r['forks']: r for r in results}
    if 1 in by_forks and 25 in by_forks:
        ratio = by_forks[25]['wall'] / by_forks[1]['wall']
        # With enough forks the control node's CPU is the bound: the fleet
        # cannot take less than its CPU time spread over the cores.
        floor = by_forks[25]['cpu'] / (os.cpu_count() or 1)
        print('forks 25 / forks 1 wall time: %.3f (at most 0.100); CPU bound of the '
              'forks-25 run: %.1f s of %.1f s' % (ratio, floor, by_forks[25]['wall']))
        if ratio > 0.1:
            print('FAIL: 25 forks took more than a tenth of the time of one')
            return 1
        print('PASS')
    return 0


if __name__ == '__main__':
    sys.exit(main())
