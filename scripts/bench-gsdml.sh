#!/usr/bin/env bash
# Benchmark of the GSDML reader and catalogue (not a test):
#  1. `configurator-cli gsdml-info --json` on the largest sample file against
#     `xmllint --noout` on the same file, process start included on both
#     sides (limit: 3 times xmllint);
#  2. `configurator-cli gsdml-catalog` over the whole sample folder, start
#     included (limit: 0.5 s);
#  3. growth with file size: the largest file with its modules repeated 1, 2,
#     4 and 8 times; the time per megabyte above the program's start must
#     stay within 1.5 times that of the smallest (linear growth).
# Each figure is the median of the runs, as wall time and as CPU time (user +
# system of the process). The limits are judged on CPU time, which a busy
# shared machine disturbs far less than wall time; both are printed.
#
#   scripts/bench-gsdml.sh [--cli build-release/configurator-cli]
#                          [--samples ../shared/gsdml/samples] [--runs 15]
# Use a build without sanitizers:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF
#   cmake --build build-release --target configurator-cli
# Needs xmllint (package libxml2-utils). Exit 0 when every limit holds.
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=build-release/configurator-cli
SAMPLES=../shared/gsdml/samples
RUNS=15
while [ $# -gt 0 ]; do
  case "$1" in
    --cli) CLI="$2"; shift 2 ;;
    --samples) SAMPLES="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    *) echo "usage: $0 [--cli PATH] [--samples DIR] [--runs N]" >&2; exit 2 ;;
  esac
done
[ -x "$CLI" ] || { echo "no configurator-cli at $CLI (build it first, see the header)" >&2; exit 2; }
[ -d "$SAMPLES" ] || { echo "no sample folder at $SAMPLES" >&2; exit 2; }
command -v xmllint >/dev/null || { echo "xmllint missing (apt-get install libxml2-utils)" >&2; exit 2; }

exec python3 - "$CLI" "$SAMPLES" "$RUNS" <<'PY'
import os, re, resource, statistics, subprocess, sys, tempfile, time

cli, samples, runs = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3])

class Timing:
    def __init__(self, wall, cpu):
        self.wall, self.cpu = wall, cpu

    def __str__(self):
        return f'{self.cpu * 1000:7.1f} ms CPU {self.wall * 1000:7.1f} ms wall'


def cpu_of_children():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def timed(cmd):
    """Medians of `runs` runs (after one warm-up), output discarded."""
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    walls, cpus = [], []
    for _ in range(runs):
        c = cpu_of_children()
        t = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        walls.append(time.perf_counter() - t)
        cpus.append(cpu_of_children() - c)
    return Timing(statistics.median(walls), statistics.median(cpus))

ok = True
files = [os.path.join(samples, f) for f in os.listdir(samples) if f.lower().endswith('.xml')]
largest = max(files, key=os.path.getsize)
size_kb = os.path.getsize(largest) / 1024

# 1. gsdml-info against xmllint on the largest file.
ours = timed([cli, 'gsdml-info', '--json', largest])
ref = timed(['xmllint', '--noout', '--nonet', largest])
ratio = ours.cpu / ref.cpu
print(f'largest file: {os.path.basename(largest)} ({size_kb:.0f} KB)')
print(f'  gsdml-info --json  {ours}')
print(f'  xmllint --noout    {ref}')
print(f'  ratio              {ratio:7.2f} CPU {ours.wall / ref.wall:7.2f} wall  (limit 3.00) '
      f'{"ok" if ratio <= 3 else "TOO SLOW"}')
ok &= ratio <= 3

# 2. The whole sample catalogue.
cat = timed([cli, 'gsdml-catalog', samples])
cat_ref = timed(['xmllint', '--noout', '--nonet'] + files)
total_kb = sum(os.path.getsize(f) for f in files) / 1024
print(f'catalogue of {len(files)} files ({total_kb:.0f} KB):')
print(f'  gsdml-catalog      {cat}  (limit 500 ms) {"ok" if cat.cpu < 0.5 else "TOO SLOW"}')
print(f'  xmllint --noout    {cat_ref}  (the same files, for reference)')
ok &= cat.cpu < 0.5

# 3. Growth with size: the module list repeated, IDs made unique.
text = open(largest, 'rb').read().decode('iso-8859-1')
m = re.search(r'(<ModuleList>)(.*?)(</ModuleList>)', text, re.S)
start = timed([cli, '--version'])
rows = []
with tempfile.TemporaryDirectory() as tmp:
    for k in (1, 2, 4, 8):
        body = ''.join(re.sub(r'(<ModuleItem ID=")([^"]*)"', r'\g<1>\g<2>_%d"' % i, m.group(2))
                       for i in range(k))
        path = os.path.join(tmp, f'GSDML-x{k}.xml')
        with open(path, 'wb') as f:
            f.write((text[:m.start(2)] + body + text[m.end(2):]).encode('iso-8859-1'))
        mb = os.path.getsize(path) / 1e6
        t = timed([cli, 'gsdml-info', '--json', path])
        x = timed(['xmllint', '--noout', '--nonet', path])
        rows.append((k, mb, t, x, (t.cpu - start.cpu) / mb))
print(f'growth (process start {start.cpu * 1000:.1f} ms CPU subtracted):')
for k, mb, t, x, per_mb in rows:
    print(f'  x{k}: {mb:5.2f} MB  gsdml-info {t}  xmllint {x}  {per_mb * 1000:6.1f} ms/MB')
growth = rows[-1][4] / rows[0][4]
print(f'  ms/MB at x8 over x1: {growth:.2f} (limit 1.50) {"ok" if growth <= 1.5 else "NOT LINEAR"}')
ok &= growth <= 1.5
sys.exit(0 if ok else 1)
PY
