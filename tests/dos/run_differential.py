#!/usr/bin/env python3
"""The differential run: the 16-bit core (DIFFCORE.COM under DOSBox) and the host's core
(dos_differential_host) answer the same seeded input lines, NumericValue texts and DecimalText
values, and must agree byte for byte. A seed is fixed so that every run reads the same lines; set
TARVELIN_DIFF_SEED for others. The lines are shared out among a few DOSBox sessions running at
once."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from run_dos_cases import SKIPPED  # noqa: E402

SEED = 20050213
# The lines are shared out among this many DOSBox sessions at once; one alone would take minutes.
SESSIONS = 5
SHOWN = 5  # differing lines shown in full


def dosbox_config(folder):
    return f"""[sdl]
usescancodes=false
[dosbox]
memsize=16
[cpu]
core=dynamic
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[autoexec]
mount c "{folder}"
c:
DIFFCORE > OUT.TXT
ECHO done > DONE.TXT
exit
"""


def run_dos(folder):
    """DIFFCORE's answers to the IN.TXT in the folder, or None when the session did not finish."""
    config = folder / "dosbox.conf"
    config.write_text(dosbox_config(folder))
    environment = dict(os.environ, HOME=str(folder), SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run(["timeout", "280", "dosbox", "-conf", str(config), "-exit"], env=environment,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return (folder / "OUT.TXT").read_bytes() if (folder / "DONE.TXT").exists() else None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="the folder with DIFFCORE.COM")
    parser.add_argument("host", help="the host twin, dos_differential_host")
    options = parser.parse_args()
    if not shutil.which("dosbox"):
        print("dosbox is not installed (Debian package dosbox): the differential run is skipped")
        return SKIPPED
    seed = os.environ.get("TARVELIN_DIFF_SEED", str(SEED))
    inputs = subprocess.run([options.host, "generate", seed], capture_output=True, check=True).stdout
    want = subprocess.run([options.host, "answer"], input=inputs, capture_output=True, check=True).stdout
    lines = inputs.split(b"\r\n")[:-1]
    share = -(-len(lines) // SESSIONS)
    with tempfile.TemporaryDirectory() as scratch:
        folders = []
        for part in range(SESSIONS):
            folder = Path(scratch) / f"c{part}"
            folder.mkdir()
            shutil.copy(Path(options.build) / "DIFFCORE.COM", folder / "DIFFCORE.COM")
            (folder / "IN.TXT").write_bytes(b"".join(line + b"\r\n" for line in lines[part * share:(part + 1) * share]))
            folders.append(folder)
        with ThreadPoolExecutor(max_workers=SESSIONS) as pool:
            answers = list(pool.map(run_dos, folders))
    if None in answers:
        print(f"FAIL {answers.count(None)} of the {SESSIONS} DOSBox sessions did not finish")
        return 1
    got = b"".join(answers)
    numeric = sum(line.startswith(b"N") for line in lines)
    print(f"seed {seed}: {numeric} NumericValue texts, {len(lines) - numeric} DecimalText values")
    got_lines, want_lines = got.split(b"\r\n"), want.split(b"\r\n")
    differing = [i for i in range(len(lines)) if i >= len(got_lines) or got_lines[i] != want_lines[i]]
    for i in differing[:SHOWN]:
        print(f"FAIL line {i + 1} {lines[i]!r}: DOS {got_lines[i] if i < len(got_lines) else None!r}, "
              f"host {want_lines[i]!r}")
    if got != want and not differing:
        print(f"FAIL the DOS output has {len(got)} bytes, the host's {len(want)}")
        differing = [len(lines)]
    failed = bool(differing)
    print(f"{'FAIL' if failed else 'ok  '} 16-bit core agrees with the host's on {len(lines) - len(differing)} "
          f"of {len(lines)} lines")
    print(f"dos_differential: {1 - failed} passed, {int(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
