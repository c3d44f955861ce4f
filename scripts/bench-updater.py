#!/usr/bin/env python3
"""Fake Velmor gateway, download server and version service on 127.0.0.1,
driving the real device_updater through a whole update.

  bench   100 MiB firmware download and upload by device_updater, next to
          curl against the same lean C server (scripts/bench_server.c, built
          here with cc and OpenSSL) in the same run, with peak resident
          memory of both (the updater is also run with a small file to show
          that its memory does not grow with the file size).
  demo    one update with a slow, chatty flash; screenshots of the window
          while it runs and when it has finished.

Needs an X display (run through scripts/bench-updater.sh, which uses
xvfb-run), openssl, libssl-dev and cc, curl, xdotool, imagemagick's import
and /usr/bin/time.
Everything listens on and talks to 127.0.0.1 only.
"""
import argparse
import filecmp
import http.server
import json
import os
import re
import shutil
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time

CHUNK = 1 << 20
FW_FOLDER = "/download/filefold/lin/gwfw-am335x/"
STATUS_PATH = "/api/microcontrollers/0/updateFileProgress"


class State:
    """What the fake services serve and what they saw."""

    def __init__(self, firmware_path, firmware_name, flash_infos, flash_seconds):
        self.firmware_path = firmware_path
        self.firmware_name = firmware_name
        self.flash_infos = flash_infos
        self.flash_seconds = flash_seconds
        self.flash_started = None
        self.lock = threading.Lock()
        self.log = []
        self.upload_bytes = 0
        self.transfers = []  # (kind, seconds, bytes), timed by the server

    def timed(self, kind, start, size):
        with self.lock:
            self.transfers.append((kind, time.monotonic() - start, size))

    def last(self, kind):
        with self.lock:
            found = [t for t in self.transfers if t[0] == kind]
        return found[-1] if found else (kind, float("nan"), 0)

    def versions(self):
        return json.dumps({"versions": [{"file_name": self.firmware_name, "version": "1.2.4"},
                                        {"file_name": "gwfw-1.2.3.bin", "version": "1.2.3"}]})

    def flash_info(self):
        if self.flash_started is None:
            return "No info"
        step = (time.monotonic() - self.flash_started) / self.flash_seconds * len(self.flash_infos)
        return self.flash_infos[min(int(step), len(self.flash_infos) - 1)]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "FakeGateway/1.0"

    def log_message(self, fmt, *args):
        with self.server.state.lock:
            self.server.state.log.append(fmt % args)

    def send_body(self, body, status=200, ctype="application/json"):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def drain_body(self):
        left = int(self.headers.get("Content-Length", "0"))
        total = 0
        while left > 0:
            block = self.rfile.read(min(CHUNK, left))
            if not block:
                break
            left -= len(block)
            total += len(block)
        return total

    def do_GET(self):
        st = self.server.state
        if self.path == "/api/state":
            return self.send_body(json.dumps({"version": "1.2.3", "model": "GW222-R58"}))
        if self.path == STATUS_PATH:
            return self.send_body(json.dumps({"info": st.flash_info()}))
        if self.path.startswith("/home/download/GetversionSW.asp"):
            return self.send_body("VER. 1.000", ctype="text/plain")
        if self.path == FW_FOLDER + "versions.json":
            return self.send_body(st.versions())
        if self.path == FW_FOLDER + st.firmware_name:
            start = time.monotonic()
            size = os.path.getsize(st.firmware_path)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            with open(st.firmware_path, "rb") as f:
                while True:
                    block = f.read(CHUNK)
                    if not block:
                        break
                    self.wfile.write(block)
            self.wfile.flush()
            st.timed("download", start, size)
            return None
        return self.send_body("not found", 404, "text/plain")

    def do_POST(self):
        st = self.server.state
        start = time.monotonic()
        size = self.drain_body()
        if self.path == "/api/microcontrollers/0/updateFile":
            st.flash_started = time.monotonic()
        elif self.path == "/api/firmware/updateFile":
            st.upload_bytes = size
            st.timed("upload", start, size)
        elif not self.path.startswith("/api/configuration/"):
            return self.send_body("not found", 404, "text/plain")
        return self.send_body("{}")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(state, port, tls_context=None):
    try:
        server = Server(("127.0.0.1", port), Handler)
    except OSError:
        server = Server(("127.0.0.1", 0), Handler)
    server.state = state
    if tls_context:
        server.socket = tls_context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def make_tls(workdir):
    key, cert = os.path.join(workdir, "key.pem"), os.path.join(workdir, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1"],
                   check=True, capture_output=True)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    return ctx


