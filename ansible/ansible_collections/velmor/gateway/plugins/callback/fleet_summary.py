# -*- coding: utf-8 -*-
# A summary of a fleet update at the end of the playbook: one line per gateway
# with its outcome and versions. A callback prints it also when a rolling play
# stopped because too many gateways failed (later plays do not run then).

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
name: fleet_summary
type: aggregate
short_description: Summary of velmor.gateway.update results per gateway
version_added: "1.0.0"
description:
  - At the end of the playbook prints one line per gateway that ran
    C(velmor.gateway.update) (changed, unchanged, would change in check mode, or
    failed with the failed step) and the firmware versions before and after.
  - Gateways of the play that never reached the update (a batch stopped by
    C(max_fail_percentage)) are listed as not reached.
  - Enable it with C(callbacks_enabled = velmor.gateway.fleet_summary) in the C([defaults]) section.
requirements:
  - enable in configuration
'''

from ansible.plugins.callback import CallbackBase

UPDATE_ACTIONS = ('velmor.gateway.update', 'update')


class CallbackModule(CallbackBase):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = 'aggregate'
    CALLBACK_NAME = 'velmor.gateway.fleet_summary'
    CALLBACK_NEEDS_ENABLED = True

    def __init__(self):
        super(CallbackModule, self).__init__()
        self.rows = {}
        self.play_hosts = []

    def v2_playbook_on_play_start(self, play):
        try:
            inventory = play.get_variable_manager()._inventory
            for host in inventory.get_hosts(play.hosts, ignore_restrictions=True):
                if host.name not in self.play_hosts:
                    self.play_hosts.append(host.name)
        except Exception:  # the list is a courtesy; never break the run for it
            pass

    def _is_update(self, result):
        return result._task.action in UPDATE_ACTIONS

    def _row(self, result, outcome):
        data = result._result
        host = result._host.get_name()
        if outcome == 'changed' and data.get('check_mode'):
            outcome = 'would change'
        self.rows[host] = dict(
            outcome=outcome,
            before=data.get('version_before', ''),
            after=data.get('version_after', ''),
            detail=data.get('msg', '') if outcome == 'failed' else ', '.join(
                part for part in (
                    'firmware' if data.get('firmware_update') else '',
                    'configuration' if data.get('configuration_update') else '',
                ) if part),
        )

    def v2_runner_on_ok(self, result):
        if self._is_update(result):
            self._row(result, 'changed' if result._result.get('changed') else 'unchanged')

    def v2_runner_on_failed(self, result, ignore_errors=False):
        if ignore_errors:
            return
        if self._is_update(result):
            self._row(result, 'failed')
            return
        # A later check of the gateway (the read-back) failed after its update.
        row = self.rows.get(result._host.get_name())
        if row is not None:
            row['outcome'] = 'failed'
            row['detail'] = '%s: %s' % (result._task.get_name(), result._result.get('msg', ''))

    def v2_runner_on_unreachable(self, result):
        self.v2_runner_on_failed(result)

    def v2_playbook_on_stats(self, stats):
        if not self.rows and not self.play_hosts:
            return
        names = list(self.play_hosts) + sorted(h for h in self.rows if h not in self.play_hosts)
        width = max(len(name) for name in names)
        self._display.banner('VELMOR FLEET SUMMARY')
        counts = {}
        for name in names:
            row = self.rows.get(name, dict(outcome='not reached', before='', after='', detail=''))
            counts[row['outcome']] = counts.get(row['outcome'], 0) + 1
            versions = ('%s -> %s' % (row['before'] or '?', row['after'] or '?')
                        if row['before'] or row['after'] else '')
            line = '%-*s  %-12s %-17s %s' % (width, name, row['outcome'], versions, row['detail'])
            color = 'red' if row['outcome'] in ('failed', 'not reached') else None
            self._display.display(line.rstrip(), color=color)
        totals = ', '.join('%s=%d' % (key, counts[key]) for key in sorted(counts))
        self._display.display('gateways=%d %s' % (len(names), totals))
