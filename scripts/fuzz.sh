#!/usr/bin/env bash
# Builds the libFuzzer target of the file readers (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every reader for a while, from a corpus
# seeded with the test fixtures. Fails on the first crash, leak-free hang or
# sanitizer report; the input that caused it is left in build-fuzz/findings.
#   scripts/fuzz.sh [SECONDS_PER_READER]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
scripts/setup-deps.sh
if ! dpkg -s clang libclang-rt-14-dev >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y clang libclang-rt-14-dev
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DVELMOR_SANITIZE=ON -DVELMOR_FUZZ=ON -DVELMOR_TESTS=OFF
cmake --build build-fuzz --target fuzz_file_readers
fuzzer=$PWD/build-fuzz/fuzz_file_readers

# The fixtures each reader starts from.
seeds() {
  case $1 in
    par_gen) find tests/data -name ParGen.xml -o -name 'pargen_*.xml' ;;
    mqtt_broker) find tests/data -name MQTTBroker.xml ;;
    mqtt_set_topic) find tests/data -name MQTT_Set_Topic.xml ;;
    mqtt_bridges) find tests/data -name MQTT_Bridges.xml ;;
    rest_client) find tests/data -name HTTP_REST_Client.xml ;;
    rest_server) find tests/data -name HTTP_REST_Server.xml -o -name http_rest_server.xml ;;
    modbus) find tests/data -name ModbusTCPM_SetAccess.xml -o -name modbus_tcp_master.xml ;;
    bacnet) find tests/data -name BACnet_Slave.xml ;;
    compile_xml) find tests/data -name 'MQTT*.xml' -o -name BACnet_Slave.xml \
                   -o -name ModbusTCPM_SetAccess.xml ;;
    update_job) find tests/data -name 'update_job_*.xml' -o -name 'Ethernet_Update_Sitara.xml' \
                  -o -name 'microcontroller_job_*.xml' -o -name 'job_*.xml' ;;
    gsdml) find tests/data/profinet -name 'GSDML-*.xml' -o -name 'gsdml-*.xml' ;;
  esac
  [ -d "fuzz/seeds/$1" ] && find "fuzz/seeds/$1" -type f
  return 0
}

rm -rf build-fuzz/findings
mkdir -p build-fuzz/findings
for reader in $(VELMOR_FUZZ_READER=list "$fuzzer"); do
  corpus=build-fuzz/corpus/$reader
  mkdir -p "$corpus"
  seeds "$reader" | while read -r f; do cp "$f" "$corpus/$(sha1sum "$f" | cut -c1-16)"; done
  echo "== $reader ($(ls "$corpus" | wc -l) inputs in the corpus, ${seconds} s)"
  if ! VELMOR_FUZZ_READER=$reader "$fuzzer" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$reader-" \
      "$corpus" > "build-fuzz/$reader.log" 2>&1; then
    tail -n 60 "build-fuzz/$reader.log"
    echo "fuzzing $reader found a fault; input in build-fuzz/findings" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "build-fuzz/$reader.log" | tr '\n' ' '
  echo
done
