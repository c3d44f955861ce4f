# -*- coding: utf-8 -*-
# Running configurator-cli from the modules: the only program they call.
# The modules add nothing to what the command line does; this file finds the
# program, bounds each run in time and reads its JSON lines.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import re
import signal
import subprocess

# ADDRESS[:PORT]; a host name or dotted address, never a path or an option.
_ADDRESS = re.compile(r'^[A-Za-z0-9](?:[A-Za-z0-9.\-]{0,252})(?::[0-9]{1,5})?$')

# SIGTERM takes the command's Cancel path; the step in progress stops within
# its cancel time. After this grace the process is killed.
CANCEL_GRACE_SECONDS = 60

# Output larger than this is not a sane answer of the program.
MAX_OUTPUT_BYTES = 16 * 1024 * 1024


def valid_address(address):
    if not address or not _ADDRESS.match(address):
        return False
    host, _, port = address.partition(':')
    if port and not 0 < int(port) < 65536:
        return False
    return '..' not in host


def address_id(address):
    """A file name for one gateway: "127.0.0.11:8443" gives "127.0.0.11_8443"."""
    return address.replace(':', '_')


def find_cli(module):
    """The configurator-cli to run: the `cli` option, else the one on PATH."""
    cli = module.params.get('cli')
    if cli:
        cli = os.path.expanduser(cli)
        if not (os.path.isfile(cli) and os.access(cli, os.X_OK)):
            module.fail_json(msg='configurator-cli not found or not executable: %s' % cli)
        return os.path.abspath(cli)
    found = module.get_bin_path('configurator-cli')
    if not found:
        module.fail_json(msg='configurator-cli is not on PATH; name it with the cli option')
    return found


class CliRun(object):
    def __init__(self, args, rc, stdout, stderr, timed_out):
        self.args = args
        self.rc = rc
        self.stdout = stdout
        self.stderr = stderr
        self.timed_out = timed_out

    def json_lines(self):
        """Every line of standard output that is a JSON object, in order."""
        objects = []
        for line in self.stdout.splitlines():
            line = line.strip()
            if not line.startswith('{'):
                continue
            try:
                value = json.loads(line)
            except ValueError:
                continue
            if isinstance(value, dict):
                objects.append(value)
        return objects

    def reason(self):
        """The last non-empty line of standard error, else of standard output."""
        for text in (self.stderr, self.stdout):
            lines = [line.strip() for line in text.splitlines() if line.strip()]
            if lines:
                return lines[-1]
        return 'exit code %s' % self.rc


def run_cli(args, timeout):
    """Runs configurator-cli with args, for at most timeout seconds.

    The program gets no standard input (nothing may wait for an answer) and
    the caller's environment, so VELMOR_UPDATE_WAIT_SCALE and PROGRAMDATA
    set on the play reach it.
    """
    try:
        proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, close_fds=True)
    except OSError as error:
        return CliRun(args, -1, '', 'cannot start %s: %s' % (args[0], error), False)
    timed_out = False
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        timed_out = True
        proc.send_signal(signal.SIGTERM)
        try:
            out, err = proc.communicate(timeout=CANCEL_GRACE_SECONDS)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
    out = out[:MAX_OUTPUT_BYTES].decode('utf-8', 'replace')
    err = err[:MAX_OUTPUT_BYTES].decode('utf-8', 'replace')
    return CliRun(args, proc.returncode, out, err, timed_out)


def read_device_state(cli, address, app_dir, timeout):
    """configurator-cli device-state --json. Returns (state dict, error text)."""
    args = [cli, 'device-state', '--ip', address, '--json']
    if app_dir:
        args[4:4] = ['--app-dir', app_dir]
    run = run_cli(args, timeout)
    objects = run.json_lines()
    state = objects[-1] if objects else {}
    if run.timed_out:
        return state, 'device-state did not answer within %s s' % timeout
    if run.rc != 0 or 'error' in state:
        return state, state.get('error') or run.reason()
    if 'version' not in state:
        return state, 'device-state gave no version: %s' % run.reason()
    return state, None
