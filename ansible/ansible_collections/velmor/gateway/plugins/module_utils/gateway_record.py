# -*- coding: utf-8 -*-
# The record kept per gateway of what was last applied to it with success:
# the checksums of the device files sent and the firmware version it reported
# afterwards. One small JSON file per gateway in the state folder, so that
# gateways updated in parallel never write the same file.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import hashlib
import json
import os
import stat
import tempfile
import time

RECORD_VERSION = 1
MAX_RECORD_BYTES = 1024 * 1024
MAX_DEVICE_FILE_BYTES = 512 * 1024 * 1024


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, 'rb') as handle:
        while True:
            block = handle.read(1024 * 1024)
            if not block:
                break
            digest.update(block)
    return digest.hexdigest()


def checksums(project_dir, files):
    """{"bin/network.json": sha256, ...} of the files a compile wrote."""
    sums = {}
    for path in files:
        info = os.lstat(path)
        if not stat.S_ISREG(info.st_mode) or info.st_size > MAX_DEVICE_FILE_BYTES:
            raise ValueError('not a regular device file of a sane size: %s' % path)
        name = os.path.relpath(path, project_dir).replace(os.sep, '/')
        sums[name] = sha256_of(path)
    return sums


def record_path(state_dir, gateway_id):
    return os.path.join(state_dir, gateway_id + '.json')


def load(path):
    """The record, or None when there is none or it cannot be trusted.

    A damaged, oversized or linked record counts as no record: the next
    update then sends the configuration again, which is always safe.
    """
    try:
        info = os.lstat(path)
    except OSError:
        return None
    if not stat.S_ISREG(info.st_mode) or info.st_size > MAX_RECORD_BYTES:
        return None
    try:
        with open(path, 'rb') as handle:
            value = json.loads(handle.read(MAX_RECORD_BYTES).decode('utf-8'))
    except (OSError, ValueError):
        return None
    if not isinstance(value, dict) or value.get('record_version') != RECORD_VERSION:
        return None
    if not isinstance(value.get('files'), dict):
        return None
    return value


def save(path, address, product, model, firmware_version, files):
    """Writes the record whole: a crash leaves the old one or the new one."""
    value = {
        'record_version': RECORD_VERSION,
        'address': address,
        'product': product,
        'model': model,
        'firmware_version': firmware_version,
        'files': files,
        'applied': time.strftime('%Y-%m-%dT%H:%M:%SZ', time.gmtime()),
    }
    folder = os.path.dirname(path)
    os.makedirs(folder, exist_ok=True)
    handle, temp = tempfile.mkstemp(prefix='.record-', dir=folder)
    try:
        with os.fdopen(handle, 'w') as out:
            json.dump(value, out, indent=1, sort_keys=True)
            out.write('\n')
            out.flush()
            os.fsync(out.fileno())
        os.replace(temp, path)
    except BaseException:
        try:
            os.unlink(temp)
        except OSError:
            pass
        raise
    return value


def forget(path):
    """After a failed update the device may hold a mix of old and new files."""
    try:
        os.unlink(path)
    except FileNotFoundError:
        pass


def files_changed(record, compiled):
    """Names of the device files that differ from the record (new, changed,
    no longer produced), sorted."""
    before = record.get('files', {}) if record else {}
    names = set(before) | set(compiled)
    return sorted(name for name in names if before.get(name) != compiled.get(name))


def describe(files, firmware_version):
    """The text a diff shows: one line per device file, then the firmware."""
    lines = ['%s  %s' % (files[name], name) for name in sorted(files)]
    lines.append('firmware %s' % (firmware_version or '(unknown)'))
    return '\n'.join(lines) + '\n'
