// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// One DOSBox-X session, headless: reads a job (JSON) naming the processor, the files of drive C,
// the batch to run and the keys to press while a program runs; writes what drive C holds after
// the batch as JSON to the file named second. The checks themselves are the caller's.
//
// job: {cputype, cycles, files: {NAME: base64}, batch: base64, doneFile, timeoutMs,
//       keys: {afterFile, presses: [[code, ...], ...], gapMs, settleMs}}
"use strict";
const fs = require("fs");
const path = require("path");

const distDir = path.join(__dirname, "node_modules", "emulators", "dist");
require(path.join(distDir, "emulators.js"));
const emulators = globalThis.emulators;
emulators.pathPrefix = distDir + "/";

// The emulator reads the whole ArrayBuffer behind each file, so every file gets one of its own
// (Node's small Buffers share one pool).
const bytesOf = (base64) => new Uint8Array(Buffer.from(base64, "base64"));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function dosboxConf(job) {
  return `[sdl]
autolock=false
[dosbox]
memsize=16
[cpu]
core=normal
cputype=${job.cputype}
cycles=${job.cycles || "max"}
[parallel]
parallel1=file file:LPT1.TXT
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c .
c:
RUN.BAT
`;
}

async function listing(ci) {
  const names = [];
  const walk = (node, prefix) => {
    for (const child of node.nodes || []) {
      const name = prefix + child.name;
      if (child.nodes) walk(child, name + "/");
      else names.push(name);
    }
  };
  walk(await ci.fsTree(), "");
  return names;
}

// Presses each combination in turn: every key down in order, then up in reverse order.
async function press(ci, plan) {
  for (const combination of plan.presses) {
    for (const code of combination) ci.sendKeyEvent(code, true);
    await sleep(40);
    for (const code of [...combination].reverse()) ci.sendKeyEvent(code, false);
    await sleep(plan.gapMs || 100);
  }
}

async function main() {
  const job = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const init = [{ dosboxConf: dosboxConf(job), jsdosConf: { version: "8" } },
    { path: "RUN.BAT", contents: bytesOf(job.batch) }];
  for (const [name, contents] of Object.entries(job.files)) {
    init.push({ path: name, contents: bytesOf(contents) });
  }
  const ci = await emulators.dosboxXNode(init);
  const result = { finished: false, pressed: 0, files: {}, console: "" };
  ci.events().onStdout((text) => { result.console += text; });
  const deadline = Date.now() + (job.timeoutMs || 60000);
  let keysDone = !job.keys;
  while (Date.now() < deadline) {
    if (!keysDone) {
      // The emulator does not tell which program runs, so the batch leaves a file just before.
      if ((await listing(ci)).includes(job.keys.afterFile)) {
        await sleep(job.keys.settleMs || 0);
        await press(ci, job.keys);
        result.pressed = job.keys.presses.length;
        keysDone = true;
      }
    }
    if ((await listing(ci)).includes(job.doneFile)) {
      result.finished = true;
      break;
    }
    await sleep(keysDone ? 100 : 5);
  }
  for (const name of await listing(ci)) {
    if (!name.startsWith(".jsdos")) result.files[name] = Buffer.from(await ci.fsReadFile(name)).toString("base64");
  }
  fs.writeFileSync(process.argv[3], JSON.stringify(result));
  await ci.exit();
  process.exit(0);
}

main().catch((error) => {
  process.stderr.write(String(error && error.stack || error) + "\n");
  process.exit(3);
});
