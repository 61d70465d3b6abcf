// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The page's benchmark, driven by bench/run_page_benchmark.sh: how long tarvelin.html takes, in
// headless Chromium, from the press of the button to the shown result, for a run with the
// defaults and for a paste of ten million blanks before "wan 5" into the command-line field
// (the blanks the run drops, so that every one of them is handed over). Each is measured on
// COPIES fresh pages, RUNS times on each, and the median of each page is written out, as JSON, for
// the goals to be judged on, with Lighthouse's performance score of the page served over loopback
// (the median of its runs), which comes from timings as these do; the JSON is the last line written.
// Each run's shown status is checked first: a run that showed anything else is no measurement.
// Then, in each engine named after COPIES (tests/web/engines.mjs), on COPIES fresh pages each:
// the time to the first result, from the start of the page's load to the shown result of a run
// with the defaults pressed the moment the page has loaded, and the time of the download of those
// 1000 routes, from the press of the button to the saved file's last byte, as seen from outside
// the browser, its driver's answers included.
//
//   node page_benchmark.mjs PAGE COPIES [ENGINE...]

import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { TIMED_CATEGORY, lighthouseReport } from "../tests/web/audits.mjs";
import { BROWSER_OPTIONS, instrument, launchBrowser } from "../tests/web/browser.mjs";
import { openEngine } from "../tests/web/engines.mjs";

const USAGE = "usage: node page_benchmark.mjs PAGE COPIES [ENGINE...]";
const DEFAULT_BYTES = fs.statSync(new URL("../tests/end_to_end/default.out", import.meta.url)).size;
const PASTE = " ".repeat(10_000_000) + "wan 5";
// Each kind of run: the form pressed, the field a paste fills first, how often it runs on each
// page, and the start of what the status line must then show.
const RUNS = [
    { name: "default", form: "#fields", field: null, times: 20,
      shows: `Exit status 0: 1,001 lines, ${DEFAULT_BYTES.toLocaleString("en")} bytes` },
    { name: "paste", form: "#line", field: "#commandline", times: 5, shows: "Exit status 0: 6 lines, " },
];

const [pagePath, copiesText, ...engines] = process.argv.slice(2);
const copies = Number(copiesText);
if (!pagePath || !Number.isInteger(copies) || copies < 2) {
    console.error(USAGE);
    process.exit(1);
}
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tarvelin-page-bench-"));
const browser = await launchBrowser(path.join(scratch, "profile"));
const figures = Object.fromEntries(RUNS.map(({ name }) => [name, []]));
try {
    for (let copy = 0; copy < copies; copy += 1) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(instrument);
        await page.goto(pathToFileURL(path.resolve(pagePath)).href);
        for (const run of RUNS) {
            figures[run.name].push(median(await timedRuns(page, run)));
        }
        await page.close();
    }
} finally {
    await browser.close();
}
try {
    const { lhr } = await lighthouseReport(pagePath, BROWSER_OPTIONS, scratch);
    figures.lighthouse = Math.round((lhr.categories[TIMED_CATEGORY]?.score ?? 0) * 100);
} finally {
    fs.rmSync(scratch, { recursive: true, force: true });
}
figures.engines = {};
for (const name of engines) {
    figures.engines[name] = await engineFigures(name);
}
console.log(JSON.stringify(figures));

// The first result and the download on fresh pages of one engine: the medians, in milliseconds.
async function engineFigures(name) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), `tarvelin-page-bench-${name}-`));
    const downloads = path.join(folder, "downloads");
    fs.mkdirSync(downloads);
    const engine = await openEngine(name, folder, downloads);
    const first = [];
    const saved = [];
    try {
        for (let copy = 0; copy < copies; copy += 1) {
            const tab = await engine.newTab();
            await tab.goto(pathToFileURL(path.resolve(pagePath)).href);
            first.push(await firstResult(tab));
            saved.push(await downloadTime(tab, downloads));
            await tab.close();
        }
    } finally {
        await engine.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
    return { first: median(first), download: median(saved) };
}

// From the start of the load (the page's time origin) to the end of its load event, and on from
// the press to the shown result, as if the press came the moment the page had loaded: the
// driver's time between the two is not counted.
async function firstResult(tab) {
    const { at, shown } = await tab.evaluate(async () => {
        const [navigation] = performance.getEntriesByType("navigation");
        const before = window.statusUpdates;
        const pressed = performance.now();
        document.querySelector("#fields button").click();
        while (window.statusUpdates === before) {
            await new Promise((resolve) => setTimeout(resolve, 0));
        }
        return { at: navigation.loadEventEnd + window.lastStatusAt - pressed,
                 shown: document.getElementById("status").textContent };
    });
    if (!shown.startsWith(RUNS[0].shows)) {
        throw new Error(`the page showed ${JSON.stringify(shown)}, not ${JSON.stringify(RUNS[0].shows)}`);
    }
    return at;
}

async function downloadTime(tab, downloads) {
    const saved = path.join(downloads, "routes.ctl");
    const start = performance.now();
    await tab.click("#download");
    while (!(fs.existsSync(saved) && fs.statSync(saved).size === DEFAULT_BYTES)) {
        if (performance.now() - start > 60000) {
            throw new Error("the download was not saved within a minute");
        }
        await new Promise((resolve) => setTimeout(resolve, 2));
    }
    const ms = performance.now() - start;
    fs.rmSync(saved);
    return ms;
}

// The times of one kind of run on this page, in milliseconds: the field filled as a paste fills
// it, outside the time, then the press and the wait for the status line's change.
async function timedRuns(page, { form, field, times, shows }) {
    if (field) {
        await page.$eval(field, (input, text) => { input.value = text; }, PASTE);
    }
    const measured = [];
    for (let i = 0; i < times; i += 1) {
        const { ms, shown } = await page.evaluate(async (selector) => {
            const before = window.statusUpdates;
            const start = performance.now();
            document.querySelector(`${selector} button`).click();
            while (window.statusUpdates === before) {
                await new Promise((resolve) => setTimeout(resolve, 0));
            }
            return { ms: window.lastStatusAt - start, shown: document.getElementById("status").textContent };
        }, form);
        if (!shown.startsWith(shows)) {
            throw new Error(`the page showed ${JSON.stringify(shown)}, not ${JSON.stringify(shows)}`);
        }
        measured.push(ms);
    }
    return measured;
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
