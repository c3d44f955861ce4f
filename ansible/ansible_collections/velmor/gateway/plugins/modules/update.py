#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: update
short_description: Update one Velmor gateway only when it needs it
version_added: "1.0.0"
description:
  - Compiles the project with C(configurator-cli compile), reads the gateway's
    model and firmware with C(configurator-cli device-state) and runs
    C(configurator-cli update --json) only when something differs.
  - The firmware is sent when the gateway runs an older version than the one in
    the firmware cache (the cache the update installs from).
  - The configuration is sent when the compiled device files differ from the
    ones last applied to this gateway with success, when there is no record of
    them, or when the gateway's model or firmware is no longer the one recorded
    (it was replaced or flashed by other means).
  - After a verified update the module writes a small record for the gateway,
    C(STATE_DIR/ADDRESS_PORT.json), with the checksums of the device files sent
    and the firmware version the gateway reported afterwards. A failed update
    removes the record, so the next run sends the configuration again.
  - Each run works on a private temporary copy of the project and of the
    program folder, so gateways updated in parallel from one project never
    share the job files the update writes. The user's folders are only read.
  - "Runs on the control node (C(connection: local) or C(delegate_to: localhost)),
    one inventory host per gateway."
options:
  project:
    description: The project folder (the folder of ParGen.xml).
    type: path
    required: true
  product:
    description: The product type number, as C(configurator-cli --product).
    type: int
    required: true
  address:
    description: The gateway's address, C(ADDRESS) or C(ADDRESS:PORT).
    type: str
    required: true
  app_dir:
    description:
      - The folder that plays the program folder (C(MASTER) firmware images,
        C(servers.ini)). Its C(servers.ini) and C(MASTER) folder are copied for
        each run.
      - Default the folder of C(configurator-cli).
    type: path
  download:
    description:
      - The answer to the update's download question when the maker's server
        offers a newer firmware than the cache holds.
      - Updates that may download share the firmware cache, so runs with C(yes)
        hold a lock on it and go one at a time on this control node; fill the
        cache once and keep C(no) for a fleet.
    type: bool
    default: false
  cli:
    description: Path of C(configurator-cli) when it is not on PATH.
    type: path
  state_dir:
    description:
      - Folder of the per-gateway records of what was applied.
      - Default C(PROJECT/.gateway-state).
    type: path
  force:
    description: Run the update even when nothing differs.
    type: bool
    default: false
  timeout:
    description:
      - Seconds the update may take before it is cancelled (SIGTERM, the
        command's Cancel path, then killed after 60 s more).
      - The compile and the state read get at most 120 s each.
    type: int
    default: 1800
notes:
  - Check mode reads the gateway and compiles a private copy of the project, and
    reports what an update would send; it sends nothing and writes no record.
  - Diff mode shows the checksums of the device files and the firmware version,
    as recorded and as they would be after the update.
  - C(VELMOR_UPDATE_WAIT_SCALE) and C(PROGRAMDATA) in the environment reach
    C(configurator-cli) unchanged.
seealso:
  - module: velmor.gateway.device_state
author:
  - Velmor configurator team
'''

EXAMPLES = r'''
- name: Update the gateways of a site, a few at a time
  hosts: site_north
  connection: local
  gather_facts: false
  serial: 4
  max_fail_percentage: 20
  tasks:
    - name: Update the gateway when it needs it
      velmor.gateway.update:
        project: /srv/velmor/projects/north
        product: 222
        address: "{{ velmor_address }}"
        app_dir: /opt/velmor
      register: update

- name: Only look at what would change, with the files
  velmor.gateway.update:
    project: /srv/velmor/projects/north
    product: 222
    address: 10.20.0.15:443
    cli: /opt/velmor/configurator-cli
  check_mode: true
  diff: true
  delegate_to: localhost
'''

RETURN = r'''
changed:
  description: Whether the update ran (or, in check mode, would run).
  returned: always
  type: bool
address:
  description: The gateway's address as given.
  returned: always
  type: str
model:
  description: The model the gateway reports.
  returned: when the gateway was read
  type: str
  sample: GW222-R58-E
version_before:
  description: The firmware version the gateway reported before.
  returned: when the gateway was read
  type: str
  sample: 1.2.3
version_after:
  description:
    - The firmware version the gateway reported after the update (read back by
      the update), or the one before when nothing was sent.
  returned: when the gateway was read
  type: str
  sample: 1.2.4
cached_version:
  description: The newest firmware version in the cache.
  returned: when the gateway was read
  type: str
firmware_update:
  description: Whether the firmware was (or would be) sent.
  returned: when the gateway was read
  type: bool
configuration_update:
  description: Whether the configuration was (or would be) sent.
  returned: when the gateway was read
  type: bool
files_changed:
  description: Device files that differ from the record, new ones and ones no longer produced.
  returned: when the project compiled
  type: list
  elements: str
  sample: [bin/httpClientConverter.json]
steps:
  description:
    - The update's events, without transfer progress, as C(configurator-cli update --json)
      printed them (C(step), C(state), C(text), C(seconds)).
  returned: when the update ran
  type: list
  elements: dict
failed_steps:
  description: The steps that failed.
  returned: when the update ran
  type: list
  elements: str
configuration_files:
  description: The configuration files of the update with their outcome.
  returned: when the update ran
  type: list
  elements: dict
exit_code:
  description: The exit code of C(configurator-cli update) (0 verified, 1 a step failed, 3 cancelled).
  returned: when the update ran
  type: int
check_mode:
  description: Whether this was a check-mode run (nothing was sent).
  returned: always
  type: bool
record:
  description: Path of this gateway's record of what was applied.
  returned: always
  type: str
msg:
  description: On failure, the failed step and its line.
  returned: failure
  type: str
  sample: "verify: the device reports 1.2.3 after the reboot, expected 1.2.4"
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.velmor.gateway.plugins.module_utils import gateway_record
from ansible_collections.velmor.gateway.plugins.module_utils import velmor_cli
from ansible_collections.velmor.gateway.plugins.module_utils import work_copy
from ansible_collections.velmor.gateway.plugins.module_utils.update_run import UpdateRun

STEP_TIMEOUT = 120


def compile_project(module, cli, product, project, result):
    run = velmor_cli.run_cli([cli, 'compile', '--product', str(product), project], STEP_TIMEOUT)
    if run.rc != 0 or run.timed_out:
        module.fail_json(msg='compile: %s' % run.reason(), **result)
    files = [line.strip() for line in run.stdout.splitlines() if line.strip()]
    try:
        return gateway_record.checksums(project, files)
    except (OSError, ValueError) as error:
        module.fail_json(msg='compile: %s' % error, **result)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            project=dict(type='path', required=True),
            product=dict(type='int', required=True),
            address=dict(type='str', required=True),
            app_dir=dict(type='path'),
            download=dict(type='bool', default=False),
            cli=dict(type='path'),
            state_dir=dict(type='path'),
            force=dict(type='bool', default=False),
            timeout=dict(type='int', default=1800),
        ),
        supports_check_mode=True,
    )
    p = module.params
    address = p['address']
    if not velmor_cli.valid_address(address):
        module.fail_json(msg='not an ADDRESS[:PORT]: %s' % address)
    project = os.path.abspath(p['project'])
    if not os.path.isdir(project):
        module.fail_json(msg='project folder not found: %s' % project)
    if p['timeout'] < 1:
        module.fail_json(msg='timeout must be at least 1 second')
    cli = velmor_cli.find_cli(module)
    app_dir = os.path.abspath(p['app_dir'] or os.path.dirname(cli))
    state_dir = os.path.abspath(p['state_dir'] or os.path.join(project, '.gateway-state'))
    record_file = gateway_record.record_path(state_dir, velmor_cli.address_id(address))
    result = dict(changed=False, address=address, record=record_file,
                  check_mode=module.check_mode)

    try:
        root, work_project, work_app = work_copy.make(project, app_dir, state_dir)
    except (OSError, work_copy.CopyError) as error:
        module.fail_json(msg='cannot copy the project for the update: %s' % error, **result)
    try:
        run = UpdateRun(module, cli, address, work_project, work_app, record_file, result,
                        project)
        compiled = compile_project(module, cli, p['product'], work_project, result)
        run.decide(compiled)
        if not result['changed'] or module.check_mode:
            module.exit_json(**result)
        run.update(p['product'], p['download'], p['timeout'], compiled)
    finally:
        work_copy.remove(root)


if __name__ == '__main__':
    main()
