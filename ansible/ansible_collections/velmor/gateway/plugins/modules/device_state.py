#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: device_state
short_description: Read a Velmor gateway's model and firmware version
version_added: "1.0.0"
description:
  - Runs C(configurator-cli device-state --json) for one gateway and returns
    what it reports. Never changes anything, on the gateway or on the control node.
  - "Runs on the control node (C(connection: local) or C(delegate_to: localhost))."
options:
  address:
    description: The gateway's address, C(ADDRESS) or C(ADDRESS:PORT).
    type: str
    required: true
  app_dir:
    description:
      - The folder that plays the program folder. When given, the result also
        says which firmware the cache holds and whether it is newer than the
        gateway's.
    type: path
  cli:
    description: Path of C(configurator-cli) when it is not on PATH.
    type: path
  timeout:
    description: Seconds the read may take.
    type: int
    default: 120
notes:
  - Supports check mode (it reads only).
seealso:
  - module: velmor.gateway.update
author:
  - Velmor configurator team
'''

EXAMPLES = r'''
- name: Read what the gateway runs
  velmor.gateway.device_state:
    address: "{{ velmor_address }}"
  register: gateway

- name: Show it
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }} is a {{ gateway.model }} on {{ gateway.version }}"
'''

RETURN = r'''
address:
  description: The address as given.
  returned: always
  type: str
model:
  description: The model text the gateway reports.
  returned: success
  type: str
  sample: GW222-R58-E
version:
  description: The firmware version the gateway reports.
  returned: success
  type: str
  sample: 1.2.3
cached_version:
  description: The newest firmware version in the cache (empty when none).
  returned: when app_dir is given
  type: str
cache_newer:
  description: Whether the cache holds a newer firmware than the gateway runs.
  returned: when app_dir is given
  type: bool
msg:
  description: Why the gateway could not be read.
  returned: failure
  type: str
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.velmor.gateway.plugins.module_utils import velmor_cli


def main():
    module = AnsibleModule(
        argument_spec=dict(
            address=dict(type='str', required=True),
            app_dir=dict(type='path'),
            cli=dict(type='path'),
            timeout=dict(type='int', default=120),
        ),
        supports_check_mode=True,
    )
    address = module.params['address']
    if not velmor_cli.valid_address(address):
        module.fail_json(msg='not an ADDRESS[:PORT]: %s' % address)
    if module.params['timeout'] < 1:
        module.fail_json(msg='timeout must be at least 1 second')
    cli = velmor_cli.find_cli(module)
    state, error = velmor_cli.read_device_state(cli, address, module.params['app_dir'],
                                                module.params['timeout'])
    result = dict(changed=False, address=address)
    if error:
        module.fail_json(msg=error, **result)
    for key in ('model', 'version', 'cached_version', 'cache_newer'):
        if key in state:
            result[key] = state[key]
    module.exit_json(**result)


if __name__ == '__main__':
    main()