def write_random(path, megabytes):
    with open(path, "wb") as f:
        for _ in range(megabytes):
            f.write(os.urandom(CHUNK))


def prepare_program(workdir, binary, device, download_host, version_host):
    """A folder with device_updater, servers.ini, the job and the project files."""
    app = os.path.join(workdir, "app")
    binf = os.path.join(workdir, "project", "bin")
    os.makedirs(app, exist_ok=True)
    os.makedirs(binf, exist_ok=True)
    shutil.copy2(binary, os.path.join(app, "device_updater"))
    with open(os.path.join(app, "servers.ini"), "w") as f:
        f.write("[servers]\nweb_host=127.0.0.1\nversion_host=%s\ndownload_host=%s\n"
                "internet_check_address=127.0.0.1\n" % (version_host, download_host))
    with open(os.path.join(binf, "Ethernet_Update.xml"), "w") as f:
        f.write("<Ethernet_Update><Version>1000</Version><Title>Velmor - GW222 Ethernet Update"
                "</Title></Ethernet_Update>")
    with open(os.path.join(binf, "httpClientConverter.json"), "w") as f:
        f.write('{"clients":[]}')
    with open(os.path.join(binf, "network.json"), "w") as f:
        f.write('{"interfaces":[]}')
    cache = os.path.join(workdir, "ProgramData", "Velmor", "SitaraFW") + "/"
    op = ("<Operation><EndPoint>%s</EndPoint><FileName>%s</FileName>"
          "<EndPointStatus>%s</EndPointStatus><Description>%s</Description></Operation>")
    job = ("<Ethernet_Update_Sitara><Version>1000</Version>"
           "<Title>Velmor - QX222 Ethernet Update</Title>"
           "<IP_Address_Dev>%s</IP_Address_Dev><PathFirmwareSitara>%s</PathFirmwareSitara>"
           "<SoftwareName>QX222</SoftwareName><SoftwareVersion>1.000</SoftwareVersion>"
           "<HardwareName>GW222</HardwareName><OperationsKinetis>%s</OperationsKinetis>"
           "<OperationsSitara>%s%s</OperationsSitara></Ethernet_Update_Sitara>") % (
        device, cache,
        op % ("/api/microcontrollers/0/updateFile", os.path.join(binf, "Ethernet_Update.xml"),
              STATUS_PATH, ""),
        op % ("/api/configuration/httpClientConverter",
              os.path.join(binf, "httpClientConverter.json"), "", "HTTP Client"),
        op % ("/api/configuration/network", os.path.join(binf, "network.json"), "", "Network"))
    with open(os.path.join(app, "Ethernet_Update_Sitara.xml"), "w") as f:
        f.write(job)
    return os.path.join(app, "device_updater"), cache


