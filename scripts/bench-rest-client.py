#!/usr/bin/env python3
"""Benchmark of the largest REST client project (not a test).

Builds the project of scripts/bench-compile.py for type 222 (100 REST clients
with 512 rules each, every rule with a header and a parameter) and times, side
by side and alternately, each against `xmllint --noout` on the same files:

  compile  `configurator-cli compile --product 222` of the project, against
           xmllint over ParGen.xml and HTTP_REST_Client.xml (the files the
           compile reads); whole processes, wall and CPU (user + system);
  editor   opening the REST client editor on HTTP_REST_Client.xml, from the
           start of the dialog's creation until it has painted its tables
           with the file's data, over a window already shown as the main
           window would be (offscreen; scripts/bench_rest_client_editor.cpp),
           against xmllint over that file.

Prints ours / xmllint / ratio (medians of --runs runs) with the peak memory
of each process and the load average before and after.

usage: scripts/bench-rest-client.py [BUILD_DIR] [--runs N] [--no-build]
  BUILD_DIR defaults to build; use a build without sanitizers, e.g.
  cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF
  The script builds the targets configurator-cli and bench_rest_client_editor
  there unless --no-build is given. Needs xmllint (libxml2-utils).
"""
import argparse
import runpy
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import types

HERE = os.path.dirname(os.path.abspath(__file__))


def project_generators():
    """The file generators of bench-compile.py, so both scripts time the same project."""
    # Its file name has a dash, so it is run as a file rather than imported;
    # its main part does not run there.
    return types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, 'bench-compile.py')))


def write_project(project):
    gen = project_generators()
    os.makedirs(project)
    with open(os.path.join(project, 'ParGen.xml'), 'w', encoding='utf-8') as f:
        f.write(gen.par_gen('GW222-R58-V3'))
    with open(os.path.join(project, 'HTTP_REST_Client.xml'), 'w', encoding='utf-8') as f:
        f.write(gen.http_client())


def run_measured(command):
    """Wall seconds, the child's own CPU seconds (user + system) and peak RSS
    in MiB (from wait4), and its standard output."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    child.stdout.close()
    if child.returncode != 0:
        sys.exit('failed (%d): %s' % (child.returncode, ' '.join(command)))
    return {'wall': wall, 'cpu': usage.ru_utime + usage.ru_stime,
            'rss': usage.ru_maxrss / 1024.0, 'out': out.decode()}


def fields(line):
    return dict(item.split('=', 1) for item in line.split() if '=' in item)


def median(values):
    return statistics.median(values)


def report(name, ours, ref):
    """One line per figure: ours / xmllint / ratio from the medians, then
    from the fastest runs (on a shared machine the closest to a quiet one)."""
    mo, mr = medians(ours), medians(ref)
    bo, br = minima(ours), minima(ref)
    print('%-8s wall %7.1f / %7.1f ms = %4.2f   cpu %7.1f / %7.1f ms = %4.2f   '
          'best wall %7.1f / %7.1f = %4.2f   peak RSS %5.1f / %5.1f MiB'
          % (name, mo['wall'] * 1e3, mr['wall'] * 1e3, mo['wall'] / mr['wall'],
             mo['cpu'] * 1e3, mr['cpu'] * 1e3, mo['cpu'] / max(mr['cpu'], 1e-6),
             bo['wall'] * 1e3, br['wall'] * 1e3, bo['wall'] / br['wall'], mo['rss'], mr['rss']))


def medians(samples):
    return {k: median([s[k] for s in samples]) for k in ('wall', 'cpu', 'rss')}


def minima(samples):
    return {k: min(s[k] for s in samples) for k in ('wall', 'cpu', 'rss')}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('build', nargs='?', default=os.path.join(HERE, '..', 'build'))
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--no-build', action='store_true')
    parser.add_argument('--write-project', metavar='DIR', help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.write_project:
        write_project(args.write_project)
        return
    if not shutil.which('xmllint'):
        sys.exit('xmllint not found (apt-get install libxml2-utils)')
    if not args.no_build:
        subprocess.run(['cmake', '--build', args.build, '--target', 'configurator-cli',
                        'bench_rest_client_editor'], check=True, stdout=subprocess.DEVNULL)
    cli = os.path.join(args.build, 'configurator-cli')
    editor = os.path.join(args.build, 'bench_rest_client_editor')

    work = tempfile.mkdtemp(prefix='velmor-bench-rest-')
    try:
        project = os.path.join(work, 'p222')
        par_gen = os.path.join(project, 'ParGen.xml')
        client_file = os.path.join(project, 'HTTP_REST_Client.xml')
        # Written by another process: the files' text would otherwise stay in
        # this one, and a child started by it counts this process's memory
        # in its peak until it runs its own program.
        subprocess.run([sys.executable, os.path.abspath(__file__), '--write-project', project],
                       check=True)
        os.environ['QT_QPA_PLATFORM'] = 'offscreen'
        load_before = os.getloadavg()
        compile_runs, compile_ref, open_runs, open_ref = [], [], [], []
        # One unmeasured round warms the file cache and the libraries.
        run_measured([cli, 'compile', '--product', '222', project])
        run_measured([editor, client_file])
        for _ in range(args.runs):
            compile_runs.append(run_measured([cli, 'compile', '--product', '222', project]))
            compile_ref.append(run_measured(['xmllint', '--noout', par_gen, client_file]))
            opened = run_measured([editor, client_file])
            # The editor's own figures cover the dialog alone (no process
            # start); its peak RSS is the whole process's.
            f = fields(opened['out'])
            open_runs.append({'wall': float(f['open_ms']) / 1e3, 'cpu': float(f['cpu_ms']) / 1e3,
                              'rss': opened['rss'], 'rss_before': float(f['rss_before_kib']) / 1024.0})
            open_ref.append(run_measured(['xmllint', '--noout', client_file]))
        load_after = os.getloadavg()

        print('largest REST client project: %.1f MB HTTP_REST_Client.xml, output %.1f MB'
              % (os.path.getsize(client_file) / 1e6,
                 os.path.getsize(os.path.join(project, 'bin', 'httpClientConverter.json')) / 1e6))
        print('ours / xmllint --noout = ratio, medians of %d runs each, run alternately' % args.runs)
        report('compile', compile_runs, compile_ref)
        report('editor', open_runs, open_ref)
        print('editor process RSS before opening the dialog: %.1f MiB (median)'
              % median([r['rss_before'] for r in open_runs]))
        print('load average before %.2f %.2f %.2f, after %.2f %.2f %.2f' % (load_before + load_after))
    finally:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
