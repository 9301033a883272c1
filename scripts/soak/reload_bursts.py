#!/usr/bin/env python3
"""Writes a watched document in bursts from this process and checks that each burst gives
exactly one reload: the watcher's notices restart the 300 ms reload timer, so a burst
shorter than that is one reload, and nothing follows once the writing stops.

Usage: scripts/soak/reload_bursts.py [--bursts 1000] [--writes 5] [--build build]
Bounded: a missing reload fails after 3 s, and each burst is followed by a quiet period.
"""
import argparse
import os
import selectors
import subprocess
import sys
import tempfile
import time

WRITE_SPACING = 0.01    # between the writes of a burst: far inside the 300 ms quiet period
QUIET_PERIOD = 0.3      # a burst the machine stretched to half of it (15 times its spacing) may rightly reload twice
RELOAD_WAIT = 3.0       # longest wait for the reload of a burst
QUIET_AFTER = 0.5       # after a reload, longer than the quiet period: a second one would show


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--bursts', type=int, default=1000)
    parser.add_argument('--writes', type=int, default=5)
    parser.add_argument('--build', default=os.path.join(os.path.dirname(__file__), '../../build'))
    options = parser.parse_args()
    counter = os.path.join(options.build, 'scripts/soak/soak_reload_counter')
    environment = dict(os.environ, DISPLAY='', WAYLAND_DISPLAY='')
    with tempfile.TemporaryDirectory(prefix='kestrune-soak-') as folder:
        document = os.path.join(folder, 'watched.md')
        with open(document, 'w', encoding='utf-8') as file:
            file.write('# start\n')
        process = subprocess.Popen([counter, document], stdout=subprocess.PIPE, env=environment)
        lines = selectors.DefaultSelector()
        lines.register(process.stdout, selectors.EVENT_READ)

        def documents_within(seconds, stop_at_first):
            count = 0
            deadline = time.monotonic() + seconds
            while (left := deadline - time.monotonic()) > 0:
                if not lines.select(left):
                    break
                line = process.stdout.readline()
                if not line:
                    raise RuntimeError('the reload counter ended')
                count += line.strip() == b'document'
                if stop_at_first and count:
                    break
            return count

        try:
            if documents_within(RELOAD_WAIT, True) != 1:
                print('the document was not shown', file=sys.stderr)
                return 1
            documents_within(QUIET_AFTER, False)
            latencies = []
            stretched = 0
            started = time.monotonic()
            for burst in range(options.bursts):
                times = []
                for write in range(options.writes):
                    with open(document, 'w', encoding='utf-8') as file:
                        file.write(f'# burst {burst} write {write}\n')
                    times.append(time.monotonic())
                    if write + 1 < options.writes:
                        time.sleep(WRITE_SPACING)
                written = times[-1]
                widest = max((b - a for a, b in zip(times, times[1:])), default=0)
                if documents_within(RELOAD_WAIT, True) != 1:
                    print(f'burst {burst + 1}: no reload within {RELOAD_WAIT} s', file=sys.stderr)
                    return 1
                latencies.append(time.monotonic() - written)
                extra = documents_within(QUIET_AFTER, False)
                if extra and widest >= QUIET_PERIOD / 2:
                    stretched += 1
                elif extra:
                    print(f'burst {burst + 1}: {1 + extra} reloads, writes at most {widest * 1000:.0f} ms apart',
                          file=sys.stderr)
                    return 1
            elapsed = time.monotonic() - started
        finally:
            process.kill()
            process.wait()
    latencies.sort()
    print(f'{options.bursts} bursts of {options.writes} writes in {elapsed:.0f} s: exactly one reload each '
          f'(but {stretched} the machine stretched past the quiet period); '
          f'reload after the last write: median {latencies[len(latencies) // 2] * 1000:.0f} ms, '
          f'max {latencies[-1] * 1000:.0f} ms')
    return 0


if __name__ == '__main__':
    sys.exit(main())
