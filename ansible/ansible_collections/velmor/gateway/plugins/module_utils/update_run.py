# -*- coding: utf-8 -*-
# One gateway's update as the update module runs it: decide from the device's
# state and the record whether anything must be sent, then run
# configurator-cli update --json and keep the record of a verified outcome.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import contextlib
import fcntl
import os

from ansible_collections.velmor.gateway.plugins.module_utils import gateway_record
from ansible_collections.velmor.gateway.plugins.module_utils import velmor_cli

STATE_TIMEOUT = 120


@contextlib.contextmanager
def firmware_cache_lock(exclusive):
    """Updates that may download delete and rewrite the cached firmware while
    others upload from it: those run alone, the others share the cache."""
    # In the user's own folder: a lock file in a shared temporary folder could
    # be made and held by another user.
    folder = os.path.join(os.path.expanduser('~'), '.cache', 'velmor-gateway')
    os.makedirs(folder, mode=0o700, exist_ok=True)
    handle = os.open(os.path.join(folder, 'firmware-cache.lock'),
                     os.O_RDWR | os.O_CREAT | os.O_NOFOLLOW, 0o600)
    try:
        fcntl.flock(handle, fcntl.LOCK_EX if exclusive else fcntl.LOCK_SH)
        yield
    finally:
        os.close(handle)


class UpdateRun(object):
    def __init__(self, module, cli, address, project, app_dir, record_file, result,
                 user_project):
        self.module = module
        self.user_project = user_project
        self.cli = cli
        self.address = address
        self.project = project
        self.app_dir = app_dir
        self.record_file = record_file
        self.result = result
        self.state = {}

    def fail(self, msg):
        self.module.fail_json(msg=msg, **self.result)

    def decide(self, compiled):
        """Fills changed, versions and what would be sent."""
        state, error = velmor_cli.read_device_state(self.cli, self.address, self.app_dir,
                                                    STATE_TIMEOUT)
        if error:
            self.fail('device-state: %s' % error)
        self.state = state
        record = gateway_record.load(self.record_file)
        version = state.get('version', '')
        firmware = bool(state.get('cache_newer'))
        changed_files = gateway_record.files_changed(record, compiled)
        # A gateway replaced, or flashed by other means, may have lost the
        # configuration the record speaks of.
        device_moved = record is not None and (record.get('model') != state.get('model')
                                               or record.get('firmware_version') != version)
        configuration = record is None or bool(changed_files) or device_moved
        self.result.update(
            changed=firmware or configuration or self.module.params['force'],
            model=state.get('model', ''),
            version_before=version,
            version_after=version,
            cached_version=state.get('cached_version', ''),
            firmware_update=firmware,
            configuration_update=configuration,
            files_changed=changed_files,
        )
        if self.module._diff:
            before_files = record.get('files', {}) if record else {}
            before_version = record.get('firmware_version') if record else version
            after_version = state.get('cached_version') if firmware else version
            self.result['diff'] = dict(
                before_header='%s (applied)' % self.record_file,
                after_header='%s (compiled)' % self.address,
                before=gateway_record.describe(before_files, before_version),
                after=gateway_record.describe(compiled, after_version),
            )

    def update(self, product, download, timeout, compiled):
        args = [self.cli, 'update', '--product', str(product), '--ip', self.address,
                '--app-dir', self.app_dir, '--download', 'yes' if download else 'no',
                '--json', self.project]
        try:
            with firmware_cache_lock(exclusive=download):
                run = velmor_cli.run_cli(args, timeout)
        except OSError as error:
            self.fail('update: cannot run configurator-cli: %s' % error)
        events = run.json_lines()
        final = events[-1] if events and events[-1].get('step') == 'result' else {}
        self.result.update(
            steps=[e for e in events if e.get('state') != 'progress' and e.get('step') != 'result'],
            failed_steps=final.get('failed_steps', []),
            configuration_files=[self._user_path(f) for f in final.get('configuration_files', [])
                                 if isinstance(f, dict)],
            exit_code=run.rc,
            firmware_update=bool(final.get('firmware_uploaded', False)),
        )
        if final.get('model'):
            self.result['model'] = final['model']
        if final.get('version_after'):
            self.result['version_after'] = final['version_after']

        if run.rc == 0 and final.get('state') == 'finished' and not run.timed_out:
            try:
                gateway_record.save(self.record_file, self.address, product,
                                    self.result['model'], self.result['version_after'],
                                    self._sent_checksums(compiled))
            except OSError as error:
                self.fail('the update went through but its record could not be written: %s'
                          % error)
            self.module.exit_json(**self.result)

        # The device may now hold some new and some old files.
        gateway_record.forget(self.record_file)
        self.fail(self._failure_text(run, events, final, timeout))

    def _user_path(self, entry):
        """The work copy is gone when the module returns: name the file as
        it is in the user's project."""
        entry = dict(entry)
        path = entry.get('file')
        if isinstance(path, str) and path.startswith(self.project + os.sep):
            entry['file'] = os.path.join(self.user_project, os.path.relpath(path, self.project))
        return entry

    def _sent_checksums(self, compiled):
        """The checksums of the files the update compiled and sent (the update
        compiles again; what it sent is what counts)."""
        try:
            return gateway_record.checksums(
                self.project, [os.path.join(self.project, name) for name in compiled])
        except (OSError, ValueError):
            return compiled

    @staticmethod
    def _failure_text(run, events, final, timeout):
        if run.timed_out:
            return 'update: cancelled after %s s' % timeout
        failed = [e for e in events if e.get('state') == 'failed' and e.get('step') != 'result']
        if failed:
            return '%s: %s' % (failed[-1].get('step', 'update'), failed[-1].get('text', ''))
        if final.get('state') == 'cancelled':
            return 'update: cancelled: %s' % final.get('text', '')
        if final.get('text'):
            return 'update: %s' % final['text']
        return 'update: %s' % run.reason()