class UpdaterRun:
    """device_updater under /usr/bin/time; its standard output (the log)
    is read line by line with arrival times."""

    def __init__(self, program, answer_yes=True, on_line=None):
        self.rss_file = program + ".rss"
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", self.rss_file, program],
                                     stdout=subprocess.PIPE, text=True, env=env)
        self.lines = []
        self.cpu = []  # CPU seconds of the whole updater (every thread) when each line arrived
        self.pid = None
        self.answer_yes = answer_yes
        self.on_line = on_line
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            if self.pid is None:
                self.pid = child_pid(self.proc.pid)
            self.cpu.append(process_cpu(self.pid))
            self.lines.append((time.monotonic(), line))
            if self.on_line:
                self.on_line(line)
            if line.startswith("Read Last Version of Local Main Firmware...") and self.answer_yes:
                threading.Thread(target=press_enter_on_question, daemon=True).start()

    def wait_for(self, pattern, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if any(re.search(pattern, l) for _, l in self.lines):
                return True
            time.sleep(0.05)
        return False

    def first(self, pattern):
        return next((t for t, l in self.lines if re.search(pattern, l)), None)

    def cpu_between(self, start, end):
        """CPU seconds the updater used from the first line matching start
        to the first later line matching end (the transfer, its progress
        lines and whatever else ran meanwhile)."""
        lines = [l for _, l in self.lines]
        a = next((i for i, l in enumerate(lines) if re.search(start, l)), None)
        b = next((i for i, l in enumerate(lines) if a is not None and i > a
                  and re.search(end, l)), None)
        if b is None or self.cpu[a] is None or self.cpu[b] is None:
            return float("nan")
        return self.cpu[b] - self.cpu[a]

    def close(self):
        """Clicks OK (bottom right of the window); ends the program with
        SIGTERM when that does not close it."""
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Ethernet Update"],
                             capture_output=True, text=True).stdout.split()
        if ids:
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", ids[0]],
                                 capture_output=True, text=True).stdout
            g = dict(line.split("=", 1) for line in geo.split())
            x = int(g["X"]) + int(g["WIDTH"]) - 45
            y = int(g["Y"]) + int(g["HEIGHT"]) - 20
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            children = subprocess.run(["pgrep", "-P", str(self.proc.pid)], capture_output=True,
                                      text=True).stdout.split()
            for pid in children:
                os.kill(int(pid), 15)
            self.proc.wait(timeout=10)
        self.reader.join(timeout=5)
        with open(self.rss_file) as f:
            return int(f.read().split()[-1])  # KiB


def child_pid(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            found = f.read().split()
        return int(found[0]) if found else None
    except OSError:
        return None


def process_cpu(pid):
    """CPU seconds of every thread of pid so far (nanoseconds from schedstat)."""
    if pid is None:
        return None
    total = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass  # a thread that just ended
    except OSError:
        return None
    return total / 1e9


def press_enter_on_question():
    """Answers Yes (the default button) to the download question."""
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Ethernet Update"],
                               capture_output=True, text=True).stdout.split()
        if len(found) >= 2:  # the window and its question
            time.sleep(0.5)
            subprocess.run(["xdotool", "key", "Return"], capture_output=True)
            return
        time.sleep(0.1)


def timed(cmd):
    """Runs cmd; its peak RSS (KiB) and CPU seconds (user + system, whole
    process: start, handshake and transfer)."""
    out = subprocess.run(["/usr/bin/time", "-f", "%M %U %S"] + cmd, capture_output=True,
                         text=True)
    if out.returncode != 0:
        raise RuntimeError("%s failed: %s" % (cmd[0], out.stderr))
    rss, user, system = out.stderr.strip().split("\n")[-1].split()
    return int(rss), float(user) + float(system)


def build_server(workdir):
    """Compiles the lean C server (scripts/bench_server.c) into workdir."""
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(workdir, "bench_server")
    subprocess.run(["cc", "-O2", "-o", out, os.path.join(here, "bench_server.c"), "-lssl",
                    "-lcrypto", "-lpthread"], check=True)
    return out


