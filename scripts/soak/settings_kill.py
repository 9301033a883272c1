#!/usr/bin/env python3
"""Kills a process that saves settings.json in a loop, at random moments, many times, and
checks after each kill that the file parses and holds one of the two contents whole.

Usage: scripts/soak/settings_kill.py [--kills 1000] [--build build]
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

CONTENTS = {name: {'round': name, 'pad': char * 48 * 1024} for name, char in (('A', 'a'), ('B', 'b'))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--kills', type=int, default=1000)
    parser.add_argument('--build', default=os.path.join(os.path.dirname(__file__), '../../build'))
    options = parser.parse_args()
    saver = os.path.join(options.build, 'scripts/soak/soak_settings_saver')
    with tempfile.TemporaryDirectory(prefix='kestrune-soak-') as folder:
        subprocess.run([saver, folder, 'once'], check=True)
        settings = os.path.join(folder, 'settings.json')
        seen = {'A': 0, 'B': 0}
        leftovers = 0
        started = time.monotonic()
        for kill in range(options.kills):
            process = subprocess.Popen([saver, folder], stdout=subprocess.PIPE)
            process.stdout.readline()
            time.sleep(random.uniform(0, 0.02))
            process.send_signal(signal.SIGKILL)
            process.wait()
            with open(settings, encoding='utf-8') as file:
                saved = json.load(file)
            content = saved.get('settings')
            name = content.get('round') if isinstance(content, dict) else None
            if name not in CONTENTS or content != CONTENTS[name] or saved.get('version') != 1:
                print(f'kill {kill + 1}: settings.json holds neither content', file=sys.stderr)
                return 1
            seen[name] += 1
            for entry in os.listdir(folder):
                if entry.endswith('.tmp'):
                    leftovers += 1
                    os.remove(os.path.join(folder, entry))
        elapsed = time.monotonic() - started
    print(f'{options.kills} kills in {elapsed:.1f} s: settings.json parsed every time, '
          f'content A {seen["A"]} times, B {seen["B"]} times; '
          f'{leftovers} temporary files left by killed saves')
    return 0


if __name__ == '__main__':
    sys.exit(main())
