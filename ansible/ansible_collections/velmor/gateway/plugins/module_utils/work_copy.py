# -*- coding: utf-8 -*-
# A private copy of the project and of the program folder for one update.
#
# An update writes the update job (naming the device's address) into the
# program folder and the microcontroller job (also naming it) into the
# project's bin folder, then sends them. Gateways updated in parallel from one
# project and one program folder would overwrite each other's jobs between
# the write and the send, and a gateway could be sent another's job. Each run
# therefore works on its own copy; the user's folders are only read.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import os
import shutil
import stat
import tempfile

MAX_FILES = 20000
MAX_BYTES = 2 * 1024 * 1024 * 1024

# What the update reads from the program folder.
APP_DIR_ENTRIES = ('servers.ini', 'MASTER')


class CopyError(Exception):
    pass


class _Budget(object):
    def __init__(self):
        self.files = 0
        self.bytes = 0

    def take(self, size, path):
        self.files += 1
        self.bytes += size
        if self.files > MAX_FILES or self.bytes > MAX_BYTES:
            raise CopyError('folder too large to copy for an update: %s' % path)


def _copy_tree(source, target, budget, skip_top=()):
    """Copies regular files and folders; links, devices and FIFOs are left out
    so that nothing outside the folder is read."""
    os.makedirs(target, exist_ok=True)
    for entry in sorted(os.listdir(source)):
        if entry in skip_top:
            continue
        src = os.path.join(source, entry)
        dst = os.path.join(target, entry)
        info = os.lstat(src)
        if stat.S_ISDIR(info.st_mode):
            _copy_tree(src, dst, budget)
        elif stat.S_ISREG(info.st_mode):
            budget.take(info.st_size, src)
            shutil.copyfile(src, dst)


def make(project_dir, app_dir, state_dir):
    """Returns (root, project copy, program folder copy); the caller removes
    root with remove()."""
    root = tempfile.mkdtemp(prefix='velmor-gateway-')
    try:
        project = os.path.join(root, os.path.basename(os.path.normpath(project_dir)) or 'project')
        app = os.path.join(root, 'app')
        # The device files are compiled afresh; the state folder may sit in
        # the project and is none of the device's business.
        skip = {'bin'}
        rel_state = os.path.relpath(state_dir, project_dir)
        if not rel_state.startswith('..') and os.sep not in rel_state:
            skip.add(rel_state)
        budget = _Budget()
        _copy_tree(project_dir, project, budget, skip_top=skip)
        os.makedirs(app)
        for entry in APP_DIR_ENTRIES:
            src = os.path.join(app_dir, entry)
            if not os.path.lexists(src):
                continue
            info = os.lstat(src)
            if stat.S_ISDIR(info.st_mode):
                _copy_tree(src, os.path.join(app, entry), budget)
            elif stat.S_ISREG(info.st_mode):
                budget.take(info.st_size, src)
                shutil.copyfile(src, os.path.join(app, entry))
        return root, project, app
    except BaseException:
        remove(root)
        raise


def remove(root):
    shutil.rmtree(root, ignore_errors=True)