class CServer:
    """One bench_server process on 127.0.0.1; its timed transfers are read
    from its log ("download|upload SECONDS BYTES")."""

    def __init__(self, binary, workdir, name, firmware=None, cert=None, flash_ms=1000):
        self.log = os.path.join(workdir, name + ".log")
        cmd = [binary, "--log", self.log, "--flash-ms", str(flash_ms)]
        if firmware:
            cmd += ["--firmware", firmware, "--name", "gwfw-1.2.4.bin"]
        if cert:
            cmd += ["--cert", cert[0], "--key", cert[1]]
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True)
        self.host = "127.0.0.1:%d" % int(self.proc.stdout.readline())

    def last(self, kind):
        with open(self.log) as f:
            found = [l.split() for l in f if l.startswith(kind + " ")]
        return (float(found[-1][1]), int(found[-1][2])) if found else (float("nan"), 0)

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def run_bench(args):
    workdir = tempfile.mkdtemp(prefix="bench-updater-")
    try:
        server_binary = build_server(workdir)
        key, cert = os.path.join(workdir, "key.pem"), os.path.join(workdir, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                        key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1"],
                       check=True, capture_output=True)
        print("device_updater %s, against scripts/bench_server.c (TLS 1.2, "
              "ECDHE-RSA-AES128-GCM-SHA256) on 127.0.0.1" % args.binary)
        print("times measured by the server from the request head to the last byte; "
              "median of %d runs, updater and curl alternating" % args.runs)
        print("cpu: the updater's (all threads) from the transfer's first log line to its "
              "last; curl's whole process (user + system)")
        print("load average at start: %.2f %.2f %.2f" % os.getloadavg())
        for size in sorted(set([args.small_mb, args.size_mb])):
            firmware = os.path.join(workdir, "fw-%d.bin" % size)
            write_random(firmware, size)
            mb = os.path.getsize(firmware) / 1e6
            gateway = CServer(server_binary, workdir, "gateway-%d" % size, cert=(cert, key))
            downloads = CServer(server_binary, workdir, "downloads-%d" % size, firmware,
                                (cert, key))
            versions = CServer(server_binary, workdir, "versions-%d" % size)
            ours = {"download": [], "upload": []}
            curl = {"download": [], "upload": []}
            ours_cpu = {"download": [], "upload": []}
            curl_cpu = {"download": [], "upload": []}
            rss, curl_rss, same = [], [], True
            try:
                for run_index in range(args.runs):
                    program, cache = prepare_program(
                        os.path.join(workdir, "run-%d-%d" % (size, run_index)), args.binary,
                        gateway.host, downloads.host, versions.host)
                    run = UpdaterRun(program)
                    ok = run.wait_for(r"^\.\.\. Update Finished$", args.timeout)
                    rss.append(run.close())
                    if not ok:
                        print("\n".join(l for _, l in run.lines), file=sys.stderr)
                        raise RuntimeError("device_updater did not finish")
                    same = same and filecmp.cmp(cache + "gwfw-1.2.4.bin", firmware,
                                                shallow=False)
                    ours["download"].append(downloads.last("download")[0])
                    ours["upload"].append(gateway.last("upload")[0])
                    ours_cpu["download"].append(run.cpu_between(
                        r"^Download file gwfw-1\.2\.4\.bin\.\.\.",
                        r"^Download file gwfw-1\.2\.4\.bin\.\.\.Finished$"))
                    ours_cpu["upload"].append(run.cpu_between(
                        r"^Update Main Firmware to device ", r"^Update Main Firmware .*\.\.\.OK$"))
                    up_rss, cpu = timed(
                        ["curl", "-sS", "--tlsv1.2", "-k", "-u", "admin:vorqa", "-o",
                         "/dev/null", "-F", "firmware=@" + firmware,
                         "https://%s/api/firmware/updateFile" % gateway.host])
                    curl["upload"].append(gateway.last("upload")[0])
                    curl_cpu["upload"].append(cpu)
                    # A fresh file each run, as the updater writes a new
                    # one: overwriting an existing file costs more.
                    curl_out = os.path.join(workdir, "curl-%d-%d.bin" % (size, run_index))
                    down_rss, cpu = timed(
                        ["curl", "-sS", "--tlsv1.2", "-k", "-o", curl_out,
                         "https://%s%sgwfw-1.2.4.bin" % (downloads.host, FW_FOLDER)])
                    curl["download"].append(downloads.last("download")[0])
                    curl_cpu["download"].append(cpu)
                    os.remove(curl_out)
                    curl_rss.append(max(up_rss, down_rss))
            finally:
                for s in (gateway, downloads, versions):
                    s.stop()
            print("firmware %d MiB (%.1f MB):" % (size, mb))
            for kind in ("download", "upload"):
                o, c = median(ours[kind]), median(curl[kind])
                print("  %-8s ours %6.3f s %7.1f MB/s cpu %.3f s | curl %6.3f s %7.1f MB/s "
                      "cpu %.3f s | ours/curl speed %.2f  (%d runs: ours %s, curl %s)"
                      % (kind, o, mb / o, median(ours_cpu[kind]), c, mb / c,
                         median(curl_cpu[kind]), c / o, len(ours[kind]),
                         " ".join("%.3f" % t for t in ours[kind]),
                         " ".join("%.3f" % t for t in curl[kind])))
            print("  peak RSS ours %.1f MiB (whole run, max of %d) | curl %.1f MiB"
                  % (max(rss) / 1024, len(rss), max(curl_rss) / 1024))
            print("  cached file identical to the served one: %s" % same)
            print("  load average after: %.2f %.2f %.2f" % os.getloadavg())
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    print("screenshot", path)


