// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The headless Chromium that the page's test and the page's benchmark (bench/) drive, and the
// instrumentation both put into the page before its own script runs.

import puppeteer from "puppeteer-core";

export const CHROMIUM = "/usr/bin/chromium";

// Lighthouse's browser is started the same way, with a profile of its own.
export const BROWSER_OPTIONS = {
    executablePath: CHROMIUM,
    headless: true,
    args: [
        ...(process.getuid() === 0 ? ["--no-sandbox"] : []),
        "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
        "--disable-gpu", "--disable-quic",
    ],
};

export function launchBrowser(profileFolder) {
    return puppeteer.launch({ ...BROWSER_OPTIONS, userDataDir: profileFolder });
}

// Runs in the page before its own script: wraps the module's imports to count what arrives at
// them, one record per instance, and counts the updates of the status line, keeping the time of
// the last one.
export function instrument() {
    window.instances = [];
    window.statusUpdates = 0;
    window.lastStatusAt = 0;
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = function (source, imports) {
        const record = { writes: [], reports: 0, ends: [] };
        window.instances.push(record);
        const own = imports.tarvelin;
        const counted = {
            write_standard_output: (at, count) => (record.writes.push(count), own.write_standard_output(at, count)),
            show_fatal_report: (at, count) => (record.reports += 1, own.show_fatal_report(at, count)),
            end_process: (status) => (record.ends.push(status), own.end_process(status)),
        };
        return instantiate.call(this, source, { ...imports, tarvelin: counted });
    };
    document.addEventListener("DOMContentLoaded", () => {
        new MutationObserver(() => {
            window.statusUpdates += 1;
            window.lastStatusAt = performance.now();
        }).observe(document.getElementById("status"), { childList: true, characterData: true, subtree: true });
    });
}