def run_demo(args):
    workdir = tempfile.mkdtemp(prefix="demo-updater-")
    try:
        tls = make_tls(workdir)
        firmware = os.path.join(workdir, "fw.bin")
        write_random(firmware, args.size_mb)
        infos = ["Erasing flash", "Writing bank 1 25%", "Writing bank 1 50%", "Writing bank 1 75%",
                 "Writing bank 1 100%", "Verifying", "Flash complete"]
        state = State(firmware, "gwfw-1.2.4.bin", infos, args.flash_seconds)
        gateway = serve(state, 443, tls)  # the device is addressed without a port
        downloads = serve(state, 0, tls)
        versions = serve(state, 0)
        port = gateway.server_address[1]
        device = "127.0.0.1" if port == 443 else "127.0.0.1:%d" % port
        program, _ = prepare_program(workdir, args.binary, device,
                                     "127.0.0.1:%d" % downloads.server_address[1],
                                     "127.0.0.1:%d" % versions.server_address[1])
        os.makedirs(args.out, exist_ok=True)
        shots = {}

        def on_line(line):
            if line.startswith("Read Last Version of Local Main Firmware...") and "q" not in shots:
                shots["q"] = True
                time.sleep(1.0)
                screenshot(os.path.join(args.out, "updater_question.png"))

        run = UpdaterRun(program, on_line=on_line)
        if run.wait_for(r"^Update Microcontroller\.\.\.Writing bank 1 50%", args.timeout):
            time.sleep(0.3)
            screenshot(os.path.join(args.out, "updater_during.png"))
        ok = run.wait_for(r"^\.\.\. Update Finished$", args.timeout)
        time.sleep(0.5)
        screenshot(os.path.join(args.out, "updater_after.png"))
        run.close()
        print("\n".join(l for _, l in run.lines))
        print("gateway saw:\n  " + "\n  ".join(
            l for l in state.log if STATUS_PATH not in l))
        if not ok:
            raise RuntimeError("device_updater did not finish")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("mode", choices=["bench", "demo"])
    parser.add_argument("--binary", default=os.path.join(here, "..", "build-updater-rel",
                                                         "device_updater"))
    parser.add_argument("--size-mb", type=int, default=100)
    parser.add_argument("--small-mb", type=int, default=10)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--flash-seconds", type=float, default=8.0)
    parser.add_argument("--timeout", type=float, default=300.0)
    parser.add_argument("--out", default="/work/screens")
    args = parser.parse_args()
    args.binary = os.path.abspath(args.binary)
    if not os.environ.get("DISPLAY"):
        sys.exit("needs an X display: run it through scripts/bench-updater.sh")
    (run_bench if args.mode == "bench" else run_demo)(args)


if __name__ == "__main__":
    main()
